// Loading modules: where a library file is found, what a file that is not a
// module gives, counting, and the exports, strings and resources of each
// module.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "pixplat/kernel.h"
#include "testdir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kModuleDir = PIXTEST_MODULE_DIR;

// The length comes from LoadString's return value rather than from the terminator, so a comparison
// with the result checks the reported count as well as the text. A missing id counts 0 and gives
// an empty string; text beyond 63 characters would be cut.
std::string LoadedString(HINSTANCE module, UINT id) {
    char buf[64];
    int n = LoadString(module, id, buf, sizeof buf);
    return std::string(buf, static_cast<size_t>(n));
}

class ModuleTest : public TestDir {
  protected:
    void TearDown() override {
        // The environment belongs to the whole process, so a search path left set would reach the
        // next test.
        unsetenv("PIXORA_LIBPATH");
        TestDir::TearDown();
    }
    // Copies a fixture module (by its build name) to a host path under the
    // test directory.
    void Place(const std::string& fixture, const std::string& where) {
        fs::path to = dir() / where;
        // The target may lie in a directory no one has made yet, such as sub/ in "sub/probe.sdv".
        fs::create_directories(to.parent_path());
        fs::copy_file(kModuleDir / (fixture + ".sdv"), to, fs::copy_options::overwrite_existing);
    }
};

// ---- Where a library is found -------------------------------------------

struct SearchCase {
    const char* label;
    const char* name;                         // passed to LoadLibrary
    // The fixture name "text" is special: it writes a short plain text file instead of copying a
    // module.
    std::map<std::string, std::string> files; // test-directory path -> fixture
    const char* expect;                       // string 1 of the module found, or null
    // Compared only when expect is null; rows that find a module carry an unused 0.
    int error;                                // the value below 32 when none is found
};

// Names the case in test output.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.label;
}

class ModuleSearch : public ModuleTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ModuleSearch, FindsTheRightFile) {
    const SearchCase& c = GetParam();
    fs::create_directories(dir() / "empty");
    fs::create_directories(dir() / "lib");
    // The path reads "<dir>/empty::<dir>/lib", so the search must pass a directory without a match
    // and then an empty entry before it reaches lib. Were the empty entry taken as the current
    // directory, CurrentDirIsNotSearched would load pixmoda from probe.sdv there instead of
    // pixmodb from lib.
    setenv("PIXORA_LIBPATH", (path("empty") + "::" + path("lib")).c_str(), 1);
    for (const auto& [where, fixture] : c.files) {
        if (fixture == "text")
            WriteBytes(path(where), {'n', 'o', 't', ' ', 'E', 'L', 'F', '\n'});
        else
            Place(fixture, where);
    }

    HINSTANCE h = LoadLibrary(c.name);
    if (c.expect == nullptr) {
        // LoadLibrary returns either a handle or an error code through the same value; anything
        // below 32 is an error.
        EXPECT_EQ(h, c.error);
        return;
    }
    ASSERT_GE(h, 32);
    // String 1 tells which fixture was really loaded, since files are placed under names that
    // differ from their fixture's.
    EXPECT_EQ(LoadedString(h, 1), c.expect);
    FreeLibrary(h);
}

// Several rows put a decoy beside the right answer. LibPathBeforeBuildDriverDir stores pixmodb
// under the name pixmoda.sdv, so the string shows which directory won.
// DirectoryNameIsNotSearchedElsewhere creates sub without the wanted file, though the bare name
// would be found in the last search place. Code 2 means no file was found, 11 that a file was
// found but is not a module. Labels become test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Module, ModuleSearch,
    ::testing::Values(
        SearchCase{"CurrentDirIsNotSearched",
                   "PROBE.SDV",
                   {{"probe.sdv", "pixmoda"}, {"lib/probe.sdv", "pixmodb"}},
                   "PIXMODB string",
                   0},
        SearchCase{"OnlyInTheCurrentDir", "other.sdv", {{"other.sdv", "pixmoda"}}, nullptr, 2},
        SearchCase{"DosPathWithDirectory",
                   "Sub\\Probe.sdv",
                   {{"sub/probe.sdv", "pixmodb"}, {"probe.sdv", "pixmoda"}},
                   "PIXMODB string",
                   0},
        SearchCase{"LibPathWithoutRegardToCase",
                   "probe.sdv",
                   {{"lib/Probe.SDV", "pixmodb"}},
                   "PIXMODB string",
                   0},
        SearchCase{"LibPathBeforeBuildDriverDir",
                   "pixmoda.sdv",
                   {{"lib/pixmoda.sdv", "pixmodb"}},
                   "PIXMODB string",
                   0},
        SearchCase{"BuildDriverDirLast", "PIXMODA.SDV", {}, "PIXMODA string", 0},
        SearchCase{"MissingFile", "nothere.sdv", {}, nullptr, 2},
        SearchCase{"DirectoryNameIsNotSearchedElsewhere",
                   "sub\\pixmoda.sdv",
                   {{"sub/other.sdv", "pixmoda"}},
                   nullptr,
                   2},
        SearchCase{"TextFileIsNotAModule", "junk.sdv", {{"lib/junk.sdv", "text"}}, nullptr, 11},
        SearchCase{"SharedObjectWithoutRecord", "pixnoinf.sdv", {}, nullptr, 11}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Counting -------------------------------------------------------------

TEST_F(ModuleTest, SameFileIsCountedAndUnloadedAtZero) {
    setenv("PIXORA_LIBPATH", dir().c_str(), 1);
    Place("pixmoda", "probe.sdv");
    // A hard link is a second name for the same file, so matching by path alone would load it
    // twice.
    fs::create_hard_link(dir() / "probe.sdv", dir() / "alias.sdv");

    HINSTANCE h = LoadLibrary("probe.sdv");
    ASSERT_GE(h, 32);
    EXPECT_EQ(LoadLibrary("PROBE.SDV"), h);
    EXPECT_EQ(LoadLibrary("alias.sdv"), h) << "the same file under another name";
    // Looking up a handle does not add to the count: three loads are undone by exactly three
    // FreeLibrary calls below.
    EXPECT_EQ(GetModuleHandle("pixmoda"), h);

    FreeLibrary(h);
    FreeLibrary(h);
    EXPECT_NE(GetProcAddress(h, "ModAdd"), nullptr) << "still loaded once";
    EXPECT_EQ(GetModuleHandle("PIXMODA"), h);

    FreeLibrary(h);
    EXPECT_EQ(GetProcAddress(h, "ModAdd"), nullptr);
    EXPECT_EQ(GetModuleHandle("PIXMODA"), 0);
    // A handle whose module is gone yields 0 here, as a missing string does.
    EXPECT_EQ(LoadString(h, 1, nullptr, 0), 0);

    // The new handle is not compared with h; a caller may not rely on getting the same number
    // back.
    HINSTANCE again = LoadLibrary("probe.sdv");
    ASSERT_GE(again, 32);
    EXPECT_EQ(LoadedString(again, 1), "PIXMODA string");
    FreeLibrary(again);
}

// The counterpart of the hard link: equal contents and the same module name, but two files, so
// each has its own handle and count.
TEST_F(ModuleTest, CopiesOfOneModuleAreSeparateModules) {
    setenv("PIXORA_LIBPATH", dir().c_str(), 1);
    Place("pixmoda", "one.sdv");
    Place("pixmoda", "two.sdv");
    HINSTANCE one = LoadLibrary("one.sdv");
    HINSTANCE two = LoadLibrary("two.sdv");
    ASSERT_GE(one, 32);
    ASSERT_GE(two, 32);
    EXPECT_NE(one, two);
    FreeLibrary(one);
    EXPECT_NE(GetProcAddress(two, "ModAdd"), nullptr);
    FreeLibrary(two);
}

// ---- Exports, names, strings and resources ----------------------------

TEST_F(ModuleTest, ExportsAndModuleNamesMatchWithoutRegardToCase) {
    HINSTANCE h = LoadLibrary("pixmoda.sdv");
    ASSERT_GE(h, 32);
    using AddProc = int (*)(int, int);
    for (const char* name : {"ModAdd", "MODADD", "modadd"}) {
        auto add = reinterpret_cast<AddProc>(GetProcAddress(h, name));
        ASSERT_NE(add, nullptr) << name;
        // pixmoda's ModAdd adds 100 to the sum, so 1 + 2 gives 103; pixmodb's adds 200.
        EXPECT_EQ(add(1, 2), 103) << name;
    }
    // A prefix of an exported name must not match.
    EXPECT_EQ(GetProcAddress(h, "ModAd"), nullptr);
    EXPECT_EQ(GetProcAddress(h, nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(0, "ModAdd"), nullptr);

    EXPECT_EQ(GetModuleHandle("PixModA"), h);
    EXPECT_EQ(GetModuleHandle("pixmoda.sdv"), 0) << "a module is known by its name, not its file";
    EXPECT_EQ(GetModuleHandle("PIXMODB"), 0);
    FreeLibrary(h);
}

// Both modules use the same string id, resource name and export name, so a lookup that ignored the
// handle would return the other module's entry.
TEST_F(ModuleTest, TwoModulesKeepTheirOwnResources) {
    HINSTANCE a = LoadLibrary("pixmoda.sdv");
    HINSTANCE b = LoadLibrary("pixmodb.sdv");
    ASSERT_GE(a, 32);
    ASSERT_GE(b, 32);
    EXPECT_EQ(LoadedString(a, 1), "PIXMODA string");
    EXPECT_EQ(LoadedString(b, 1), "PIXMODB string");

    const PixResource* ra = PixFindResource(a, "rule", "RULER1");
    const PixResource* rb = PixFindResource(b, "Rule", "ruler1");
    ASSERT_NE(ra, nullptr);
    ASSERT_NE(rb, nullptr);
    EXPECT_STREQ(static_cast<const char*>(ra->data), "PIXMODA rule");
    EXPECT_STREQ(static_cast<const char*>(rb->data), "PIXMODB rule");
    // The size counts the terminator: 12 characters and a null make 13.
    EXPECT_EQ(ra->size, sizeof "PIXMODA rule");
    EXPECT_NE(PixFindResource(a, "RULE", "#5"), nullptr);
    EXPECT_EQ(PixFindResource(a, "RULE", "#6"), nullptr);
    // The type has to match too; ruler1 exists, but under RULE.
    EXPECT_EQ(PixFindResource(a, "BITMAP", "ruler1"), nullptr);

    auto add_a = reinterpret_cast<int (*)(int, int)>(GetProcAddress(a, "ModAdd"));
    auto add_b = reinterpret_cast<int (*)(int, int)>(GetProcAddress(b, "ModAdd"));
    ASSERT_NE(add_a, nullptr);
    ASSERT_NE(add_b, nullptr);
    EXPECT_EQ(add_a(0, 0), 100);
    EXPECT_EQ(add_b(0, 0), 200);
    FreeLibrary(a);
    FreeLibrary(b);
}

TEST_F(ModuleTest, LoadStringTruncatesAndReportsMissingIds) {
    HINSTANCE h = LoadLibrary("pixmoda.sdv");
    ASSERT_GE(h, 32);
    struct Case {
        UINT id;
        int size;
        int length;
        const char* text;
    };
    // The size includes the terminator: string 2 has 10 characters, so 11 just holds it, 10 leaves
    // 9 and 1 leaves an empty string. Id 3 does not exist and still gives a terminated empty
    // buffer.
    const Case cases[] = {
        {2, 64, 10, "0123456789"},
        {2, 11, 10, "0123456789"},
        {2, 10, 9, "012345678"},
        {2, 5, 4, "0123"},
        {2, 1, 0, ""},
        {3, 64, 0, ""},
    };
    for (const Case& c : cases) {
        char buf[80];
        // The filler makes buf[c.size] a sentinel; sizes must stay below 80 to keep that index
        // inside the buffer.
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(LoadString(h, c.id, buf, c.size), c.length) << c.id << "/" << c.size;
        EXPECT_STREQ(buf, c.text) << c.id << "/" << c.size;
        EXPECT_EQ(buf[c.size], 'x') << "nothing written past the buffer";
    }
    // With size 0 there is no room even for a terminator, so nothing may be written.
    char untouched = 'x';
    EXPECT_EQ(LoadString(h, 2, &untouched, 0), 0);
    EXPECT_EQ(untouched, 'x');
    FreeLibrary(h);
}

TEST(ModuleExecutable, RegisteredProgramHasItsOwnStrings) {
    // Static storage lasts as long as the registration, which no call ends. The outer spaces check
    // that text is returned untrimmed.
    static const PixStringRes strings[] = {{200, " Message text "}};
    static const PixModuleInfo info = {"PIXAPP", nullptr, 0, strings, 1, nullptr, 0};
    HINSTANCE h = PixRegisterExecutable(&info);
    ASSERT_GE(h, 32);
    // Registering the same record again returns the existing handle.
    EXPECT_EQ(PixRegisterExecutable(&info), h);
    EXPECT_EQ(GetModuleHandle(nullptr), h);
    EXPECT_EQ(GetModuleHandle("pixapp"), h);
    EXPECT_EQ(LoadedString(h, 200), " Message text ");

    FreeLibrary(h);
    EXPECT_EQ(LoadedString(h, 200), " Message text ") << "the program is never unloaded";

    // A record without a module name is refused with 0, as is a null record.
    static const PixModuleInfo broken = {nullptr, nullptr, 0, nullptr, 0, nullptr, 0};
    EXPECT_EQ(PixRegisterExecutable(&broken), 0);
    EXPECT_EQ(PixRegisterExecutable(nullptr), 0);
}

} // namespace
