// The file-name text of the file dialogs: a path split into directory and
// name, extensions forced and added, and which names are DOS names.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "save/readit.h"

namespace {

// Runs the helpers that split paths, change extensions and judge names over tables of inputs,
// comparing both the return value and the text left in the caller's buffers. SeparateFile,
// ChangeDefExt and AddExt take the size of each buffer they write to and answer 1 or 0, and a 0
// leaves a defined text behind: empty parts after a failed split, the old name after a failed
// extension change. The tests share no state, so each loop builds its buffers afresh.
TEST(FileNames, SeparateFileSplitsAfterTheLastSeparator) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
    } cases[] = {
        {"SCAN.PXF", "", "SCAN.PXF"},           {"C:\\WORK\\SCAN.PXF", "C:\\WORK\\", "SCAN.PXF"},
        {"C:SCAN.PXF", "C:", "SCAN.PXF"},       {"SUB\\", "SUB\\", ""},
        {"SUB/DEEP/a.b", "SUB\\DEEP\\", "a.b"}, {"", "", ""},
    };
    for (const Case& c : cases) {
        // Both buffers start with text so that a part expected to be empty, such as the directory
        // of "SCAN.PXF", has to be written as "" and not just left alone.
        char dir[32] = "junk";
        char name[14] = "junk";
        EXPECT_EQ(SeparateFile(0, dir, sizeof dir, name, sizeof name, c.path), 1) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
    }
}

// One part that is too long empties both. "C:\WORK\" would fit its 32 bytes, yet it is dropped
// because the name has 14 characters and a NUL for a 14-byte buffer.
TEST(FileNames, SeparateFileRefusesPartsThatDoNotFit) {
    struct Case {
        const char* path;
    } cases[] = {
        {"C:\\WORK\\FOURTEENCHARS."}, // the name needs 15 bytes
        {"C:\\A_DIRECTORY_OF_MORE_THAN_32_BYTES\\A"},
    };
    for (const Case& c : cases) {
        char dir[32] = "junk";
        char name[14] = "junk";
        EXPECT_EQ(SeparateFile(0, dir, sizeof dir, name, sizeof name, c.path), 0) << c.path;
        EXPECT_STREQ(dir, "") << c.path;
        EXPECT_STREQ(name, "") << c.path;
    }
}

TEST(FileNames, ChangeDefExtReplacesFromTheFirstDotOfTheName) {
    struct Case {
        const char* name;
        const char* result;
    } cases[] = {
        {"SCAN.PXF", "SCAN.TGA"},
        {"scan.tiff", "scan.TGA"},
        {"A.B.C", "A.TGA"}, // two dots: everything from the first goes
        {"NODOT", "NODOT"},
        {"SCAN.P*", "SCAN.P*"}, // a pattern is left alone
        {"SCAN.?XF", "SCAN.?XF"},
        {"..\\SCAN.PXF", "..\\SCAN.TGA"}, // a directory's dots are no extension
        {"C:\\W.D\\NODOT", "C:\\W.D\\NODOT"},
        {"*.PXF", "*.TGA"}, // the pattern is in the name, not the extension
    };
    // The answer is 1 even when the name stays as it was, as for "NODOT" or a pattern in the
    // extension; 0 is kept for a result that does not fit.
    for (const Case& c : cases) {
        char buf[32];
        std::strcpy(buf, c.name);
        EXPECT_EQ(ChangeDefExt(".TGA", buf, sizeof buf), 1) << c.name;
        EXPECT_STREQ(buf, c.result) << c.name;
    }
}

// "ABCD.TGA" is 8 characters and a NUL, so 9 bytes are the least that will do. The check has to
// come before the first write, or the old name would be damaged on failure.
TEST(FileNames, ExtensionsThatDoNotFitLeaveTheNameAlone) {
    char name[8] = "ABCD.X";
    EXPECT_EQ(ChangeDefExt(".TGA", name, sizeof name), 0);
    EXPECT_STREQ(name, "ABCD.X");
    char bare[9] = "ABCD";
    // The size passed is one less than the real array, which tests the limit at 8 bytes; the same
    // buffer then succeeds with its full 9.
    EXPECT_EQ(AddExt(bare, sizeof bare - 1, ".TGA"), 0);
    EXPECT_STREQ(bare, "ABCD");
    EXPECT_EQ(AddExt(bare, sizeof bare, ".TGA"), 1); // exactly fits
    EXPECT_STREQ(bare, "ABCD.TGA");
}

// A name that has a dot already counts as success and stays unchanged, while an empty name becomes
// the bare extension.
TEST(FileNames, AddExtOnlyToANameWithoutDot) {
    struct Case {
        const char* name;
        const char* result;
    } cases[] = {
        {"SCAN", "SCAN.PXF"},
        {"SCAN.TIF", "SCAN.TIF"},
        {"", ".PXF"},
    };
    for (const Case& c : cases) {
        char buf[16];
        std::strcpy(buf, c.name);
        EXPECT_EQ(AddExt(buf, sizeof buf, ".PXF"), 1) << c.name;
        EXPECT_STREQ(buf, c.result) << c.name;
    }
}

// A DOS name here has 1 to 8 characters, then optionally one dot with 1 to 3 more. So "SCAN."
// fails for its empty extension and ".PXF" for its empty base.
TEST(FileNames, DosNamesAndTheRawScanName) {
    struct Case {
        const char* name;
        bool dos;
    } cases[] = {
        {"A", true},          {"EIGHTCHR.EXT", true},   {"SCAN.T", true},
        {"NINECHARS", false}, {"NINECHARS.PXF", false}, {"SCAN.TIFF", false},
        {"A.B.C", false},     {".PXF", false},          {"", false},
        {"SCAN.", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_dos_name(c.name), c.dos) << c.name;
    // The raw scan name is matched whole and without regard to case; a directory in front or a dot
    // behind makes it another name.
    for (const char* raw : {"image.pxf", "IMAGE.PXF", "Image.Pxf"})
        EXPECT_TRUE(is_raw_scan_name(raw)) << raw;
    for (const char* other : {"image", "imagex.pxf", "image.pxf.", "SUB\\image.pxf"})
        EXPECT_FALSE(is_raw_scan_name(other)) << other;
}

} // namespace
