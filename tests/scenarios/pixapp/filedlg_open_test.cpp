// File > Open: what the dialog lists, the names it opens (always with the
// extension ".PXF"), the names it refuses while staying open, the file
// that cannot be opened, patterns, and the start-up directory current
// again afterwards.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/pixapp.h"
#include "filedlg_session.h"
#include "save/open.h"
#include "save/readit.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The blanks belong to the title the dialog is looked up by. They also space the step names:
// WaitGone turns this one into "dialog Open gone".
const char kOpen[] = " Open ";
const char kReserved[] = "Not Allowed To Open Image.pxf";

// The start-up directory holds images, the raw scan file, a text file, a
// hidden image, an image and a directory whose names are longer than
// 8.3, and the subdirectory SUB with one image.
class OpenDlgTest : public FileDlgTest {
  protected:
    void SetUp() override {
        FileDlgTest::SetUp();
        for (const char* name : {"A.PXF", "IMAGEX.PXF", "image.pxf", ".hidden.pxf",
                                 "longername.pxf", "SUB/PIC.PXF", "LONGDIRECTORY/B.PXF"}) {
            // For a name without a directory the parent is dir() itself, which is there already,
            // so nothing happens; for "SUB/PIC.PXF" this makes SUB before the copy needs it.
            fs::create_directories((dir() / name).parent_path());
            fs::copy_file(PIXORA_SAMPLE_PXF, dir() / name);
        }
        WriteBytes(path("NOTE.TXT"), {'x'});
    }

    void StartOpen() {
        ContinueAbout();
        Menu({"&File", "&Open"});
        WaitDialog(kOpen);
    }

    // The dialog has ended with the image open and shown.
    void ExpectShown(const fs::path& image) {
        // Worked out here and captured by value, because the step runs under Run(), after this
        // function has returned.
        const std::string name = DosPath(image);
        WaitGone(kOpen);
        // The full path is compared, so a test that typed "pic" also proves the case and the
        // extension of the file found. The current directory must be the start-up one even when
        // the image lies in SUB.
        Do("shown", [this, name] {
            EXPECT_EQ(std::string(OpenName), name);
            EXPECT_NE(fi, 0);
            EXPECT_EQ(image_active, 1);
            EXPECT_NE(hWnd_ViewWnd, 0);
            EXPECT_EQ(fs::current_path(), dir());
        });
    }

    void ExpectNothingShown() {
        WaitGone(kOpen);
        Do("nothing shown", [this] {
            EXPECT_EQ(fi, 0);
            EXPECT_EQ(image_active, 0);
            EXPECT_EQ(hWnd_ViewWnd, 0);
            EXPECT_EQ(fs::current_path(), dir());
        });
    }

    // Until this point a test has only queued its steps. Run() carries them out, and StepsDone()
    // guards against a session that ended with steps left over.
    void Finish() {
        Exit();
        EXPECT_EQ(Run(), 0);
        EXPECT_TRUE(StepsDone());
    }
};

// The order counts: drive, parent, subdirectory, files. The hidden image and the names longer than
// 8.3 are left out, NOTE.TXT does not fit the pattern, and image.pxf appears in capitals.
const Names kStartList = {"[-c-]", "[..]", "[SUB]", "A.PXF", "IMAGE.PXF", "IMAGEX.PXF"};

TEST_F(OpenDlgTest, ListsDrivesDirectoriesAndArchiveFilesWithDosNames) {
    StartOpen();
    Do("listed", [this] {
        EXPECT_EQ(Field(kOpen), "*.PXF");
        EXPECT_EQ(Shown(kOpen), start_);
        EXPECT_EQ(Files(kOpen), kStartList);
    });
    Click(kOpen, IDCANCEL);
    ExpectNothingShown();
    Finish();
}

TEST_F(OpenDlgTest, DoubleClickOnADirectoryEntersItAndANameWithoutExtensionOpensThere) {
    StartOpen();
    ClickEntry(kOpen, IDC_FILE_LIST, "[SUB]", true);
    Do("in SUB", [this] {
        EXPECT_EQ(Shown(kOpen), start_ + "\\SUB");
        EXPECT_EQ(CurrentDir(), start_ + "\\SUB");
        EXPECT_EQ(Files(kOpen), (Names{"[-c-]", "[..]", "PIC.PXF"}));
        // The first line is selected, and shown as a selection shows it.
        EXPECT_EQ(Field(kOpen), "C:*.PXF");
    });
    // "pic" gets the extension and is looked for in SUB, the directory now current, not in the
    // start-up directory.
    EnterName(kOpen, "pic");
    ExpectShown(dir() / "SUB" / "PIC.PXF");
    Finish();
}

TEST_F(OpenDlgTest, ClickingALineFillsTheNameField) {
    StartOpen();
    ClickEntry(kOpen, IDC_FILE_LIST, "A.PXF");
    Do("a file", [] { EXPECT_EQ(Field(kOpen), "A.PXF"); });
    // The brackets are dropped and the pattern in use is appended.
    ClickEntry(kOpen, IDC_FILE_LIST, "[SUB]");
    Do("a directory", [this] {
        EXPECT_EQ(Field(kOpen), "SUB\\*.PXF");
        EXPECT_EQ(CurrentDir(), start_); // a single click does not enter it
    });
    ClickEntry(kOpen, IDC_FILE_LIST, "A.PXF", true);
    ExpectShown(dir() / "A.PXF");
    Finish();
}

struct TypedCase {
    const char* label;
    const char* typed;
    const char* opens; // relative to the start-up directory
};

class OpenTypedTest : public OpenDlgTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(OpenTypedTest, OpensTheNameWithThePxfExtension) {
    StartOpen();
    EnterName(kOpen, GetParam().typed);
    ExpectShown(dir() / GetParam().opens);
    Finish();
}

// In "a.b.c" everything from the first dot gives way to ".PXF", as ".tif" does in the path.
// "imagex" shows that the reserved name is matched whole and not as a prefix.
INSTANTIATE_TEST_SUITE_P(
    Names, OpenTypedTest,
    ::testing::Values(TypedCase{"NoExtension", "a", "A.PXF"},
                      TypedCase{"PathWithOtherExtension", "SUB\\pic.tif", "SUB/PIC.PXF"},
                      TypedCase{"SlashSeparator", "SUB/Pic", "SUB/PIC.PXF"},
                      TypedCase{"TwoDots", "a.b.c", "A.PXF"},
                      TypedCase{"BeginsWithImage", "imagex", "IMAGEX.PXF"}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return info.param.label; });

TEST_F(OpenDlgTest, RefusedNamesKeepTheDialog) {
    // The first three have no name before the extension. The next six come down to "image",
    // whatever the case, extension or directory. The last three are too long: nine and ten letters
    // before any dot, and fourteen characters in all for "a.pxf.and.more".
    struct Refusal {
        const char* typed;
        const char* text;
    } refusals[] = {
        {"", "No filename specified."},
        {"SUB\\", "No filename specified."},
        {".pxf", "No filename specified."},
        {"image.pxf", kReserved},
        {"IMAGE.PXF", kReserved},
        {"Image", kReserved},
        {"image.tif", kReserved},
        {"SUB\\image.pxf", kReserved},
        {"SUB/../image", kReserved},
        {"ninechars", NAME_TOO_LONG_TEXT},
        {"longername.pxf", NAME_TOO_LONG_TEXT},
        {"a.pxf.and.more", NAME_TOO_LONG_TEXT},
    };
    StartOpen();
    // Each round needs the dialog left open by the one before; EnterName overwrites the refused
    // text.
    for (const Refusal& r : refusals) {
        const std::string typed = r.typed;
        EnterName(kOpen, typed);
        Expect(Warning(r.text));
        Do("still open after " + typed, [typed] {
            EXPECT_NE(Dialog(kOpen), 0);
            EXPECT_EQ(Field(kOpen), typed);
            EXPECT_EQ(fi, 0);
        });
    }
    EnterName(kOpen, "imagex");
    ExpectShown(dir() / "IMAGEX.PXF");
    Finish();
}

TEST_F(OpenDlgTest, AFileThatCannotBeOpenedEndsTheDialog) {
    StartOpen();
    EnterName(kOpen, "missing");
    // No file matches, so the message has the name in the case typed, with ".PXF" added. Unlike a
    // refused name, this failure ends the dialog.
    Expect(Stop("Cannot open " + start_ + "\\missing.PXF."));
    ExpectNothingShown();
    Finish();
}

TEST_F(OpenDlgTest, PatternsListTheDirectory) {
    StartOpen();
    // Without a directory: the shown directory with the typed pattern.
    EnterName(kOpen, "*.TXT");
    // The pattern filters files only, so [SUB] stays in the list.
    Do("text files", [this] {
        EXPECT_EQ(Field(kOpen), "*.TXT");
        EXPECT_EQ(Shown(kOpen), start_);
        EXPECT_EQ(Files(kOpen), (Names{"[-c-]", "[..]", "[SUB]", "NOTE.TXT"}));
    });
    // With a directory: that directory, with "*.PXF".
    EnterName(kOpen, "SUB\\*.TIF");
    // The typed "*.TIF" is dropped; under it PIC.PXF would not be listed.
    Do("SUB entered", [this] {
        EXPECT_EQ(CurrentDir(), start_ + "\\SUB");
        EXPECT_EQ(Shown(kOpen), start_ + "\\SUB");
        EXPECT_EQ(Files(kOpen), (Names{"[-c-]", "[..]", "PIC.PXF"}));
    });
    // A directory that is not there: the shown one again.
    EnterName(kOpen, "NOWHERE\\*.PXF");
    // The dialog is still in SUB from the pattern before, so that is the directory it must fall
    // back to.
    Do("SUB again", [this] {
        EXPECT_EQ(CurrentDir(), start_ + "\\SUB");
        EXPECT_EQ(Field(kOpen), "*.PXF");
        EXPECT_EQ(Files(kOpen), (Names{"[-c-]", "[..]", "PIC.PXF"}));
    });
    Click(kOpen, IDCANCEL);
    ExpectNothingShown();
    Finish();
}

TEST_F(OpenDlgTest, WithAnImageShownStartsInItsDirectory) {
    ContinueAbout();
    const std::string shown = DosPath(dir() / "SUB" / "PIC.PXF");
    Do("an image shown", [shown] {
        std::snprintf(OpenName, sizeof OpenName, "%s", shown.c_str());
        image_active = 1;
    });
    Menu({"&File", "&Open"});
    WaitDialog(kOpen);
    Do("its directory", [this] {
        EXPECT_EQ(Field(kOpen), "PIC.PXF");
        EXPECT_EQ(Shown(kOpen), start_ + "\\SUB");
    });
    Click(kOpen, IDCANCEL);
    WaitGone(kOpen);
    // ExpectNothingShown would fail in this test, because image_active stays 1 until this step
    // clears it.
    Do("back", [this] {
        EXPECT_EQ(fs::current_path(), dir());
        image_active = 0;
    });
    Finish();
}

} // namespace
