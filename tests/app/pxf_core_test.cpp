// The shared PXF pieces that have a small domain of their own: the level
// map and the check of a descriptor read from a file.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pixora/pxfcore.h"
#include "pxf_layout.h"

namespace {

// Checks how samples from 0 to 255 are mapped to levels, and which descriptors pxf_desc_problem
// lets through. The level map is tested at chosen samples and then in full against
// pxf_layout::LevelMap for each count from 1 to 256. For the descriptor check, a usable one is
// built as bytes, one field is overwritten, and the bytes are copied into the record that the
// check reads.
struct MapCase {
    int levels, sample, level;
};

class PxfLevelMap : public ::testing::TestWithParam<MapCase> {};

TEST_P(PxfLevelMap, MapsSample) {
    const MapCase& c = GetParam();
    uint8_t map[256];
    pxf_fill_level_map(map, c.levels);
    EXPECT_EQ(map[c.sample], c.level);
}

// Each level covers 256 / levels samples: with 16 levels, 16 samples each, so 15 gives 0 and 240
// gives 15. Counts of 0 and 300 lie outside the range and leave the sample as it is, while -5
// gives level 0.
INSTANTIATE_TEST_SUITE_P(, PxfLevelMap,
                         ::testing::Values(MapCase{16, 0, 0}, MapCase{16, 15, 0},
                                           MapCase{16, 16, 1}, MapCase{16, 240, 15},
                                           MapCase{16, 255, 15}, MapCase{1, 255, 0},
                                           MapCase{64, 255, 63}, MapCase{256, 200, 200},
                                           // 128 / (256 / 14) is 7 exactly, but
                                           // 256.0f / 14 rounds up: 6
                                           MapCase{14, 128, 6}, MapCase{0, 77, 77},
                                           MapCase{300, 255, 255}, MapCase{-5, 100, 0}));

// Compares all 256 entries for each count, so a change from float to double or integer arithmetic
// shows up even at a single sample, as it would for 14 levels.
TEST(PxfLevelMapAll, EveryLevelCountMatchesSinglePrecisionFormula) {
    for (int levels = 1; levels <= 256; ++levels) {
        uint8_t map[256];
        pxf_fill_level_map(map, levels);
        EXPECT_EQ(std::vector<uint8_t>(map, map + 256), pxf_layout::LevelMap(levels))
            << levels << " levels";
    }
}

struct DescCase {
    const char* name;
    size_t offset; // field changed (descriptor offset)
    unsigned bytes;
    uint32_t value;
    bool usable;
};

class PxfDescCheck : public ::testing::TestWithParam<DescCase> {};

TEST_P(PxfDescCheck, AcceptsOnlyWhatReadersHandle) {
    const DescCase& c = GetParam();
    // The base descriptor is usable, so a refusal can come from nothing but the one field changed
    // next.
    pxf_layout::Bytes b = pxf_layout::Descriptor(pxf_layout::Rendered(1, 100, 50, 16));
    if (c.bytes == 2)
        pxf_layout::put16(b, c.offset, c.value);
    else
        pxf_layout::put32(b, c.offset, c.value);
    ImgDescTableRec desc;
    std::memcpy(&desc, b.data(), sizeof desc);
    const char* problem = pxf_desc_problem(&desc);
    // The text is streamed just when the check fails, and then problem is not null.
    if (c.usable)
        EXPECT_EQ(problem, nullptr) << problem;
    else
        EXPECT_NE(problem, nullptr);
}

// The cases sit on both sides of each limit: width 1 to 16384, levels 1 to 256, classes 0, 1 and
// 3. Height has no case above 65535 because that is the most its 16 bits hold. The two offsets are
// fixed, so 961 is refused though it is one byte off.
INSTANTIATE_TEST_SUITE_P(
    , PxfDescCheck,
    ::testing::Values(
        DescCase{"Colour", 4, 2, 0, true}, DescCase{"Gray", 4, 2, 1, true},
        DescCase{"BlackAndWhite", 4, 2, 3, true}, DescCase{"Class2", 4, 2, 2, false},
        DescCase{"Class4", 4, 2, 4, false}, DescCase{"Width1", 14, 2, 1, true},
        DescCase{"Width16384", 14, 2, 16384, true}, DescCase{"Width0", 14, 2, 0, false},
        DescCase{"Width16385", 14, 2, 16385, false}, DescCase{"Height0", 16, 2, 0, false},
        DescCase{"Height65535", 16, 2, 65535, true}, DescCase{"Levels1", 20, 2, 1, true},
        DescCase{"Levels256", 20, 2, 256, true}, DescCase{"Levels0", 20, 2, 0, false},
        DescCase{"Levels257", 20, 2, 257, false}, DescCase{"DataOffset961", 54, 4, 961, false},
        DescCase{"PaletteOffset0", 58, 4, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
