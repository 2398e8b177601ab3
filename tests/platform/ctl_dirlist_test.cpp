// Directory lists in a temporary directory: LB_DIR's kinds of entries,
// DlgDirList changing the directory and showing it, DlgDirSelect turning
// entries back into names. A sorted list compares letters folded to
// small ones, so the bracketed entries come before the files.
#include <filesystem>
#include <string>
#include <vector>

#include "ctl_support.h"
#include "pixplat/kernel.h"
#include "testdir.h"

namespace {

namespace fs = std::filesystem;

// A small directory tree is listed into a sorted list box, and the results are read back as list
// strings, as the static's text and as the current directory. SetUp() builds the tree and the
// windows; the tests then fill the list through LB_DIR or DlgDirList and compare it with items(),
// shown() and cwd(). DlgDirList also changes the current directory, so the tests that check it
// record cwd() beforehand.
constexpr int kList = 404;
constexpr int kStatic = 403;
// The bits are 0x8000, 0x4000, 0x10 and 0x20. Exclusive alone would drop the files, as the
// "directories only" case shows; the archive bit keeps them in.
constexpr UINT kOpenAttr = 0xC030; // exclusive, drives, directories, archive files

// The working directory holds A.PXF, b.pxf, NOTES.TXT and the
// subdirectory SUB with C.PXF; the parent window holds the list and the
// static of an Open dialog.
class CtlDirTest : public TestDir {
  protected:
    // The base runs first because path() and dir() are used below, and the display variables are
    // set before the first window call.
    void SetUp() override {
        TestDir::SetUp();
        setenv("PIXORA_DISPLAY", "headless", 1);
        setenv("PIXORA_SCREEN", "640x480", 1);
        // b.pxf is in small letters on purpose: the lists must show it as B.PXF.
        for (const char* name : {"A.PXF", "b.pxf", "NOTES.TXT"})
            WriteBytes(path(name), {'x'});
        fs::create_directory(dir() / "SUB");
        WriteBytes(path("SUB/C.PXF"), {'c'});
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "CtlDirParent";
        RegisterClass(&wc);
        dlg_ = CreateWindow("CtlDirParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0,
                            nullptr);
        // LBS_SORT makes the order independent of how the file system enumerates names, so the
        // tests can compare whole lists.
        list_ = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_SORT, 10, 10, 150, 200,
                             dlg_, static_cast<HANDLE>(kList), 0, nullptr);
        CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 220, 300, 20, dlg_,
                     static_cast<HANDLE>(kStatic), 0, nullptr);
    }

    std::vector<std::string> items() const {
        std::vector<std::string> out;
        const LRESULT n = SendMessage(list_, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char buf[64] = "";
            SendMessage(list_, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
            out.emplace_back(buf);
        }
        return out;
    }
    std::string shown() const {
        char buf[256] = "";
        GetWindowText(GetDlgItem(dlg_, kStatic), buf, sizeof buf);
        return buf;
    }
    // The result has neither the drive nor a leading backslash, which is why the static's expected
    // text puts "C:\" in front of it.
    static std::string cwd() {
        char buf[256] = "";
        DosGetCurDir(0, buf, sizeof buf);
        return buf;
    }

    HWND dlg_ = 0, list_ = 0;
};

using Names = std::vector<std::string>;

TEST_F(CtlDirTest, LbDirListsTheKindsAsked) {
    struct Case {
        const char* label;
        UINT attr;
        const char* pattern;
        Names expect;
    } cases[] = {
        {"files", 0, "*.PXF", {"A.PXF", "B.PXF"}},
        {"files and directories", DDL_DIRECTORY, "*.PXF", {"[..]", "[SUB]", "A.PXF", "B.PXF"}},
        {"open dialog", kOpenAttr, "*.PXF", {"[-c-]", "[..]", "[SUB]", "A.PXF", "B.PXF"}},
        {"directories only", DDL_EXCLUSIVE | DDL_DIRECTORY, "*.PXF", {"[..]", "[SUB]"}},
        {"in a subdirectory", 0, "SUB\\*.PXF", {"C.PXF"}},
        {"nothing", 0, "*.ZZZ", {}},
    };
    for (const Case& c : cases) {
        // LB_DIR adds to what the list already holds, so each case starts from an empty one.
        SendMessage(list_, LB_RESETCONTENT, 0, 0);
        const LRESULT last = SendMessage(list_, LB_DIR, static_cast<WPARAM>(c.attr),
                                         reinterpret_cast<LPARAM>(c.pattern));
        EXPECT_EQ(items(), c.expect) << c.label;
        // The answer is the index of the last entry, not a count: five entries give 4.
        EXPECT_EQ(last, c.expect.empty() ? LB_ERR : static_cast<LRESULT>(c.expect.size()) - 1)
            << c.label;
    }
}

TEST_F(CtlDirTest, DlgDirListEntersTheDirectoryAndShowsIt) {
    const std::string start = cwd();
    // The path must be a writable array, because DlgDirList cuts the directory off it and leaves
    // the pattern.
    char path[128] = "SUB\\*.PXF";
    ASSERT_TRUE(DlgDirList(dlg_, path, kList, kStatic, kOpenAttr));
    EXPECT_STREQ(path, "*.PXF");
    EXPECT_EQ(cwd(), start + "\\SUB");
    EXPECT_EQ(shown(), "C:\\" + start + "\\SUB");
    EXPECT_EQ(items(), (Names{"[-c-]", "[..]", "C.PXF"}));

    // With no pattern given all files are listed, so NOTES.TXT appears here although "*.PXF" would
    // leave it out.
    char up[128] = "..";
    ASSERT_TRUE(DlgDirList(dlg_, up, kList, kStatic, kOpenAttr));
    EXPECT_EQ(cwd(), start);
    EXPECT_STREQ(up, ".."); // "*.*" does not fit where ".." was
    EXPECT_EQ(items(), (Names{"[-c-]", "[..]", "[SUB]", "A.PXF", "B.PXF", "NOTES.TXT"}));
}

TEST_F(CtlDirTest, DlgDirListOfAMissingDirectoryChangesNothing) {
    // A successful listing comes first, so that the list and the static hold something the failed
    // call could spoil.
    char first[128] = "*.PXF";
    ASSERT_TRUE(DlgDirList(dlg_, first, kList, kStatic, kOpenAttr));
    const std::string before = cwd();
    const Names listed = items();
    const std::string text = shown();
    char path[128] = "NOWHERE\\*.PXF";
    EXPECT_FALSE(DlgDirList(dlg_, path, kList, kStatic, kOpenAttr));
    EXPECT_STREQ(path, "NOWHERE\\*.PXF");
    EXPECT_EQ(cwd(), before);
    EXPECT_EQ(items(), listed);
    EXPECT_EQ(shown(), text);
}

TEST_F(CtlDirTest, DlgDirSelectTurnsEntriesIntoNames) {
    char path[128] = "*.PXF";
    ASSERT_TRUE(DlgDirList(dlg_, path, kList, kStatic, kOpenAttr));
    // A special entry comes back ready to have a pattern appended: "SUB\" and "*.PXF" make the
    // path that LB_DIR and DlgDirList take above.
    struct Case {
        const char* entry;
        const char* name;
        BOOL special;
    } cases[] = {
        {"A.PXF", "A.PXF", FALSE},
        {"[SUB]", "SUB\\", TRUE},
        {"[..]", "..\\", TRUE},
        {"[-c-]", "C:", TRUE},
    };
    for (const Case& c : cases) {
        // The search starts at the top because of the -1. It must succeed, or DlgDirSelect would
        // read the previous case's selection.
        ASSERT_NE(SendMessage(list_, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(c.entry)),
                  LB_ERR)
            << c.entry;
        // The old content shows that the name is really written.
        char buf[128] = "junk";
        EXPECT_EQ(DlgDirSelect(dlg_, buf, kList), c.special) << c.entry;
        EXPECT_STREQ(buf, c.name) << c.entry;
    }
    // An index of -1 clears the selection; DlgDirSelect must then return FALSE and empty the
    // buffer.
    SendMessage(list_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    char buf[16] = "junk";
    EXPECT_FALSE(DlgDirSelect(dlg_, buf, kList));
    EXPECT_STREQ(buf, "");
}

} // namespace
