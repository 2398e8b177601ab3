// Message boxes and beeps as the transcript shows them, the answers a box
// gives, and the hardware input switch.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pixplat/testing.h"
#include "pixplat/user.h"
#include "testdir.h"

namespace {

// Calls MessageBox and MessageBeep without a user and checks the two things they leave behind: the
// returned answer and the lines in the transcript. A box takes the next queued answer if that is
// one of its buttons, and otherwise its default button. The queue and the transcript outlive a
// single test, so the fixture clears both before a test and the queue again afterwards. Separate
// tests cover the copy of the transcript kept in a file and the switch for hardware input.
class MsgBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A headless run that nobody drives: each box takes its default
        // button or its queued answer by itself.
        setenv("PIXORA_DISPLAY", "headless", 1);
        // Tests compare the whole transcript, so lines from earlier tests in the same process must
        // go first.
        PixTest_ClearTranscript();
        PixTest_ClearMessageBoxAnswers();
    }
    // An answer left over from a failed test would otherwise be given to some later test's box.
    void TearDown() override { PixTest_ClearMessageBoxAnswers(); }
};

struct AnswerCase {
    const char* label;
    UINT type;
    // Queued in this order before the box is opened; an empty list leaves the box to its default
    // button.
    std::vector<int> queued;
    int answer;
    const char* fields; // the line's fields after caption and text
};

// Names the case in test output.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.label;
}

class MsgBoxAnswer : public MsgBoxTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MsgBoxAnswer, AnswersAndTranscriptLine) {
    const AnswerCase& c = GetParam();
    for (int a : c.queued)
        PixTest_QueueMessageBoxAnswer(a);
    EXPECT_EQ(MessageBox(0, "t", "c", c.type), c.answer);
    // The comparison is with a list of one, so the box must write exactly one line, with its
    // fields in this order.
    EXPECT_EQ(PixTest_Transcript(),
              std::vector<std::string>{std::string("msgbox caption=\"c\" text=\"t\" ") + c.fields});
}

// MB_OKCANCEL has two buttons, so asking for the third as default falls back to the first and
// gives IDOK. IDYES is not a button of an abort, retry, ignore box, so the queued answer is passed
// over and the second button, the chosen default, gives IDRETRY. MB_ICONHAND is written as stop.
INSTANTIATE_TEST_SUITE_P(
    MsgBox, MsgBoxAnswer,
    ::testing::Values(
        AnswerCase{
            "OkByDefault", MB_OK, {}, IDOK, "buttons=ok icon=none modal=application answer=ok"},
        AnswerCase{"DefaultButton2",
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                   {},
                   IDNO,
                   "buttons=yesno icon=question modal=application answer=no"},
        AnswerCase{"DefaultButton3",
                   MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON3,
                   {},
                   IDCANCEL,
                   "buttons=yesnocancel icon=exclamation modal=application answer=cancel"},
        AnswerCase{"DefaultBeyondTheButtons",
                   MB_OKCANCEL | MB_DEFBUTTON3,
                   {},
                   IDOK,
                   "buttons=okcancel icon=none modal=application answer=ok"},
        AnswerCase{"QueuedAnswer",
                   MB_RETRYCANCEL | MB_ICONHAND | MB_SYSTEMMODAL,
                   {IDCANCEL},
                   IDCANCEL,
                   "buttons=retrycancel icon=stop modal=system answer=cancel"},
        AnswerCase{"QueuedAnswerThatIsNoButton",
                   MB_ABORTRETRYIGNORE | MB_TASKMODAL | MB_DEFBUTTON2,
                   {IDYES},
                   IDRETRY,
                   "buttons=abortretryignore icon=none modal=task answer=retry"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MsgBoxTest, TextsKeepTheirSpacesAndAreEscaped) {
    EXPECT_EQ(MessageBox(0, "Not a PXf image file", " Message ", MB_OK | MB_ICONASTERISK), IDOK);
    // Quotes and backslashes get a backslash in front, newline and tab become \n and \t, and the
    // control character 1 becomes \x01. This keeps each event on one line. Spaces at both ends
    // stay.
    EXPECT_EQ(MessageBox(0, " a \"b\" \\ c\nd\t\x01 ", " Scan Driver Message ", MB_OK), IDOK);
    // A null caption is shown as "Error" and a null text as an empty one.
    EXPECT_EQ(MessageBox(0, nullptr, nullptr, MB_OK), IDOK);
    EXPECT_EQ(
        PixTest_Transcript(),
        (std::vector<std::string>{
            "msgbox caption=\" Message \" text=\"Not a PXf image file\" buttons=ok "
            "icon=information modal=application answer=ok",
            "msgbox caption=\" Scan Driver Message \" text=\" a \\\"b\\\" \\\\ c\\nd\\t\\x01 \" "
            "buttons=ok icon=none modal=application answer=ok",
            "msgbox caption=\"Error\" text=\"\" buttons=ok icon=none modal=application "
            "answer=ok"}));
}

TEST_F(MsgBoxTest, QueuedAnswersAreTakenInOrderThenTheDefault) {
    PixTest_QueueMessageBoxAnswer(IDNO);
    PixTest_QueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(MessageBox(0, "1", "", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(0, "2", "", MB_YESNO), IDYES);
    // Two answers were queued for three boxes, so this one falls back to its first button, Yes.
    EXPECT_EQ(MessageBox(0, "3", "", MB_YESNO), IDYES);

    PixTest_QueueMessageBoxAnswer(IDNO);
    PixTest_ClearMessageBoxAnswers();
    EXPECT_EQ(MessageBox(0, "4", "", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBox(0, "5", "", MB_YESNO), IDYES);
}

TEST_F(MsgBoxTest, BeepsAreInTheTranscript) {
    MessageBeep(0);
    MessageBeep(MB_ICONHAND);
    // The type is written as a plain decimal number; MB_ICONHAND is 16.
    EXPECT_EQ(PixTest_Transcript(), (std::vector<std::string>{"beep type=0", "beep type=16"}));
    PixTest_ClearTranscript();
    EXPECT_TRUE(PixTest_Transcript().empty());
}

class MsgBoxTranscriptFile : public TestDir {
  protected:
    void TearDown() override {
        // Later tests must not go on writing to a file in this test's directory.
        unsetenv("PIXORA_TRANSCRIPT");
        TestDir::TearDown();
    }
    // Reads the file unformatted, so spaces and line ends take part in the comparison. A file that
    // can't be opened gives an empty string.
    static std::string Read(const std::string& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(MsgBoxTranscriptFile, FileStartsEmptyAndGetsOneLinePerEvent) {
    // This fixture builds on TestDir and not on MsgBoxTest, so it has to choose the headless
    // display itself.
    setenv("PIXORA_DISPLAY", "headless", 1);
    // Old content that must be gone after the first event; the file is not appended to across
    // runs.
    WriteBytes(path("run.log"), {'o', 'l', 'd', '\n'});
    setenv("PIXORA_TRANSCRIPT", path("run.log").c_str(), 1);
    MessageBox(0, " x ", "c", MB_OK);
    MessageBeep(0);
    PixTest_ClearTranscript(); // clears the lines in memory only
    MessageBeep(1);
    EXPECT_EQ(Read(path("run.log")), "msgbox caption=\"c\" text=\" x \" buttons=ok icon=none "
                                     "modal=application answer=ok\nbeep type=0\nbeep type=1\n");
    // Memory holds just the beep made after the clear, while the file has all three events.
    EXPECT_EQ(PixTest_Transcript(), std::vector<std::string>{"beep type=1"});
}

TEST(MsgBoxHardwareInput, SwitchReturnsThePreviousState) {
    PixTest_ClearTranscript();
    EXPECT_TRUE(IsHardwareInputEnabled()) << "input starts enabled";
    // The return value is the state before the call: true here, false for the next two calls, and
    // true again for the call with 5. The test ends with input enabled, as it began.
    EXPECT_TRUE(EnableHardwareInput(FALSE));
    EXPECT_FALSE(IsHardwareInputEnabled());
    EXPECT_FALSE(EnableHardwareInput(FALSE));
    EXPECT_FALSE(EnableHardwareInput(TRUE));
    EXPECT_TRUE(IsHardwareInputEnabled());
    EXPECT_TRUE(EnableHardwareInput(5)) << "any nonzero value enables";
    EXPECT_TRUE(IsHardwareInputEnabled());
    EXPECT_TRUE(PixTest_Transcript().empty()) << "the switch is not a user-visible event";
}

} // namespace
