// The main window's commands and close requests: Exit and its question,
// the About box, Close and the menu states, Save, and a cancelled Open.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/about.h"
#include "core/menu_items.h"
#include "core/pixapp.h"
#include "pixora/pxfrec.h"
#include "pixplat/automation.h"
#include "pixplat/testing.h"
#include "session.h"

namespace {

// Stops before the answer, so a test can append "cancel" or "ok" and count the two outcomes apart.
const char kExitQuestion[] = "msgbox caption=\" Exit \" text=\"Exit Pixora ?\" buttons=okcancel "
                             "icon=question modal=application answer=";

class CommandTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        SetIni("scanr", "sdv", "testdrv.sdv");
    }

    // The File menu's items that are grayed, by command number.
    static std::vector<int> Grayed() {
        // The result follows the order of the list below, not the order in which items were
        // grayed, so an expected vector must name them in this order.
        std::vector<int> out;
        for (int id : {IDM_OPEN, IDM_CLOSE, IDM_SAVE, IDM_SAVEAS, IDM_SCAN, IDM_EXIT, IDM_ABOUT})
            if (GetMenuState(GetMenu(hMainWnd), static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED)
                out.push_back(id);
        return out;
    }
};

const std::vector<int> kIdleGrayed = {IDM_CLOSE, IDM_SAVE, IDM_SAVEAS};

// The Menu, Do, Answer and WaitFor calls queue steps that Run carries out in order; StepsDone then
// tells whether the session got through them.
TEST_F(CommandTest, ExitCancelledChangesNothingAndCloseRequestsAskTheSame) {
    ContinueAbout();
    Do("idle menu", [] { EXPECT_EQ(Grayed(), kIdleGrayed); });
    Menu({"&File", "E&xit"});
    Answer(" Exit ", "Cancel");
    Do("still running", [] {
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(IsWindowVisible(hMainWnd));
        EXPECT_EQ(Grayed(), kIdleGrayed);
        // A cancelled exit must leave the scan driver loaded, and the calls recorded for testdrv
        // must not include failscan.
        EXPECT_NE(hScanLibrary, 0);
        EXPECT_EQ(Ini("testdrv", "calls").find("failscan"), std::string::npos);
    });
    // The close request and the system menu's Close are the Exit command.
    Do("close request", [] { PostMessage(hMainWnd, WM_CLOSE, 0, 0); });
    Answer(" Exit ", "Cancel");
    Do("system menu Close", [] { PostMessage(hMainWnd, WM_SYSCOMMAND, SC_CLOSE, 0); });
    Then("box Exit", [] { return pixauto::find_window(" Exit ", "PixMessageBox") != 0; });
    Do("answer OK", [] { EXPECT_TRUE(pixauto::answer_message_box("OK")); });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
    // The menu command and WM_CLOSE were cancelled, which makes two; the system menu's Close was
    // the one answered with OK.
    EXPECT_EQ(TranscriptWith(std::string(kExitQuestion) + "cancel").size(), 2u);
    EXPECT_EQ(TranscriptWith(std::string(kExitQuestion) + "ok").size(), 1u);
    EXPECT_EQ(status, 1);
}

// The host window's close button is File > Exit, question included; while
// a modal dialog holds the main window it asks nothing.
TEST_F(CommandTest, ClosingTheHostWindowIsFileExitQuestionIncluded) {
    WaitFor("About box", [] { return pixauto::find_window(" Pixora 100 ", "PixDialog") != 0; });
    Do("close the host window over the About box", [] { pixauto::close_host_window(); });
    ContinueAbout();
    Do("close the host window", [] { pixauto::close_host_window(); });
    Answer(" Exit ", "Cancel");
    Do("an image shown", [] {
        // Setting the two flags stands for a shown, unsaved image without opening a file, and the
        // next close request then asks the other question.
        image_active = 1;
        bSaveEnabled = 1;
    });
    Do("close the host window again", [] { pixauto::close_host_window(); });
    Then("box Exit", [] { return pixauto::find_window(" Exit ", "PixMessageBox") != 0; });
    Do("answer OK", [] { EXPECT_TRUE(pixauto::answer_message_box("OK")); });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
    EXPECT_EQ(TranscriptWith(std::string(kExitQuestion) + "cancel").size(), 1u);
    EXPECT_EQ(TranscriptWith("text=\"Exit without saving image?\"").size(), 1u);
    // Three close requests give two boxes, because the one made over the About box asked nothing.
    EXPECT_EQ(TranscriptWith("msgbox").size(), 2u);
    EXPECT_EQ(status, 1);
}

TEST_F(CommandTest, AboutShowsTheFreeMemoryAndHoldsTheMouseUntilContinue) {
    ContinueAbout();
    Menu({"&File", "A&bout Pixora 100"});
    WaitFor("About box", [] { return pixauto::find_window(" Pixora 100 ", "PixDialog") != 0; });
    Do("check the box", [] {
        const HWND about = pixauto::find_window(" Pixora 100 ", "PixDialog");
        // GlobalCompact gives bytes and the shift by 10 turns them into KB: 2097152 becomes 2048.
        const std::string expected =
            "Free Memory: " + std::to_string(GlobalCompact(0) >> 10) + " KB";
        EXPECT_EQ(pixauto::window_text(pixauto::find_control(about, ABOUT_FREE_MEM)), expected);
        // The Continue button holds the mouse capture while the box is open; the step after the
        // box has gone checks that it was released.
        EXPECT_EQ(GetCapture(), pixauto::find_control(about, ABOUT_CONTINUE));
        EXPECT_TRUE(pixauto::press_key_named("Enter"));
    });
    WaitFor("About box gone",
            [] { return pixauto::find_window(" Pixora 100 ", "PixDialog") == 0; });
    Do("capture released", [] { EXPECT_EQ(GetCapture(), 0); });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
}

TEST_F(CommandTest, MenuItemsAndCloseSetTheMenuStates) {
    ContinueAbout();
    Do("enable the image commands", [] {
        MenuItemList[0] = IDM_SAVE;
        MenuItemList[1] = IDM_SAVEAS;
        MenuItemList[2] = IDM_CLOSE;
        MenuItemList[3] = 0;
        MenuItems(MENU_ENABLE, MenuItemList);
        EXPECT_EQ(Grayed(), std::vector<int>{});
        MenuItemList[0] = IDM_SCAN;
        MenuItemList[1] = IDM_OPEN;
        // The list ends at the first 0. Here the 0 takes the place of IDM_CLOSE from the first
        // list, so only Scan and Open are grayed.
        MenuItemList[2] = 0;
        MenuItems(MENU_GRAY, MenuItemList);
        // Open comes first although Scan was put first in the list, since Grayed reports in its
        // own order.
        EXPECT_EQ(Grayed(), (std::vector<int>{IDM_OPEN, IDM_SCAN}));
        // Non-zero values, so that the zeros found after Close show that Close reset them.
        fi = 7;
        bSaveEnabled = 1;
    });
    Menu({"&File", "&Close"});
    Do("back to idle", [] {
        // Close has to enable Scan and Open again as well as gray its own three items.
        EXPECT_EQ(Grayed(), kIdleGrayed);
        EXPECT_EQ(fi, 0);
        EXPECT_EQ(bSaveEnabled, 0);
        EXPECT_EQ(image_active, 0);
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
}

TEST_F(CommandTest, OpenCancelledChangesNothing) {
    ContinueAbout();
    Menu({"&File", "&Open"});
    WaitFor("Open dialog", [] { return pixauto::find_window(" Open ", "PixDialog") != 0; });
    Do("Cancel", [] { EXPECT_TRUE(pixauto::press_key_named("Esc")); });
    WaitFor("Open dialog gone", [] { return pixauto::find_window(" Open ", "PixDialog") == 0; });
    Do("nothing shown", [] {
        EXPECT_EQ(fi, 0);
        EXPECT_EQ(image_active, 0);
        EXPECT_EQ(hWndPopUp, 0);
        EXPECT_EQ(Grayed(), kIdleGrayed);
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());
    EXPECT_EQ(TranscriptWith("beep type=0").size(), 0u);
}

// Save asks first and writes the shown image onto itself as a colour PXF
// file: a colour image keeps its bytes, a gray one gets the refusal and no
// second box; afterwards the start-up directory is current again.
struct SaveCase {
    // refused expects the "Save As" refusal and failure_box the "Unable to save" box; no case sets
    // both, and the box count at the end of the test relies on that.
    const char* name;
    bool file_exists;
    uint16_t image_class;
    const char* answer;
    bool refused;
    bool failure_box;
};

class SaveTest : public CommandTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, AsksAndWritesTheImageAsColour) {
    const SaveCase& c = GetParam();
    const std::filesystem::path image = dir() / "SHOWN.PXF";
    std::vector<uint8_t> shown = ReadBytes(PIXORA_SAMPLE_PXF);
    // The sample must reach past the class field, or the write below would fall outside the
    // vector.
    ASSERT_GT(shown.size(), PXF_DESC_POS + offsetof(ImgDescTableRec, image_class) + 1);
    shown[PXF_DESC_POS + offsetof(ImgDescTableRec, image_class)] =
        static_cast<uint8_t>(c.image_class);
    if (c.file_exists)
        WriteBytes(image.string(), shown);
    std::filesystem::create_directory(dir() / "ELSEWHERE");
    ContinueAbout();
    // The steps capture locals by reference, which holds because Run carries them out before this
    // function returns.
    Do("an image shown", [&] {
        // The full path lets Save find the image although the current directory changes two lines
        // on.
        std::snprintf(OpenName, sizeof OpenName, "%s", image.c_str());
        bSaveEnabled = 1;
        image_active = 1;
        // Moving away first gives the later current_path check its meaning: without this the
        // directory would be right even if Save never restored it.
        DosChDir("ELSEWHERE");
        PostMessage(hMainWnd, WM_COMMAND, IDM_SAVE, 0);
    });
    Answer(" Save ", c.answer);
    if (c.refused)
        Answer("Save As", "OK");
    if (c.failure_box)
        Answer(" Save ", "OK");
    Do("start-up directory again", [&] {
        EXPECT_EQ(std::filesystem::current_path(), dir());
        // Clears the flags set for the test, so that Exit does not meet an unsaved image.
        image_active = 0;
        bSaveEnabled = 0;
    });
    Exit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(StepsDone());

    const std::string question = "msgbox caption=\" Save \" text=\"Save Image File " +
                                 image.string() + "?\" buttons=okcancel icon=question";
    EXPECT_EQ(TranscriptWith(question).size(), 1u);
    EXPECT_EQ(TranscriptWith("msgbox caption=\"Save As\" text=\"Cannot save a gray or BW image "
                             "as color image\" buttons=ok icon=exclamation")
                  .size(),
              c.refused ? 1u : 0u);
    EXPECT_EQ(TranscriptWith("text=\"Unable to save image file.\" buttons=ok icon=stop").size(),
              c.failure_box ? 1u : 0u);
    // GrayRefused, for example, gives three boxes and Declined two. The total catches a box that
    // the searches above do not name.
    EXPECT_EQ(TranscriptWith("msgbox ").size(), 2u + (c.refused || c.failure_box ? 1u : 0u))
        << "the question, the Exit question and at most one box of the save";
    // In the SourceGone case the failed save must not leave a new file behind; in the others the
    // file must still be there with the same bytes, even after a save that went through.
    EXPECT_EQ(std::filesystem::exists(image), c.file_exists);
    if (c.file_exists) {
        EXPECT_EQ(ReadBytes(image.string()), shown);
    }
}

// Declined uses a gray image on purpose of the check: if Save went on after Cancel, the refusal
// box would appear and the count of 0 would fail.
INSTANTIATE_TEST_SUITE_P(
    Saves, SaveTest,
    ::testing::Values(SaveCase{"ColourSaved", true, PXF_CLASS_COLOR, "OK", false, false},
                      SaveCase{"GrayRefused", true, PXF_CLASS_GRAY, "OK", true, false},
                      SaveCase{"BlackAndWhiteRefused", true, PXF_CLASS_BW, "OK", true, false},
                      SaveCase{"Declined", true, PXF_CLASS_GRAY, "Cancel", false, false},
                      SaveCase{"SourceGone", false, PXF_CLASS_COLOR, "OK", false, true}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

} // namespace
