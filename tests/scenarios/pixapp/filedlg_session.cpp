/*
 * Drives the Open and Save As dialogs from queued steps and reads back what they show. The helpers
 * that act put steps in the session's queue, while the static ones look at the windows at once and
 * so belong inside a step. A dialog is found by its title each time, so no handle is kept between
 * steps. Message boxes are checked through the transcript: Box and its short forms build the
 * expected line, and Expect answers the box and compares. Steps run after the helper has returned,
 * so they capture copies, never the caller's pointers.
 */
#include "filedlg_session.h"

#include <cstdio>
#include <memory>

#include "core/menu_items.h"
#include "core/pixapp.h"
#include "pixplat/automation.h"
#include "pixplat/testing.h"
#include "save/open.h"

namespace {

// A text as the transcript quotes it.
std::string quoted(const std::string& text) {
    // A backslash or quote gets a backslash in front, so SUB\X becomes SUB\\X in the expected
    // line.
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

std::string last_box() {
    // Keeps the last match, so boxes from earlier in the session do not count. Without any box the
    // result is empty and the comparison in Expect fails.
    std::string last;
    for (const std::string& line : PixTest_Transcript())
        if (line.rfind("msgbox ", 0) == 0)
            last = line;
    return last;
}

} // namespace

void FileDlgTest::SetUp() {
    SessionTest::SetUp();
    SetIni("scanr", "sdv", "testdrv.sdv");
    // Links are resolved because current_path() reports the resolved directory, and the tests
    // compare start_ with CurrentDir().
    start_ = DosPath(std::filesystem::canonical(dir()));
}

HWND FileDlgTest::Dialog(const char* title) {
    return pixauto::find_window(title, "PixDialog");
}

std::string FileDlgTest::Field(const char* title) {
    return pixauto::window_text(GetDlgItem(Dialog(title), IDC_FILE_NAME));
}

std::string FileDlgTest::Shown(const char* title) {
    return pixauto::window_text(GetDlgItem(Dialog(title), IDC_DIR_SHOWN));
}

std::vector<std::string> FileDlgTest::Files(const char* title) {
    return pixauto::list_items(GetDlgItem(Dialog(title), IDC_FILE_LIST));
}

std::string FileDlgTest::CurrentDir() {
    return DosPath(std::filesystem::current_path());
}

std::string FileDlgTest::DosPath(const std::filesystem::path& host) {
    std::string p = "C:" + host.string();
    for (char& c : p)
        if (c == '/')
            c = '\\';
    return p;
}

void FileDlgTest::WaitDialog(const char* title) {
    const std::string t = title;
    WaitFor("dialog" + t, [t] { return Dialog(t.c_str()) != 0; });
}

void FileDlgTest::WaitGone(const char* title) {
    const std::string t = title;
    WaitFor("dialog" + t + "gone", [t] { return Dialog(t.c_str()) == 0; });
}

void FileDlgTest::EnterName(const char* title, const std::string& text, int button) {
    const std::string t = title;
    Do("name " + text, [t, text, button] {
        const HWND dlg = Dialog(t.c_str());
        // Leaves this step only; the steps queued after it still run.
        ASSERT_NE(dlg, 0);
        SetDlgItemText(dlg, IDC_FILE_NAME, text.c_str());
        EXPECT_TRUE(pixauto::click(GetDlgItem(dlg, button)));
    });
}

void FileDlgTest::Click(const char* title, int id) {
    const std::string t = title;
    Do("click " + std::to_string(id),
       [t, id] { EXPECT_TRUE(pixauto::click(GetDlgItem(Dialog(t.c_str()), id))); });
}

void FileDlgTest::ClickEntry(const char* title, int list, const std::string& entry, bool twice) {
    const std::string t = title;
    Do((twice ? "double-click " : "click ") + entry, [t, list, entry, twice] {
        const HWND lb = GetDlgItem(Dialog(t.c_str()), list);
        const std::vector<std::string> items = pixauto::list_items(lb);
        // Stays -1 when no line matches, which the assertion below reports. Among equal lines the
        // last one is taken.
        int index = -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == entry)
                index = static_cast<int>(i);
        ASSERT_GE(index, 0) << entry << " is not listed";
        SendMessage(lb, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
        // Read back because a list cannot scroll its last lines to the top. With index 5, top 3
        // and a height of 16, y is 2 * 16 + 8 = 40, the middle of the third visible line.
        const int top = static_cast<int>(SendMessage(lb, LB_GETTOPINDEX, 0, 0));
        const HDC dc = GetDC(lb);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        ReleaseDC(lb, dc);
        const int y = (index - top) * tm.tmHeight + tm.tmHeight / 2;
        EXPECT_TRUE(twice ? pixauto::double_click_at(lb, 10, y) : pixauto::click_at(lb, 10, y));
    });
}

void FileDlgTest::Expect(const std::string& line, const char* answer) {
    // Shared by the steps below: the first stores the handle and a later one waits until that
    // window is gone.
    auto box = std::make_shared<HWND>(0);
    Then("box: " + line, [box] {
        *box = pixauto::find_window_by_class("PixMessageBox");
        return *box != 0;
    });
    const std::string a = answer;
    Do("answer " + a, [a] { EXPECT_TRUE(pixauto::answer_message_box(a.c_str())); });
    WaitFor("box gone", [box] { return IsWindow(*box) == 0; });
    // Compared only after the box has gone, since the line includes the answer given.
    Do("box was " + line, [line] { EXPECT_EQ(last_box(), line); });
}

void FileDlgTest::SaveAsFrom(const std::filesystem::path& image) {
    const std::string shown = DosPath(image);
    Do("image shown", [shown] {
        std::snprintf(OpenName, sizeof OpenName, "%s", shown.c_str());
        bSaveEnabled = 1;
        image_active = 1;
        // Posted so that the step ends before the dialog opens and later steps can work in it.
        PostMessage(hMainWnd, WM_COMMAND, IDM_SAVEAS, 0);
    });
    WaitDialog(" Save As ");
}

std::string FileDlgTest::Box(const char* caption, const std::string& text, const char* buttons,
                             const char* icon, const char* answer) {
    return std::string("msgbox caption=\"") + quoted(caption) + "\" text=\"" + quoted(text) +
           "\" buttons=" + buttons + " icon=" + icon + " modal=application answer=" + answer;
}

std::string FileDlgTest::Warning(const std::string& text) {
    return Box("Error", text, "ok", "exclamation", "ok");
}

std::string FileDlgTest::Stop(const std::string& text) {
    return Box("Error", text, "ok", "stop", "ok");
}

std::string FileDlgTest::Info(const std::string& text) {
    return Box("Error", text, "ok", "information", "ok");
}
