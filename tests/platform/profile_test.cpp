// WIN.INI: reading strings and numbers, writes that keep the rest of the
// file byte for byte, the atomic replacement, and where the file lives.
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "pixplat/kernel.h"
#include "testdir.h"

namespace fs = std::filesystem;

namespace {

class ProfileTest : public TestDir {
  protected:
    void SetUp() override {
        TestDir::SetUp();
        for (const char* var : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* v = std::getenv(var);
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
    void Write(const std::string& text) { WriteBytes(path("WIN.INI"), Bytes(text)); }
    std::string Text() {
        auto bytes = ReadBytes(path("WIN.INI"));
        return {bytes.begin(), bytes.end()};
    }
    static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
    static std::string Get(const char* section, const char* key, const char* def = "<def>") {
        char buf[256];
        int n = GetProfileString(section, key, def, buf, sizeof buf);
        EXPECT_EQ(static_cast<size_t>(n), std::string(buf).size());
        return buf;
    }

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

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
    const char* label;
    const char* section;
    const char* key;
    const char* expect;
};

void PrintTo(const GetCase& c, std::ostream* os) {
    *os << c.label;
}

class ProfileGetCases : public ProfileTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(ProfileGetCases, FindsTheValue) {
    Write(kSample);
    const GetCase& c = GetParam();
    EXPECT_EQ(Get(c.section, c.key), c.expect);
}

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
    char buf[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(GetProfileString("scanr", "sdv", "", buf, 4), 3);
    EXPECT_EQ(std::string(buf), "sca");
    EXPECT_EQ(GetProfileString("scanr", "sdv", "", buf, 1), 0);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(GetProfileString("scanr", "sdv", "", buf, 0), 0);
    EXPECT_EQ(GetProfileString("scanr", "sdv", "", nullptr, 10), 0);
    EXPECT_EQ(GetProfileString("scanr", "missing", nullptr, buf, 4), 0);
    EXPECT_EQ(GetProfileString("scanr", "missing", "fscanr.sdv", buf, 4), 3);
    EXPECT_EQ(std::string(buf), "fsc");
}

TEST_F(ProfileTest, MissingFileIsAnEmptyProfile) {
    EXPECT_EQ(Get("scanr", "sdv", "fscanr.sdv"), "fscanr.sdv");
    EXPECT_EQ(GetProfileInt("scanr", "port", 256), 256u);
    EXPECT_FALSE(fs::exists(path("WIN.INI")));
}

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
    for (size_t i = 0; i < std::size(cases); ++i)
        text += "k" + std::to_string(i) + "=" + cases[i].value + "\n";
    text += "empty=\n";
    Write(text);
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string key = "k" + std::to_string(i);
        EXPECT_EQ(GetProfileInt("n", key.c_str(), 99), cases[i].expect) << cases[i].value;
    }
    EXPECT_EQ(GetProfileInt("n", "empty", 99), 0u);
    EXPECT_EQ(GetProfileInt("n", "missing", -3), static_cast<UINT>(-3));
}

TEST_F(ProfileTest, ReadFreshOnEveryCall) {
    Write("[scanr]\nsport=0\n");
    EXPECT_EQ(GetProfileInt("scanr", "sport", 9), 0u);
    Write("[scanr]\nsport=1\n");
    EXPECT_EQ(GetProfileInt("scanr", "sport", 9), 1u);
}

TEST_F(ProfileTest, OverlongLineIsIgnoredAndKept) {
    const std::string big = "big=" + std::string(5000, 'x');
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
    const char* value;
    const char* after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.label;
}

class ProfileWriteCases : public ProfileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWriteCases, KeepsTheRestOfTheFile) {
    const WriteCase& c = GetParam();
    if (c.before != nullptr)
        Write(c.before);
    EXPECT_TRUE(WriteProfileString(c.section, c.key, c.value));
    EXPECT_EQ(Text(), c.after);
}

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
    ASSERT_TRUE(WriteProfileString("scanr", "sport", "1"));
    EXPECT_EQ(GetProfileInt("scanr", "sbaud", 0), 4u);
    EXPECT_EQ(GetProfileInt("scanr", "sport", 0), 1u);
    ASSERT_TRUE(WriteProfileString("scanr", "sbaud", nullptr));
    EXPECT_EQ(GetProfileInt("scanr", "sbaud", 7), 7u);
}

// A CR at the very end of the file ends its last line; the value before it
// reads the same before and after a write elsewhere in the file. (The file
// is the input with which fuzz_win_ini found the value changing.)
TEST_F(ProfileTest, CarriageReturnEndingTheFileIsNoPartOfTheValue) {
    const fs::path found = fs::path(__FILE__).parent_path().parent_path() / "data" / "fuzz" /
                           "win_ini_cr_ends_file.ini";
    WriteBytes(path("WIN.INI"), ReadBytes(found.string()));
    EXPECT_EQ(Get("display", "adapter"), "8518514");
    ASSERT_TRUE(WriteProfileString("scanr", "sdv", "scanr.sdv"));
    EXPECT_EQ(Get("display", "adapter"), "8518514");
    EXPECT_EQ(Get("scanr", "sdv"), "scanr.sdv");
}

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
    EXPECT_EQ(Text(), kSample);
}

// ---- The replacement and the location -----------------------------------

TEST_F(ProfileTest, ReplacementLeavesNoTemporaryFile) {
    Write(kSample);
    fs::permissions(path("WIN.INI"), fs::perms(0640));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(WriteProfileString("scanr", "sport", std::to_string(i).c_str()));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"WIN.INI"});
    EXPECT_EQ(fs::status(path("WIN.INI")).permissions(), fs::perms(0640)) << "mode kept";
}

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
    setenv("PIXORA_WININI", path("plain/WIN.INI").c_str(), 1);
    EXPECT_FALSE(WriteProfileString("a", "k", "1"));
    EXPECT_EQ(Get("a", "k"), "<def>");

    // A profile that cannot be read is never written over.
    fs::create_directory(dir() / "isdir");
    setenv("PIXORA_WININI", path("isdir").c_str(), 1);
    EXPECT_FALSE(WriteProfileString("a", "k", "1"));
    EXPECT_TRUE(fs::is_directory(dir() / "isdir"));
}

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
        auto set = [&](const char* var, const char* value, bool absolute) {
            if (value == nullptr)
                unsetenv(var);
            else
                setenv(var, absolute ? path(value).c_str() : value, 1);
        };
        set("PIXORA_WININI", c.winini, true);
        set("XDG_CONFIG_HOME", c.xdg, std::string(c.label) != "RelativeXdgIgnored");
        set("HOME", c.home, true);
        EXPECT_TRUE(WriteProfileString("scanr", "sdv", c.label)) << c.label;
        EXPECT_EQ(ReadBytes(path(c.expect)), Bytes(std::string("[scanr]\nsdv=") + c.label + "\n"))
            << c.label;
        EXPECT_EQ(Get("scanr", "sdv"), c.label);
    }
}

} // namespace
