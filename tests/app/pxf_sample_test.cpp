// The sample file of the main job (tests/data/sample.pxf) is what the
// application's routines write for a small gray image. When the committed
// file is missing it is written and the test fails, so that a new sample is
// committed on purpose.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "image/create.h"
#include "image/udg.h"

namespace {

const std::filesystem::path kSample =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "sample.pxf";

// An 8 x 4 gray image with 16 levels: a ramp that wraps, a row per line.
std::vector<uint8_t> SamplePixels() {
    std::vector<uint8_t> pixels(32);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>((i * 3 + i / 8) % 16);
    return pixels;
}

using PxfSample = AppTest;

TEST_F(PxfSample, CommittedSampleIsWhatTheRoutinesWrite) {
    ScanStateRec s = GetState();
    s.scan_mode = 1;
    s.levels = 16;
    s.width = 8;
    s.height = 4;
    SetState(s);
    const HFILE fh = CreatePXfFile("sample.pxf", 1);
    ASSERT_NE(fh, HFILE_ERROR);
    const std::vector<uint8_t> pixels = SamplePixels();
    ASSERT_EQ(_lwrite(fh, pixels.data(), 32), 32u);
    ASSERT_EQ(UpdatePXfFile(fh), 0);
    const std::vector<uint8_t> written = ReadBytes(path("sample.pxf"));
    ASSERT_EQ(written.size(), 992u);

    if (!std::filesystem::exists(kSample)) {
        WriteBytes(kSample.string(), written);
        FAIL() << "wrote a new " << kSample << "; commit it";
    }
    EXPECT_EQ(ReadBytes(kSample.string()), written);
}

} // namespace
