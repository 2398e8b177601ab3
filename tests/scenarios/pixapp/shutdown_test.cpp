// What the shut-down removes: the prescan file, when a prescan exists,
// from the start-up directory whatever directory is current.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/pixapp.h"
#include "scan/scan.h"
#include "session.h"

namespace {

// The parameter is the value given to bPrescan, 0 or 1.
class PrescanFileTest : public SessionTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(PrescanFileTest, GoesWithTheSessionWhenAPrescanExists) {
    const int16_t prescan = GetParam();
    SetIni("scanr", "sdv", "testdrv.sdv");
    std::filesystem::create_directory(dir() / "OTHER");
    // Both directories hold a file of the same name, so a deletion that went by the current
    // directory would take the copy in OTHER and leave the one in the start-up directory, and both
    // checks at the end would notice.
    for (const auto& p : {dir() / "prescan.tmp", dir() / "OTHER" / "prescan.tmp"})
        std::ofstream(p) << "levels";
    ContinueAbout();
    Do("a prescan, another directory", [prescan] {
        // Queued here but carried out inside Run(), so the flag and the directory change while the
        // session is live, before the queued exit.
        bPrescan = prescan;
        EXPECT_EQ(DosChDir("OTHER"), 0);
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
    // With 0 the file must survive the exit, with 1 it must be gone.
    EXPECT_EQ(std::filesystem::exists(dir() / "prescan.tmp"), prescan == 0);
    EXPECT_TRUE(std::filesystem::exists(dir() / "OTHER" / "prescan.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Prescan, PrescanFileTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int16_t>& info) {
                             return info.param ? "Exists" : "None";
                         });

} // namespace
