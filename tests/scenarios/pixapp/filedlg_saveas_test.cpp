// File > Save As: the format list and what a choice in it changes, the
// true-colour formats and the raw scan file, the names refused, an
// existing destination, a failed save, directories, and the start-up
// directory current again after the dialog and after File > Save.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/menu_items.h"
#include "core/pixapp.h"
#include "filedlg_session.h"
#include "pixplat/automation.h"
#include "save/open.h"
#include "save/readit.h"
#include "save/saveas.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The blanks are part of the title. The replace question in a later test is captioned "Save As"
// without them, so the dialog and that box stay distinct.
const char kSaveAs[] = " Save As ";
// The padding belongs to the text, since ClickEntry looks for the list line that reads exactly
// this.
const char kTiffGray[] = "TIFF 5.0   - Grayscale    ";
const char kPxfGray[] = "PXF        - Grayscale    ";
const char kTarga24[] = "TARGA 24   - Color        ";

// The start-up directory holds the image shown, SCAN.PXF (a gray image of
// 16 levels), an old PXF file and an old TARGA file, a hidden file and
// names longer than 8.3, and the subdirectory SUB.
class SaveAsDlgTest : public FileDlgTest {
  protected:
    void SetUp() override {
        FileDlgTest::SetUp();
        fs::copy_file(PIXORA_SAMPLE_PXF, dir() / "SCAN.PXF");
        // Three bytes that are no image, so a later read can tell an untouched file from a saved
        // one. The hidden and long names are there to be missing from the listings.
        for (const char* name : {"OLD.PXF", "OLD.TGA", ".hidden.pxf", ".hidden.tga",
                                 "longername.pxf", "longername.tga"})
            WriteBytes(path(name), {'o', 'l', 'd'});
        fs::create_directories(dir() / "SUB");
        // Thirteen characters, too long for 8.3, so the file list must leave it out while it shows
        // SUB.
        fs::create_directories(dir() / "LONGDIRECTORY");
    }

    // For the first dialog of a session only. ContinueAbout deals with the start of the
    // application, so a test that opens the dialog again calls SaveAsFrom directly.
    void StartSaveAs(const fs::path& image) {
        ContinueAbout();
        SaveAsFrom(image);
    }
    void StartSaveAs() { StartSaveAs(dir() / "SCAN.PXF"); }

    // The dialog has ended; the start-up directory is current.
    void ExpectEnded() {
        // The directory is checked only once the dialog has gone, because while it is open the
        // current directory may be the one it shows.
        WaitGone(kSaveAs);
        Do("start-up directory", [this] { EXPECT_EQ(fs::current_path(), dir()); });
    }

    void ExpectOpen(const std::string& field) {
        // The step runs later, inside Run, when the caller's string may be gone, so the lambda
        // holds its own copy of field.
        Do("still open with " + field, [field] {
            EXPECT_NE(Dialog(kSaveAs), 0);
            EXPECT_EQ(Field(kSaveAs), field);
        });
    }

    // What SaveAs writes from the image in the format, into name.
    void Reference(const fs::path& image, const std::string& name, int16_t code) {
        const std::string src = DosPath(image);
        // The name is relative and lands in the current directory. Call this after ExpectEnded,
        // when that is the start-up directory, and before Finish, which runs the queued steps.
        Do("reference " + name,
           [src, name, code] { EXPECT_EQ(SaveAs(hMainWnd, src.c_str(), name.c_str(), code), 1); });
    }

    // Call this last. The steps queued so far are played inside Run, so checks on written files
    // belong after this call; placed before it, they would read the directory as it was before the
    // session.
    void Finish() {
        // With an image shown, Exit first asks whether to leave without saving, and no step here
        // answers that question.
        Do("nothing shown", [] { image_active = 0; });
        Exit();
        EXPECT_EQ(Run(), 0);
        EXPECT_TRUE(StepsDone());
    }
};

TEST_F(SaveAsDlgTest, ShowsTheFormatsAndTheImagesDirectory) {
    StartSaveAs();
    Do("shown", [this] {
        const HWND formats = GetDlgItem(Dialog(kSaveAs), IDC_FORMAT_LIST);
        const Names expected = {"PXF        - Color        ", "PXF        - Grayscale    ",
                                "TIFF 5.0   - Color        ", "TIFF 5.0   - Grayscale    ",
                                "TIFF 5.0   - TRUE Color   ", "TIFF 5.0   - Black & White",
                                "Postscript - Color        ", "Postscript - Grayscale    ",
                                "Postscript - TRUE Color   ", "PCX 3.0    - Color        ",
                                "PCX 3.0    - VGA 16 Color ", "TARGA 8    - Grayscale    ",
                                "TARGA M8   - Color        ", "TARGA 16   - Color        ",
                                "TARGA 16   - TRUE Color   ", "TARGA 24   - Color        ",
                                "TARGA 24   - TRUE Color   "};
        EXPECT_EQ(pixauto::list_items(formats), expected);
        // The first line is selected although the image is gray, so a test that wants to save this
        // image has to pick a gray format first.
        EXPECT_EQ(pixauto::list_selection(formats), 0);
        EXPECT_EQ(FileType, FT_PXF_COLOR);
        EXPECT_EQ(Field(kSaveAs), "SCAN.PXF");
        EXPECT_EQ(Shown(kSaveAs), start_);
        // Only the 8.3 names that fit the PXF pattern appear. OLD.TGA, the hidden files, the long
        // names and LONGDIRECTORY are all left out.
        EXPECT_EQ(Files(kSaveAs), (Names{"[-c-]", "[..]", "[SUB]", "OLD.PXF", "SCAN.PXF"}));
    });
    Click(kSaveAs, IDCANCEL);
    ExpectEnded();
    Finish();
}

TEST_F(SaveAsDlgTest, AFormatChangesTheExtensionAndTheListing) {
    StartSaveAs();
    // Choosing a format acts in three places: the extension in the field, the pattern in NewSpec
    // and the file list, which now offers OLD.TGA in place of the PXF files.
    ClickEntry(kSaveAs, IDC_FORMAT_LIST, kTarga24);
    Do("TARGA", [] {
        EXPECT_EQ(Field(kSaveAs), "SCAN.TGA");
        EXPECT_EQ(Files(kSaveAs), (Names{"[-c-]", "[..]", "[SUB]", "OLD.TGA"}));
        EXPECT_EQ(FileType, FT_TGA24_COLOR);
        EXPECT_STREQ(NewSpec, "*.TGA");
    });
    // A single click only puts the directory and the current pattern into the field; a double
    // click enters it.
    ClickEntry(kSaveAs, IDC_FILE_LIST, "[SUB]");
    Do("a directory with the pattern", [] { EXPECT_EQ(Field(kSaveAs), "SUB\\*.TGA"); });
    // A dot in a directory is not an extension.
    Do("a path", [] { SetDlgItemText(Dialog(kSaveAs), IDC_FILE_NAME, "..\\SCAN.PXF"); });
    // Only the dot in the last part of the path counts: ..\SCAN.PXF becomes ..\SCAN.TIF, and the
    // leading dots stay.
    ClickEntry(kSaveAs, IDC_FORMAT_LIST, kTiffGray);
    Do("TIFF", [] { EXPECT_EQ(Field(kSaveAs), "..\\SCAN.TIF"); });
    // A name without a dot keeps it until it is saved.
    Do("no dot", [] { SetDlgItemText(Dialog(kSaveAs), IDC_FILE_NAME, "NODOT"); });
    ClickEntry(kSaveAs, IDC_FORMAT_LIST, "TARGA 8    - Grayscale    ");
    Do("unchanged", [] { EXPECT_EQ(Field(kSaveAs), "NODOT"); });
    // The extension is added only now, so NODOT is written as NODOT.TGA, which is the name read
    // back at the end.
    Click(kSaveAs, IDOK);
    ExpectEnded();
    Reference(dir() / "SCAN.PXF", "REF.TGA", FT_TGA8_GRAY);
    Finish();
    EXPECT_EQ(ReadBytes(path("NODOT.TGA")), ReadBytes(path("REF.TGA")));
}

TEST_F(SaveAsDlgTest, ATrueColourFormatWithoutTheRawScanKeepsTheFormatChosenBefore) {
    struct TrueColour {
        const char* entry;
        const char* caption;
    } entries[] = {
        {"TIFF 5.0   - TRUE Color   ", " TIF True Color Save "},
        {"Postscript - TRUE Color   ", " EPS True Color Save "},
        {"TARGA 16   - TRUE Color   ", " TGA 16 Save "},
        {"TARGA 24   - TRUE Color   ", "Targa 24-bit Save"},
    };
    StartSaveAs();
    // Gray TIFF is not the initial selection, so falling back to it proves that the previous
    // choice is restored and not merely the first line of the list.
    ClickEntry(kSaveAs, IDC_FORMAT_LIST, kTiffGray);
    for (const TrueColour& t : entries) {
        ClickEntry(kSaveAs, IDC_FORMAT_LIST, t.entry);
        Expect(Box(t.caption, "No 24-bit data file for save!", "ok", "exclamation", "ok"));
        // A refused format must leave the type, the extension and the pattern agreeing with each
        // other, after each of the four attempts.
        Do("still TIFF gray", [] {
            EXPECT_EQ(FileType, FT_TIF_GRAY);
            EXPECT_EQ(Field(kSaveAs), "SCAN.TIF");
            EXPECT_STREQ(NewSpec, "*.TIF");
        });
    }
    // Saving shows that the restored format is the one really used: the file must equal a gray
    // TIFF written directly by SaveAs.
    Click(kSaveAs, IDOK);
    ExpectEnded();
    Reference(dir() / "SCAN.PXF", "REF.TIF", FT_TIF_GRAY);
    Finish();
    EXPECT_EQ(ReadBytes(path("SCAN.TIF")), ReadBytes(path("REF.TIF")));
}

// The raw scan file is looked for in the start-up directory, whichever
// directory the dialog shows.
struct RawCase {
    const char* label;
    const char* raw_scan; // where "image.pxf" lies
    bool warned;
};

class SaveAsRawScanTest : public SaveAsDlgTest, public ::testing::WithParamInterface<RawCase> {};

TEST_P(SaveAsRawScanTest, IsLookedForInTheStartupDirectory) {
    // Three bytes are enough, because the test only selects the format and then cancels, so the
    // contents are never converted.
    WriteBytes(path(GetParam().raw_scan), {'r', 'a', 'w'});
    StartSaveAs();
    // SUB is entered first so that the directory shown and the start-up directory differ.
    // Otherwise both cases would look in the same place.
    ClickEntry(kSaveAs, IDC_FILE_LIST, "[SUB]", true);
    ClickEntry(kSaveAs, IDC_FORMAT_LIST, "TARGA 24   - TRUE Color   ");
    if (GetParam().warned)
        Expect(
            Box("Targa 24-bit Save", "No 24-bit data file for save!", "ok", "exclamation", "ok"));
    const bool warned = GetParam().warned;
    Do("format", [this, warned] {
        // When warned, the type falls back to the initial colour PXF, as no other format was
        // chosen before.
        EXPECT_EQ(FileType, warned ? FT_PXF_COLOR : FT_TGA24_TRUE);
        // Looking in the start-up directory must not move the dialog out of SUB.
        EXPECT_EQ(CurrentDir(), start_ + "\\SUB");
    });
    Click(kSaveAs, IDCANCEL);
    ExpectEnded();
    Finish();
}

INSTANTIATE_TEST_SUITE_P(RawScan, SaveAsRawScanTest,
                         ::testing::Values(RawCase{"InStartupDirectory", "image.pxf", false},
                                           RawCase{"OnlyInShownDirectory", "SUB/image.pxf", true}),
                         [](const ::testing::TestParamInfo<RawCase>& info) {
                             return info.param.label;
                         });

TEST_F(SaveAsDlgTest, AWildcardSurvivesAFormatChangeAndIsRefusedOnSave) {
    StartSaveAs();
    Do("a pattern", [] { SetDlgItemText(Dialog(kSaveAs), IDC_FILE_NAME, "SCAN.P*"); });
    // An ordinary name would become SCAN.TGA here. With a wildcard the field stays as typed and
    // only the listing pattern changes.
    ClickEntry(kSaveAs, IDC_FORMAT_LIST, kTarga24);
    Do("kept", [] {
        EXPECT_EQ(Field(kSaveAs), "SCAN.P*");
        EXPECT_STREQ(NewSpec, "*.TGA");
    });
    Click(kSaveAs, IDOK);
    Expect(Warning("Wildcards not allowed."));
    ExpectOpen("SCAN.P*");
    Click(kSaveAs, IDCANCEL);
    ExpectEnded();
    Finish();
}

TEST_F(SaveAsDlgTest, RefusedNamesKeepTheDialog) {
    const std::vector<uint8_t> raw = {'r', 'a', 'w'};
    WriteBytes(path("image.pxf"), raw);
    const std::string reserved =
        Box(" Message ", "image.pxf reserved for program", "ok", "information", "ok");
    // The line is the whole transcript entry, so the caption, icon and buttons are checked along
    // with the text. The image.pxf entries vary case, extension and directory, and ninechars has
    // one character more than the eight allowed.
    struct Refusal {
        const char* typed;
        std::string line;
    } refusals[] = {
        {"image.pxf", reserved},
        {"IMAGE", reserved},
        {"Image.Pxf", reserved},
        {"SUB\\image", reserved},
        // The PXF format makes this name image.pxf.
        {"image.tif", reserved},
        {"ninechars", Warning(NAME_TOO_LONG_TEXT)},
        {"a.pxf.and.more", Warning(NAME_TOO_LONG_TEXT)},
        {".tga", Warning("No filename specified.")},
    };
    StartSaveAs();
    // The PXF format matters to the table: IMAGE and image.tif are reserved only because their
    // extension becomes PXF.
    ClickEntry(kSaveAs, IDC_FORMAT_LIST, kPxfGray);
    for (const Refusal& r : refusals) {
        EnterName(kSaveAs, r.typed);
        Expect(r.line);
        // The field must still hold the text as typed, not the completed or corrected name.
        ExpectOpen(r.typed);
    }
    // One letter more than the reserved name is accepted, so the whole name is compared and not
    // just its beginning.
    EnterName(kSaveAs, "imagex");
    ExpectEnded();
    Finish();
    EXPECT_EQ(ReadBytes(path("image.pxf")), raw);
    EXPECT_TRUE(fs::exists(dir() / "imagex.PXF")); // created as it was typed
}

TEST_F(SaveAsDlgTest, AnExistingFileIsReplacedOnlyWhenConfirmed) {
    const std::string question = "Replace " + start_ + "\\OLD.PXF?";
    StartSaveAs();
    ClickEntry(kSaveAs, IDC_FORMAT_LIST, kPxfGray);
    // A double click on a file saves under its name.
    ClickEntry(kSaveAs, IDC_FILE_LIST, "OLD.PXF", true);
    // The "cancel" in the line is the answer the transcript records; the last argument is the
    // button pressed.
    Expect(Box("Save As", question, "okcancel", "question", "cancel"), "Cancel");
    ExpectOpen("OLD.PXF");
    Do("not replaced", [this] {
        EXPECT_EQ(ReadBytes(path("OLD.PXF")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    });
    // The field still holds OLD.PXF after the refusal, so OK alone asks the same question again.
    Click(kSaveAs, IDOK);
    Expect(Box("Save As", question, "okcancel", "question", "ok"), "OK");
    ExpectEnded();
    Finish();
    // Saving the gray sample as gray PXF gives the same bytes, so the sample itself serves as the
    // reference.
    EXPECT_EQ(ReadBytes(path("OLD.PXF")), ReadBytes(PIXORA_SAMPLE_PXF));
}

// A save that fails says so under the full name and keeps the dialog;
// nothing is written anywhere else instead.
struct FailCase {
    const char* label;
    const char* image;
    const char* typed;
    const char* named; // the name in the message, below the start-up directory
};

class SaveAsFailTest : public SaveAsDlgTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(SaveAsFailTest, KeepsTheDialog) {
    const FailCase& c = GetParam();
    // In the first case the source image is missing, in the second it exists and only the
    // destination directory does not.
    StartSaveAs(dir() / c.image);
    ClickEntry(kSaveAs, IDC_FORMAT_LIST, kPxfGray);
    EnterName(kSaveAs, c.typed);
    // The message gives the completed name: typed X is reported as X.PXF below the start-up
    // directory.
    Expect(Info("Unable to save " + start_ + "\\" + c.named));
    ExpectOpen(c.typed);
    Click(kSaveAs, IDCANCEL);
    ExpectEnded();
    Finish();
    // For NOWHERE\X this rules out that the file was dropped into the start-up directory instead.
    EXPECT_FALSE(fs::exists(dir() / "X.PXF"));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SaveAsFailTest,
    ::testing::Values(FailCase{"ImageGone", "GONE.PXF", "X", "X.PXF"},
                      FailCase{"NoSuchDirectory", "SCAN.PXF", "NOWHERE\\X", "NOWHERE\\X.PXF"}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return info.param.label; });

TEST_F(SaveAsDlgTest, DirectoriesChangedInTheDialogAreLeftAfterwards) {
    StartSaveAs();
    ClickEntry(kSaveAs, IDC_FORMAT_LIST, kPxfGray);
    ClickEntry(kSaveAs, IDC_FILE_LIST, "[SUB]", true);
    Do("in SUB", [this] {
        EXPECT_EQ(Shown(kSaveAs), start_ + "\\SUB");
        EXPECT_EQ(Files(kSaveAs), (Names{"[-c-]", "[..]"}));
    });
    // A bare name goes into the directory shown, so this writes SUB\OUT1.PXF; the end of the test
    // checks that no OUT1.PXF lies in the start-up directory.
    EnterName(kSaveAs, "OUT1");
    ExpectEnded();
    // A typed directory is entered before the save.
    SaveAsFrom(dir() / "SCAN.PXF");
    ClickEntry(kSaveAs, IDC_FORMAT_LIST, kPxfGray);
    EnterName(kSaveAs, "SUB\\OUT2");
    ExpectEnded();
    // A directory alone is entered, and nothing saved.
    SaveAsFrom(dir() / "SCAN.PXF");
    // The trailing backslash leaves no file name. The dialog stays open on SUB, and its list now
    // proves that both earlier saves arrived there.
    EnterName(kSaveAs, "SUB\\");
    Do("entered", [this] {
        EXPECT_EQ(Shown(kSaveAs), start_ + "\\SUB");
        EXPECT_EQ(Files(kSaveAs), (Names{"[-c-]", "[..]", "OUT1.PXF", "OUT2.PXF"}));
    });
    Click(kSaveAs, IDCANCEL);
    ExpectEnded();
    // File > Save of the gray image shown is refused as a colour one and
    // leaves the start-up directory current too.
    Do("Save", [] { PostMessage(hMainWnd, WM_COMMAND, IDM_SAVE, 0); });
    Answer(" Save ", "OK");
    Answer("Save As", "OK");
    Do("start-up directory after Save", [this] { EXPECT_EQ(fs::current_path(), dir()); });
    Finish();
    for (const char* name : {"SUB/OUT1.PXF", "SUB/OUT2.PXF"})
        EXPECT_EQ(ReadBytes(path(name)), ReadBytes(PIXORA_SAMPLE_PXF)) << name;
    EXPECT_FALSE(fs::exists(dir() / "OUT1.PXF"));
    // A file called just .PXF would mean that the bare directory had been taken as an empty name
    // with the extension added.
    EXPECT_FALSE(fs::exists(dir() / "SUB" / ".PXF"));
}

} // namespace
