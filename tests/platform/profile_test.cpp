// WIN.INI: reading strings and numbers, writes that keep the rest of the
// file byte for byte, the atomic replacement, and where the file lives.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pixplat/kernel.h"
#include "testdir.h"

namespace fs = std::filesystem;

namespace {

// Fixture for the WIN.INI tests: Write() lays down the file's bytes, Get() and
// WriteProfileString() go through the code under test, and Text() reads the raw result back. A
// test that does not set PIXORA_WININI counts on the profile calls already using WIN.INI in the
// test directory. HOME and XDG_CONFIG_HOME belong to the whole process, so they are saved before
// each test and put back after it.
class ProfileTest : public TestDir {
  protected:
    void SetUp() override {
        TestDir::SetUp();
        for (const char* var : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* v = std::getenv(var);
            // An unset variable is kept as nullopt, apart from one set to an empty text, so that
            // TearDown can unset it again. The value is copied because a later setenv may
            // invalidate the pointer that getenv returned.
            saved_.push_back({var, v != nullptr ? std::optional<std::string>(v) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [var, value] : saved_) {
            if (value)
                setenv(var, value->c_str(), 1);
            else
                unsetenv(var);
        }
        TestDir::TearDown();
    }
    // Takes the text with its line endings spelled out, because CR LF against LF is part of what
    // the tests compare.
    void Write(const std::string& text) { WriteBytes(path("WIN.INI"), Bytes(text)); }
    std::string Text() {
        auto bytes = ReadBytes(path("WIN.INI"));
        return {bytes.begin(), bytes.end()};
    }
    static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
    // The default "<def>" stands in no test file, so a result of "<def>" means "not found" and ""
    // means "found, but empty". Values must stay below 256 characters to arrive whole.
    static std::string Get(const char* section, const char* key, const char* def = "<def>") {
        char buf[256];
        int n = GetProfileString(section, key, def, buf, sizeof buf);
        // Checked on every call that goes through here: the returned count is the length of the
        // text, without the terminating NUL.
        EXPECT_EQ(static_cast<size_t>(n), std::string(buf).size());
        return buf;
    }

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Nearly every line holds a trap: mixed case, blanks and a tab around '=', an empty line ending a
// section, a line without '=', one without a key, a commented-out key and an empty value. The
// write cases below spell out the whole file after a change, so an edit here must be repeated in
// each of them that starts from kSample.
const char* const kSample = "; Pixora settings\r\n"
                            "[scanr]\r\n"
                            "sdv = scanr.sdv\r\n"
                            "SBaud=3\r\n"
                            "  sport\t=  1  \r\n"
                            "\r\n"
                            "[Ports]\r\n"
                            "COM1=/dev/ttyUSB0\r\n"
                            "not a setting\r\n"
                            "=orphan\r\n"
                            ";sdv=commented\r\n"
                            "[empty]\r\n"
                            "key=\r\n";

// ---- Reading ----------------------------------------------------------------

struct GetCase {
    // Becomes the end of the test's name, so it must be unique within the suite and made of
    // letters, digits and underscores, as GoogleTest demands.
    const char* label;
    const char* section;
    const char* key;
    const char* expect;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// GetCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const GetCase& c, std::ostream* os) {
    *os << c.label;
}

class ProfileGetCases : public ProfileTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(ProfileGetCases, FindsTheValue) {
    Write(kSample);
    const GetCase& c = GetParam();
    EXPECT_EQ(Get(c.section, c.key), c.expect);
}

// The "<def>" cases ask for names that do occur somewhere in the file: "sdv" is in [scanr] and,
// commented out, in [Ports], but a lookup in "ports" must find neither. "EmptyValueIsAValue" pins
// the opposite: "key=" gives "" and not the default.
INSTANTIATE_TEST_SUITE_P(
    Profile, ProfileGetCases,
    ::testing::Values(GetCase{"Trimmed", "scanr", "sdv", "scanr.sdv"},
                      GetCase{"SectionAndKeyInAnyCase", "SCANR", "SDV", "scanr.sdv"},
                      GetCase{"KeyInOtherCaseInFile", "scanr", "sbaud", "3"},
                      GetCase{"TabsAndBlanksTrimmed", "Scanr", "Sport", "1"},
                      GetCase{"SlashesKept", "ports", "com1", "/dev/ttyUSB0"},
                      GetCase{"EmptyValueIsAValue", "empty", "key", ""},
                      GetCase{"MissingKey", "scanr", "baud", "<def>"},
                      GetCase{"KeyOfAnotherSection", "ports", "sdv", "<def>"},
                      GetCase{"MissingSection", "display", "adapter", "<def>"},
                      GetCase{"LineWithoutEquals", "ports", "not a setting", "<def>"},
                      GetCase{"CommentIsNoKey", "ports", ";sdv", "<def>"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProfileTest, StringBuffersAreHandledSafely) {
    Write(kSample);
    // Filled with '#' so that a missing terminator would show up in the comparison below.
    char buf[4] = {'#', '#', '#', '#'};
    // The size counts the NUL: with 4 bytes "scanr.sdv" is cut to "sca" and the result is 3, the
    // number of characters stored, not the full length of 9.
    EXPECT_EQ(GetProfileString("scanr", "sdv", "", buf, 4), 3);
    EXPECT_EQ(std::string(buf), "sca");
    // One byte has room for the NUL alone, so the text is empty and the count is 0.
    EXPECT_EQ(GetProfileString("scanr", "sdv", "", buf, 1), 0);
    EXPECT_EQ(buf[0], '\0');
    // With a size of 0, or a null buffer whatever size is claimed, there is nowhere to put even
    // the NUL; the call must still return 0.
    EXPECT_EQ(GetProfileString("scanr", "sdv", "", buf, 0), 0);
    EXPECT_EQ(GetProfileString("scanr", "sdv", "", nullptr, 10), 0);
    // A null default counts as an empty text. The next call shows that a default is cut to the
    // buffer just as a value from the file is.
    EXPECT_EQ(GetProfileString("scanr", "missing", nullptr, buf, 4), 0);
    EXPECT_EQ(GetProfileString("scanr", "missing", "fscanr.sdv", buf, 4), 3);
    EXPECT_EQ(std::string(buf), "fsc");
}

TEST_F(ProfileTest, MissingFileIsAnEmptyProfile) {
    EXPECT_EQ(Get("scanr", "sdv", "fscanr.sdv"), "fscanr.sdv");
    EXPECT_EQ(GetProfileInt("scanr", "port", 256), 256u);
    // Neither read may create the file as a side effect.
    EXPECT_FALSE(fs::exists(path("WIN.INI")));
}

// Pins the number format: an optional sign, then decimal digits up to the first other character, 0
// when there are none, and clamping to the range of int. "0x10" therefore gives 0, since reading
// stops at the 'x'. The result is a UINT, so -7 arrives as 4294967289 where UINT has 32 bits.
TEST_F(ProfileTest, IntegerValues) {
    struct Case {
        const char* value;
        UINT expect;
    };
    const Case cases[] = {
        {"42", 42},
        {"-7", static_cast<UINT>(-7)},
        {"+5", 5},
        {"12abc", 12},
        {"1 2", 1},
        {"abc", 0},
        {"-", 0},
        {"0x10", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999999", INT_MAX},
        {"-2147483648", static_cast<UINT>(INT_MIN)},
        {"-99999999999999999999999999", static_cast<UINT>(INT_MIN)},
    };
    std::string text = "[n]\n";
    // Each value gets a key of its own, k0 to k12, so that one file serves all the cases.
    for (size_t i = 0; i < std::size(cases); ++i)
        text += "k" + std::to_string(i) + "=" + cases[i].value + "\n";
    text += "empty=\n";
    Write(text);
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string key = "k" + std::to_string(i);
        // No case expects 99, so a value that wrongly fell back to the default would be noticed.
        EXPECT_EQ(GetProfileInt("n", key.c_str(), 99), cases[i].expect) << cases[i].value;
    }
    // An empty value is present and reads as 0; only a missing key brings the default, which is
    // converted to UINT in the same way as a negative value.
    EXPECT_EQ(GetProfileInt("n", "empty", 99), 0u);
    EXPECT_EQ(GetProfileInt("n", "missing", -3), static_cast<UINT>(-3));
}

TEST_F(ProfileTest, ReadFreshOnEveryCall) {
    Write("[scanr]\nsport=0\n");
    EXPECT_EQ(GetProfileInt("scanr", "sport", 9), 0u);
    // This write goes round the profile functions and leaves a file of the same length moments
    // later, so a cache, even one that checks the size or a coarse file time, would still answer
    // 0.
    Write("[scanr]\nsport=1\n");
    EXPECT_EQ(GetProfileInt("scanr", "sport", 9), 1u);
}

// A line too long to be read is treated as having no key, yet a write to the key right after it
// must carry all its 5000 and more characters over unchanged.
TEST_F(ProfileTest, OverlongLineIsIgnoredAndKept) {
    const std::string big = "big=" + std::string(5000, 'x');
    // The overlong section line must still close [a]. If it were skipped like the "big" line,
    // "after" would count as a key of [a] and Get would return "2".
    const std::string longsection = "[" + std::string(5000, 's') + "]";
    Write("[a]\n" + big + "\nk=1\n" + longsection + "\nafter=2\n");
    EXPECT_EQ(Get("a", "big"), "<def>");
    EXPECT_EQ(Get("a", "k"), "1");
    EXPECT_EQ(Get("a", "after"), "<def>") << "an unreadable section line still ends [a]";
    ASSERT_TRUE(WriteProfileString("a", "k", "2"));
    EXPECT_EQ(Text(), "[a]\n" + big + "\nk=2\n" + longsection + "\nafter=2\n");
}

// ---- Writing ----------------------------------------------------------------

struct WriteCase {
    const char* label;
    const char* before; // null: no file
    const char* section;
    const char* key;
    // Null asks for the key to be removed.
    const char* value;
    // The whole file expected afterwards, so a change to any other line fails the case too.
    const char* after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.label;
}

class ProfileWriteCases : public ProfileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWriteCases, KeepsTheRestOfTheFile) {
    const WriteCase& c = GetParam();
    // With a null "before" nothing is written here, and the call under test has to create the file
    // itself.
    if (c.before != nullptr)
        Write(c.before);
    EXPECT_TRUE(WriteProfileString(c.section, c.key, c.value));
    EXPECT_EQ(Text(), c.after);
}

// Replacing keeps everything before the value and drops the blanks after it: "  sport\t=  1  "
// becomes "  sport\t=  0". A new key goes after the last line of its section that is not blank,
// before the empty lines. A new section goes to the end behind one empty line, which is not
// doubled if already there; an unfinished last line is ended first. Added lines use the file's own
// endings, and LF in a new file. Removing takes every copy, in repeated sections too, so [a] and
// [A] both lose "k".
INSTANTIATE_TEST_SUITE_P(
    Profile, ProfileWriteCases,
    ::testing::Values(
        WriteCase{"ReplaceInPlaceKeepingSpelling", kSample, "SCANR", "sbaud", "2",
                  "; Pixora settings\r\n[scanr]\r\nsdv = scanr.sdv\r\nSBaud=2\r\n"
                  "  sport\t=  1  \r\n\r\n[Ports]\r\nCOM1=/dev/ttyUSB0\r\nnot a setting\r\n"
                  "=orphan\r\n;sdv=commented\r\n[empty]\r\nkey=\r\n"},
        WriteCase{"ReplaceKeepsLayoutBeforeValue", kSample, "scanr", "sport", "0",
                  "; Pixora settings\r\n[scanr]\r\nsdv = scanr.sdv\r\nSBaud=3\r\n"
                  "  sport\t=  0\r\n\r\n[Ports]\r\nCOM1=/dev/ttyUSB0\r\nnot a setting\r\n"
                  "=orphan\r\n;sdv=commented\r\n[empty]\r\nkey=\r\n"},
        WriteCase{"AddKeyAtEndOfSection", kSample, "Scanr", "baud", "1",
                  "; Pixora settings\r\n[scanr]\r\nsdv = scanr.sdv\r\nSBaud=3\r\n"
                  "  sport\t=  1  \r\nbaud=1\r\n\r\n[Ports]\r\nCOM1=/dev/ttyUSB0\r\n"
                  "not a setting\r\n=orphan\r\n;sdv=commented\r\n[empty]\r\nkey=\r\n"},
        WriteCase{"AddKeyToEmptySection", "[a]\n\n[b]\nx=1\n", "A", "k", "v",
                  "[a]\nk=v\n\n[b]\nx=1\n"},
        WriteCase{"AddSectionAtEnd", "[a]\nx=1", "display", "adapter", "ega16",
                  "[a]\nx=1\n\n[display]\nadapter=ega16\n"},
        WriteCase{"AddSectionWithFileLineEndings", "[a]\r\nx=1\r\n\r\n", "b", "k", "v",
                  "[a]\r\nx=1\r\n\r\n[b]\r\nk=v\r\n"},
        WriteCase{"NewFile", nullptr, "scanr", "sdv", "scanr.sdv", "[scanr]\nsdv=scanr.sdv\n"},
        WriteCase{"ValueTrimmed", "[a]\n", "a", " k ", "  v  ", "[a]\nk=v\n"},
        WriteCase{"RemoveKey", kSample, "ports", "COM1", nullptr,
                  "; Pixora settings\r\n[scanr]\r\nsdv = scanr.sdv\r\nSBaud=3\r\n"
                  "  sport\t=  1  \r\n\r\n[Ports]\r\nnot a setting\r\n"
                  "=orphan\r\n;sdv=commented\r\n[empty]\r\nkey=\r\n"},
        WriteCase{"RemoveEveryCopyOfKey", "[a]\nk=1\nk=2\n[b]\nk=3\n[A]\nK=4\n", "a", "k", nullptr,
                  "[a]\n[b]\nk=3\n[A]\n"},
        WriteCase{"RemoveMissingKeyChangesNothing", "[a]\nx=1", "a", "k", nullptr, "[a]\nx=1"},
        WriteCase{"KeyOfDuplicateSectionReplacedWhereItIs", "[a]\nx=1\n[a]\nk=1\n", "a", "k", "2",
                  "[a]\nx=1\n[a]\nk=2\n"},
        WriteCase{"CarriageReturnEndingTheFileGetsItsLineFeed", "[a]\r\nx=1\r", "b", "k", "v",
                  "[a]\r\nx=1\r\n\r\n[b]\r\nk=v\r\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProfileTest, WrittenValueReadsBack) {
    Write(kSample);
    ASSERT_TRUE(WriteProfileString("scanr", "sbaud", "4"));
    // The file already says "1", with blanks around it. Writing the same value must succeed as
    // well.
    ASSERT_TRUE(WriteProfileString("scanr", "sport", "1"));
    EXPECT_EQ(GetProfileInt("scanr", "sbaud", 0), 4u);
    EXPECT_EQ(GetProfileInt("scanr", "sport", 0), 1u);
    // After the removal the default 7 has to come back, not the 4 written above.
    ASSERT_TRUE(WriteProfileString("scanr", "sbaud", nullptr));
    EXPECT_EQ(GetProfileInt("scanr", "sbaud", 7), 7u);
}

// A CR at the very end of the file ends its last line; the value before it
// reads the same before and after a write elsewhere in the file. (The file
// is the input with which fuzz_win_ini found the value changing, but for a
// control byte that would make the whole file unreadable.)
TEST_F(ProfileTest, CarriageReturnEndingTheFileIsNoPartOfTheValue) {
    // Two steps up from this source file, then into data/fuzz. The path comes from __FILE__, so
    // the test needs the source tree at run time, in the place it was compiled from.
    const fs::path found = fs::path(__FILE__).parent_path().parent_path() / "data" / "fuzz" /
                           "win_ini_cr_ends_file.ini";
    WriteBytes(path("WIN.INI"), ReadBytes(found.string()));
    // Read before the write, with the CR still the last byte: it must not show up at the end of
    // the value.
    EXPECT_EQ(Get("display", "adapter"), "8518514");
    // Writing to another section makes the file grow past the CR. The value above it must read the
    // same once the CR is no longer the last byte.
    ASSERT_TRUE(WriteProfileString("scanr", "sdv", "scanr.sdv"));
    EXPECT_EQ(Get("display", "adapter"), "8518514");
    EXPECT_EQ(Get("scanr", "sdv"), "scanr.sdv");
}

// Each refused text would be read back as something else: a line break in the value starts a new
// section, '=' in a key moves the split between key and value, ']' closes the section name early,
// a leading ';' makes a comment and "[k]" a section line. A blank key and a null section or key
// name nothing to write to.
TEST_F(ProfileTest, TextsThatWouldBreakTheFileAreRefused) {
    Write(kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    for (const Case& c :
         {Case{"scanr", "sdv", "a\r\n[evil]\r\nx=1"}, Case{"scanr", "a=b", "1"},
          Case{"scan]r", "k", "1"}, Case{"scanr", "k\n", "1"}, Case{"scanr", "  ", "1"},
          Case{"scanr", ";k", "1"}, Case{"scanr", "[k]", "1"}, Case{nullptr, "k", "1"},
          Case{"scanr", nullptr, "1"}})
        EXPECT_FALSE(WriteProfileString(c.section, c.key, c.value)) << (c.key ? c.key : "null");
    // A refusal comes before anything is written, so the file is still the same to the byte.
    EXPECT_EQ(Text(), kSample);
}

// ---- The replacement and the location -----------------------------------

TEST_F(ProfileTest, ReplacementLeavesNoTemporaryFile) {
    Write(kSample);
    // A mode that a newly created file would seldom get by itself. If the replacement did not copy
    // the old file's mode, the last check would see the difference.
    fs::permissions(path("WIN.INI"), fs::perms(0640));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(WriteProfileString("scanr", "sport", std::to_string(i).c_str()));
    // The whole directory is listed, so a leftover is found whatever name the temporary file had.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"WIN.INI"});
    EXPECT_EQ(fs::status(path("WIN.INI")).permissions(), fs::perms(0640)) << "mode kept";
}

// Renaming a new file over the link itself would turn WIN.INI into a plain file and leave the
// linked one with the old value. The replacement has to happen where the link points.
TEST_F(ProfileTest, LinkedProfileStaysALink) {
    fs::create_directory(dir() / "dotfiles");
    WriteBytes(path("dotfiles/win.ini"), Bytes("[a]\nk=1\n"));
    fs::create_symlink(dir() / "dotfiles" / "win.ini", dir() / "WIN.INI");
    ASSERT_TRUE(WriteProfileString("a", "k", "2"));
    EXPECT_TRUE(fs::is_symlink(dir() / "WIN.INI"));
    EXPECT_EQ(ReadBytes(path("dotfiles/win.ini")), Bytes("[a]\nk=2\n"));
}

TEST_F(ProfileTest, FailedWriteReturnsFalse) {
    WriteBytes(path("plain"), Bytes("x"));
    // "plain" is a regular file, so neither a folder nor a file can be made below it. The write
    // reports this by its result, and reading falls back to the default.
    setenv("PIXORA_WININI", path("plain/WIN.INI").c_str(), 1);
    EXPECT_FALSE(WriteProfileString("a", "k", "1"));
    EXPECT_EQ(Get("a", "k"), "<def>");

    // A profile that cannot be read is never written over.
    fs::create_directory(dir() / "isdir");
    setenv("PIXORA_WININI", path("isdir").c_str(), 1);
    EXPECT_FALSE(WriteProfileString("a", "k", "1"));
    EXPECT_TRUE(fs::is_directory(dir() / "isdir"));
}

// ---- A profile that cannot be read ------------------------------------------

// Drops the capabilities that let root read and write any file, so that
// the file's permission bits hold in this process as they do for a user.
bool DropFileOverride() {
    __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the interface passes 64 capability bits as two 32-bit halves, so the kernel
    // fills two elements; a single one would be overrun.
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &hdr, data) != 0)
        return false;
    // Both capabilities have numbers below 32, so their bits lie in the first half: 1 and 2 give
    // the masks 2 and 4. Only the effective set is reduced, which needs no privilege, so this
    // works for an ordinary user too.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[0].effective &= ~(1u << cap);
    return syscall(SYS_capset, &hdr, data) == 0;
}

struct UnreadableCase {
    const char* label;
    // A plain function pointer, so the lambdas in the table below must not capture anything.
    void (*make)(const std::string& path); // makes WIN.INI at path
    const char* why;                       // in the message
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.label;
}

class ProfileUnreadableCases : public ProfileTest,
                               public ::testing::WithParamInterface<UnreadableCase> {};

// Whatever the reason, the program goes on with its defaults, says once
// which file it could not read, and never writes over it. Each case runs in
// a child process of its own, whose stderr is kept.
TEST_P(ProfileUnreadableCases, DefaultsOneMessageAndTheFileKept) {
    const UnreadableCase& c = GetParam();
    const std::string ini = path("WIN.INI");
    c.make(ini);
    const std::vector<uint8_t> before =
        fs::is_regular_file(ini) ? ReadBytes(ini) : std::vector<uint8_t>{};
    setenv("PIXORA_WININI", ini.c_str(), 1);

    // Lies in the test directory, which is why the listing at the end expects it beside WIN.INI.
    const std::string err = path("stderr.txt");
    // The child gets its own stderr and drops its capabilities without changing the test process.
    // A failed EXPECT in the child would be lost to the parent, so the child reports through its
    // exit status alone.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Status 10 means that the preparation failed. The checks below add up to 7 at most (1 + 2
        // + 4), so the two cannot be confused. _exit skips exit handlers and the flushing of
        // output buffers inherited from the parent, which would otherwise print twice.
        if (fd < 0 || dup2(fd, 2) < 0 || !DropFileOverride())
            _exit(10);
        int bad = 0;
        // Three rounds of three calls. All nine meet the same unreadable file, yet only one
        // message may come out of them.
        for (int i = 0; i < 3; ++i) {
            char buf[32];
            GetProfileString("scanr", "sdv", "fscanr.sdv", buf, sizeof buf);
            // The bits are collected over all the rounds, so a status of 5 means that a string was
            // wrong and a write went through.
            bad |= std::string(buf) != "fscanr.sdv" ? 1 : 0;
            bad |= GetProfileInt("scanr", "port", 256) != 256u ? 2 : 0;
            bad |= WriteProfileString("scanr", "port", "0") ? 4 : 0;
        }
        _exit(bad);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status; this tells a crash from a wrong result.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a string not the default, 2: a number not the "
                                         "default, 4: a write that did not fail";

    const auto bytes = ReadBytes(err);
    const std::string message(bytes.begin(), bytes.end());
    // One line break proves both that the message was given once and that it is a single line.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find("WIN.INI " + ini + " cannot be read (" + c.why + ")"), std::string::npos)
        << message;

    // Gives the owner access again, so that the contents can be compared even after the case that
    // took all permissions away.
    fs::permissions(ini, fs::perms::owner_all, fs::perm_options::add);
    if (fs::is_regular_file(ini))
        EXPECT_EQ(ReadBytes(ini), before) << "the file was written over";
    else
        EXPECT_TRUE(fs::is_directory(ini));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir()))
        names.push_back(e.path().filename().string());
    // The order of a directory listing is not specified. Sorted by byte value, the capital 'W'
    // comes before the small 's'.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"WIN.INI", "stderr.txt"})) << "a file was left";
}

// The stream is a temporary that is flushed and closed at the end of the statement, so the file is
// complete when the caller changes its permissions. The length comes from the string, so NUL bytes
// are written too.
void PutBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Profile, ProfileUnreadableCases,
    ::testing::Values(UnreadableCase{"NoPermission",
                                     [](const std::string& p) {
                                         PutBytes(p, "[scanr]\nport=1\n");
                                         // Has to come after the contents are written; without
                                         // permissions the file could not be opened for that.
                                         fs::permissions(p, fs::perms::none);
                                     },
                                     "Permission denied"},
                      UnreadableCase{"Directory",
                                     [](const std::string& p) { fs::create_directory(p); },
                                     "a directory"},
                      UnreadableCase{"BinaryGarbage",
                                     [](const std::string& p) {
                                         std::string garbage;
                                         // 151 is odd, so 256 steps pass through every byte value
                                         // once, and 512 bytes hold each of them twice, NUL and
                                         // other control bytes included. The first ones are 7, 158
                                         // and 53 (309 - 256).
                                         for (int i = 0; i < 512; ++i)
                                             garbage.push_back(static_cast<char>(i * 151 + 7));
                                         PutBytes(p, garbage);
                                     },
                                     "not a text file"},
                      UnreadableCase{"Utf16Text",
                                     [](const std::string& p) {
                                         // The length is given because the literal contains NULs;
                                         // without it the string would end after three bytes. The
                                         // 12 bytes are a little-endian byte order mark and "[s]"
                                         // with CR LF in UTF-16.
                                         PutBytes(p, std::string("\xFF\xFE[\0s\0]\0\r\0\n\0", 12));
                                     },
                                     "not a text file"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProfileTest, FirstWriteMakesTheFileAndItsFolder) {
    // Two folder levels are missing here, so the first write has to make both "config" and
    // "config/pixora".
    const std::string ini = path("config/pixora/WIN.INI");
    setenv("PIXORA_WININI", ini.c_str(), 1);
    EXPECT_EQ(Get("scanr", "sdv", "fscanr.sdv"), "fscanr.sdv");
    EXPECT_FALSE(fs::exists(dir() / "config")) << "reading makes nothing";
    ASSERT_TRUE(WriteProfileString("scanr", "port", "0"));
    EXPECT_EQ(ReadBytes(ini), Bytes("[scanr]\nport=0\n"));
}

// The order of precedence: PIXORA_WININI names the file itself, then comes pixora/WIN.INI under
// XDG_CONFIG_HOME, then .config/pixora/WIN.INI under HOME. A relative XDG_CONFIG_HOME is passed
// over as if it were unset.
TEST_F(ProfileTest, LocationFromTheEnvironment) {
    struct Case {
        const char* label;
        const char* winini; // relative to the test directory; null: unset
        const char* xdg;
        const char* home;
        const char* expect;
    };
    for (const Case& c : {
             Case{"Explicit", "cfg/deep/my.ini", "xdg", "home", "cfg/deep/my.ini"},
             Case{"Xdg", nullptr, "xdg", "home", "xdg/pixora/WIN.INI"},
             Case{"Home", nullptr, nullptr, "home", "home/.config/pixora/WIN.INI"},
             Case{"RelativeXdgIgnored", nullptr, "relative", "home2",
                  "home2/.config/pixora/WIN.INI"},
         }) {
        // All three variables are set or unset for each case, so nothing carries over from the one
        // before. setenv copies its text, so the temporary string from path() only has to last for
        // the call.
        auto set = [&](const char* var, const char* value, bool absolute) {
            if (value == nullptr)
                unsetenv(var);
            else
                setenv(var, absolute ? path(value).c_str() : value, 1);
        };
        set("PIXORA_WININI", c.winini, true);
        set("XDG_CONFIG_HOME", c.xdg, std::string(c.label) != "RelativeXdgIgnored");
        set("HOME", c.home, true);
        // The label is the value written, and each case expects a path of its own ("home2" in the
        // last one), so a file left by an earlier case cannot satisfy the check.
        EXPECT_TRUE(WriteProfileString("scanr", "sdv", c.label)) << c.label;
        EXPECT_EQ(ReadBytes(path(c.expect)), Bytes(std::string("[scanr]\nsdv=") + c.label + "\n"))
            << c.label;
        // Reading must pick the same file as writing did.
        EXPECT_EQ(Get("scanr", "sdv"), c.label);
    }
}

} // namespace
