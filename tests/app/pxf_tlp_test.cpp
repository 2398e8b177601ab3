// Line-planar colour rows to triplets.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image/tlp.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct TlpCase {
    const char* name;
    uint16_t width;
    Bytes source;
    Bytes expected; // the target, which starts out as 0xEE bytes
};

const TlpCase kTlpCases[] = {
    // R0 R1 G0 G1 B0 B1 -> R0 G0 B0 R1 G1 B1
    {"OneRow", 2, {10, 11, 20, 21, 30, 31}, {10, 20, 30, 11, 21, 31}},
    {"TwoRows",
     2,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
     {1, 3, 5, 2, 4, 6, 7, 9, 11, 8, 10, 12}},
    {"IncompleteRowLeft",
     2,
     {10, 11, 20, 21, 30, 31, 40, 41, 50, 51},
     {10, 20, 30, 11, 21, 31, 0xEE, 0xEE, 0xEE, 0xEE}},
    {"WidthThree", 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 4, 7, 2, 5, 8, 3, 6, 9}},
    {"NoWidth", 0, {1, 2, 3}, {0xEE, 0xEE, 0xEE}},
};

class PxfTlp : public ::testing::TestWithParam<TlpCase> {};

TEST_P(PxfTlp, ConvertsWholeRows) {
    const TlpCase& c = GetParam();
    Bytes target(c.source.size(), 0xEE);
    const RGBLDesc desc{c.width, static_cast<uint32_t>(c.source.size())};
    EXPECT_EQ(RGBL_RGBT_BUF(target.data(), c.source.data(), &desc), target.data());
    EXPECT_EQ(target, c.expected);
}

INSTANTIATE_TEST_SUITE_P(, PxfTlp, ::testing::ValuesIn(kTlpCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
