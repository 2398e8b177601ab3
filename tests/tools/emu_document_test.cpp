// The document on the bed: pictures of every kind the emulator reads,
// mapped onto the 800 x 1280 grid as documented, and the built-in chart.
#include <algorithm>
#include <array>
#include <csetjmp>
#include <functional>
#include <png.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "emu_host.h"
#include "emu_reference.h"
#include "emulator.h"
#include "testdir.h"

extern char** environ;

namespace {

// Runs the emulator to its end and gives its exit status.
int RunEmu(std::vector<std::string> args) {
    // argv only points into prog and args, so both have to stay alive and unchanged until
    // posix_spawn has returned.
    const std::string prog = Jx100Emu::program();
    std::vector<char*> argv{const_cast<char*>(prog.c_str())};
    for (std::string& s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child's error messages are discarded, so a test learns of a refusal from the exit status
    // alone.
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, prog.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0)
        return -1;
    int st = 0;
    waitpid(pid, &st, 0);
    // A child killed by a signal gives -1, as a failed spawn does, so a crash cannot pass for the
    // exit status 1 that the refusal tests expect.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// A PNG as it lies in the file: colour type, depth, interlacing, packed
// rows, and a palette for the palette type.
struct PngFile {
    // The cases fill this struct by position, so the order of the fields matters.
    int width, height;
    int color_type, depth;
    bool interlaced = false;
    // Each row holds its bytes just as libpng takes them: 10 pixels at depth 1 are 2 bytes, and a
    // 16-bit sample is two bytes, high byte first.
    std::vector<std::vector<uint8_t>> rows;
    std::vector<png_color> palette;
};

// Returns false if the file cannot be opened, libpng reports an error or the close fails. The rows
// must match the height, width, depth and colour type, because libpng reads from the bare row
// pointers without knowing their length.
bool WritePng(const std::string& path, const PngFile& file) {
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns nonzero. It
    // has to be set before the writing calls below, whose errors all end up here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, file.width, file.height, file.depth, file.color_type,
                 file.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!file.palette.empty())
        png_set_PLTE(png, info, file.palette.data(), static_cast<int>(file.palette.size()));
    png_write_info(png, info);
    // This gives 7 passes for Adam7 and 1 without interlacing. libpng picks the pixels of the
    // current pass out of full rows, so the whole picture is handed over again in every pass.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (const auto& row : file.rows)
            png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only here, so a failed close counts as a failed write.
    return fclose(f) == 0;
}

// The bed grid a dump holds.
RefPicture ReadDump(const std::string& path) {
    const auto bytes = ReadFile(path);
    const std::string header = "P6\n800 1280\n255\n";
    RefPicture p;
    // The size is compared first, so the header comparison cannot run past the end of a short
    // file. A good dump has 16 + 800 x 1280 x 3 = 3072016 bytes; for anything else the picture is
    // returned unfilled, and callers check its width before they sample it.
    if (bytes.size() != header.size() + 800 * 1280 * 3 ||
        std::string(bytes.begin(), bytes.begin() + header.size()) != header)
        return p;
    p.width = 800;
    p.height = 1280;
    p.rgb.assign(bytes.begin() + header.size(), bytes.end());
    return p;
}

// Grid samples that are not the picture's pixel (X * W / 800, Y * H / 1280).
int GridMismatches(const RefPicture& bed, const RefPicture& src) {
    int wrong = 0;
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 800; ++x)
            if (!std::equal(bed.at(x, y), bed.at(x, y) + 3, GridSample(src, x, y)))
                ++wrong;
    return wrong;
}

// A picture of w x h from a function of (x, y) to RGB.
template <typename F> RefPicture Make(int w, int h, F rgb) {
    RefPicture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The function is called row by row from the top left, the order in which the RGB
            // triples are stored, and must return a container of exactly three bytes.
            const auto c = rgb(x, y);
            p.rgb.insert(p.rgb.end(), c.begin(), c.end());
        }
    return p;
}

// Pairs a file writer with the pixels the emulator should find in that file. The expected picture
// is computed separately and not read back from the file.
struct DocumentCase {
    const char* name;
    RefPicture expected; // what the picture holds, as 8-bit RGB
    // Writes the file at the path.
    std::function<bool(const std::string&)> write;
};

// The writers run after this function has returned, so those that need a picture or a PngFile hold
// their own copy.
std::vector<DocumentCase> DocumentCases() {
    std::vector<DocumentCase> cases;
    const RefPicture fixture = FixturePicture();

    cases.push_back({"ppm P6", fixture, [fixture](const std::string& p) {
                         WritePpm(p, fixture);
                         return true;
                     }});

    // Text PPM with comments, maxval 15: v becomes (v x 255 + 7) / 15.
    const RefPicture p3 = Make(3, 2, [](int x, int y) {
        // The file below writes these same three numbers, all within maxval 15. Adding 7 rounds to
        // the nearest level: 5 becomes (1275 + 7) / 15 = 85, and 10 becomes 170.
        const int v[3] = {x * 5, y * 15, (x + y) * 3};
        return std::array<uint8_t, 3>{static_cast<uint8_t>((v[0] * 255 + 7) / 15),
                                      static_cast<uint8_t>((v[1] * 255 + 7) / 15),
                                      static_cast<uint8_t>((v[2] * 255 + 7) / 15)};
    });
    cases.push_back({"ppm P3", p3, [](const std::string& p) {
                         // One comment has a line to itself and the other follows the size on its
                         // line, so the reader has to skip both forms.
                         std::string t = "P3\n# a comment\n3 2 # size\n15\n";
                         for (int y = 0; y < 2; ++y)
                             for (int x = 0; x < 3; ++x)
                                 t += std::to_string(x * 5) + " " + std::to_string(y * 15) + " " +
                                      std::to_string((x + y) * 3) + "\n";
                         WriteFile(p, t);
                         return true;
                     }});

    // 16-bit PPM: v becomes (v x 255 + 32767) / 65535.
    const RefPicture p16 = Make(2, 2, [](int x, int y) {
        // The largest value is 40000 + 12345 = 52345, which fits 16 bits and becomes 204; its
        // product with 255 fits 32 bits.
        const uint32_t v = static_cast<uint32_t>(x * 40000 + y * 12345);
        const auto s = static_cast<uint8_t>((v * 255 + 32767) / 65535);
        return std::array<uint8_t, 3>{s, s, s};
    });
    cases.push_back({"ppm 16-bit", p16, [](const std::string& p) {
                         std::string t = "P6 2 2 65535\n";
                         for (int y = 0; y < 2; ++y)
                             for (int x = 0; x < 2; ++x)
                                 for (int c = 0; c < 3; ++c) {
                                     const int v = x * 40000 + y * 12345;
                                     // PPM stores 16-bit samples high byte first: 40000 is 0x9C40
                                     // and goes out as 9C 40.
                                     t.push_back(static_cast<char>(v >> 8));
                                     t.push_back(static_cast<char>(v & 0xFF));
                                 }
                         WriteFile(p, t);
                         return true;
                     }});

    // The file is taken by value and copied into the writer, so the caller's PngFile need not
    // outlive the call.
    auto png_case = [&](const char* name, const RefPicture& expected, PngFile file) {
        cases.push_back(
            {name, expected, [file](const std::string& p) { return WritePng(p, file); }});
    };
    auto rgb_rows = [](const RefPicture& pic) {
        std::vector<std::vector<uint8_t>> rows;
        // Copies width x 3 bytes from the first pixel of each line, which relies on the pixels of
        // a line lying next to each other.
        for (int y = 0; y < pic.height; ++y)
            rows.emplace_back(pic.at(0, y), pic.at(0, y) + pic.width * 3);
        return rows;
    };
    png_case("png rgb", fixture, {160, 64, PNG_COLOR_TYPE_RGB, 8, false, rgb_rows(fixture), {}});
    // Only the interlacing differs from the case before, so the expected picture is the same.
    png_case("png rgb interlaced", fixture,
             {160, 64, PNG_COLOR_TYPE_RGB, 8, true, rgb_rows(fixture), {}});

    const RefPicture gray = Make(9, 7, [](int x, int y) {
        // The values reach 8 x 28 + 6 x 3 = 242 without overflowing a byte. As y x 3 stays below
        // 28, no two pixels share a level, and a misplaced one shows up.
        const auto v = static_cast<uint8_t>(x * 28 + y * 3);
        return std::array<uint8_t, 3>{v, v, v};
    });
    PngFile gray_file{9, 7, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}};
    for (int y = 0; y < 7; ++y) {
        gray_file.rows.emplace_back();
        for (int x = 0; x < 9; ++x)
            gray_file.rows.back().push_back(gray.at(x, y)[0]);
    }
    png_case("png gray", gray, gray_file);

    // One bit a pixel: 0 black, 1 white.
    const RefPicture bits = Make(10, 3, [](int x, int y) {
        const uint8_t v = ((x + y) % 3 == 0) ? 255 : 0;
        return std::array<uint8_t, 3>{v, v, v};
    });
    PngFile bit_file{10, 3, PNG_COLOR_TYPE_GRAY, 1, false, {}, {}};
    for (int y = 0; y < 3; ++y) {
        // Ten pixels take two bytes, with the leftmost pixel in the top bit. Pixel 9 is bit 0x40
        // of the second byte, whose low six bits are padding and stay 0.
        std::vector<uint8_t> row(2, 0);
        for (int x = 0; x < 10; ++x)
            if (bits.at(x, y)[0] != 0)
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        bit_file.rows.push_back(row);
    }
    png_case("png gray 1-bit", bits, bit_file);

    const std::vector<png_color> palette = {
        {250, 0, 5}, {0, 128, 64}, {17, 34, 51}, {255, 255, 255}};
    const RefPicture pal = Make(5, 4, [&](int x, int y) {
        // The rows of pal_file use the same index formula, and the two must stay in step. Pixel
        // (2, 1) has index 7 % 4 = 3, which is white.
        const png_color c = palette[static_cast<size_t>((x * 3 + y) % 4)];
        return std::array<uint8_t, 3>{c.red, c.green, c.blue};
    });
    PngFile pal_file{5, 4, PNG_COLOR_TYPE_PALETTE, 8, false, {}, palette};
    for (int y = 0; y < 4; ++y) {
        pal_file.rows.emplace_back();
        for (int x = 0; x < 5; ++x)
            pal_file.rows.back().push_back(static_cast<uint8_t>((x * 3 + y) % 4));
    }
    png_case("png palette", pal, pal_file);

    // 16 bits a sample keep their high byte; alpha is dropped.
    PngFile deep{160, 64, PNG_COLOR_TYPE_RGB, 16, false, {}, {}};
    PngFile alpha{160, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}};
    for (int y = 0; y < 64; ++y) {
        deep.rows.emplace_back();
        alpha.rows.emplace_back();
        for (int x = 0; x < 160; ++x)
            for (int c = 0; c < 3; ++c) {
                deep.rows.back().push_back(fixture.at(x, y)[c]);
                // The low byte is unrelated to the expected colour, so a reader that rounds
                // instead of cutting off is caught: high byte 16 with low byte 0xA5 is 4261, which
                // rounds to 17 in 8 bits, while 16 is expected.
                deep.rows.back().push_back(static_cast<uint8_t>(0xA5 ^ x));
                alpha.rows.back().push_back(fixture.at(x, y)[c]);
                // Alpha follows blue and runs from 0 at the left edge to 159 at the right, while
                // the expected colours take no account of it.
                if (c == 2)
                    alpha.rows.back().push_back(static_cast<uint8_t>(x));
            }
    }
    png_case("png 16-bit", fixture, deep);
    png_case("png alpha", fixture, alpha);
    return cases;
}

using EmuDocument = TestDir;

TEST_F(EmuDocument, EveryPictureKindLandsOnTheGridByNearestNeighbour) {
    for (const DocumentCase& c : DocumentCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.write(path("doc")));
        // The name has no extension, so only the contents can tell the emulator which kind of
        // picture it is.
        ASSERT_EQ(RunEmu({"--document", path("doc"), "--dump-chart", path("bed.ppm")}), 0);
        const RefPicture bed = ReadDump(path("bed.ppm"));
        // This has to stop the test, because GridMismatches reads the whole grid without checking
        // that it is there.
        ASSERT_EQ(bed.width, 800);
        EXPECT_EQ(GridMismatches(bed, c.expected), 0);
    }
}

TEST_F(EmuDocument, UnreadablePicturesAreRefused) {
    // The truncated PPM has 3 of its 48 data bytes and the short text 4 of its 6 numbers. The PNG
    // is given its length of 16 because it contains NUL bytes; it ends after the signature and the
    // length and type of the first chunk.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not a picture", "GIF89a"},
        {"truncated ppm", "P6 4 4 255\nabc"},
        {"ppm too large", "P6 9000 10 255\n"},
        {"ppm zero size", "P6 0 10 255\n"},
        {"ppm maxval 0", "P3 1 1 0\n0 0 0"},
        {"ppm text short", "P3 2 1 255\n1 2 3 4"},
        {"truncated png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        WriteBytes(path("doc"), std::vector<uint8_t>(content.begin(), content.end()));
        // Exactly 1 is required, so a crash or a failed spawn, which RunEmu gives as -1, fails the
        // test.
        EXPECT_EQ(RunEmu({"--document", path("doc"), "--dump-chart", path("bed.ppm")}), 1);
        // Not as a running scanner either.
        Jx100Emu emu({"--document", path("doc")});
        EXPECT_FALSE(emu.ok());
        EXPECT_EQ(emu.exit_status(), 1);
    }
    EXPECT_EQ(RunEmu({"--document", path("missing.png"), "--dump-chart", path("bed.ppm")}), 1);
}

// The chart's documented landmarks, and it is what the scanner scans
// when no document is given.
TEST_F(EmuDocument, ChartIsTheDefaultDocument) {
    // With no document named, the dump holds the built-in chart, which serves below as the
    // reference for the scan.
    ASSERT_EQ(RunEmu({"--dump-chart", path("chart.ppm")}), 0);
    const RefPicture chart = ReadDump(path("chart.ppm"));
    ASSERT_EQ(chart.width, 800);
    auto px = [&](int x, int y) {
        const uint8_t* s = chart.at(x, y);
        return std::array<int, 3>{s[0], s[1], s[2]};
    };
    EXPECT_EQ(px(85, 150), (std::array<int, 3>{255, 0, 0}));                // red patch
    EXPECT_EQ(px(175, 150), (std::array<int, 3>{0, 255, 0}));               // green
    EXPECT_EQ(px(265, 150), (std::array<int, 3>{0, 0, 255}));               // blue
    EXPECT_EQ(px(16 + 3 * 100, 300), (std::array<int, 3>{100, 100, 100}));  // ramp
    // Column 16 + 48 x 5 + 10 = 266 lies inside a step of the wedge, away from its edges, and must
    // hold 5 x 17 = 85.
    EXPECT_EQ(px(16 + 48 * 5 + 10, 450), (std::array<int, 3>{85, 85, 85})); // wedge
    EXPECT_EQ(px(2, 600), (std::array<int, 3>{0, 0, 0}));                   // border
    EXPECT_EQ(px(400, 20), (std::array<int, 3>{255, 255, 255}));            // paper

    Jx100Emu emu;
    ASSERT_TRUE(emu.ok()) << emu.error();
    Host host(emu.pty());
    // The window of 100 x 160 units gives 200 samples by 320 lines at this resolution, two samples
    // a unit each way, so one sample stands for 4 grid points in both directions.
    ASSERT_TRUE(host.start({"A00,100,0,160;", "C3", "D5"}, "s5"));
    const auto lines = host.lines(320, 205);
    ASSERT_EQ(lines.size(), 320u);
    for (int y = 0; y < 320; ++y) {
        // Sample (x, y) is the gray value of grid point (4x, 4y), which ends at (796, 1276), just
        // inside the grid.
        std::vector<uint8_t> expected;
        for (int x = 0; x < 200; ++x)
            expected.push_back(Luma(chart.at(4 * x, 4 * y)));
        // Of the 205 bytes of a line, the first 4 and the last one frame the 200 samples and are
        // left out of the comparison.
        ASSERT_EQ(std::vector<uint8_t>(lines[y].begin() + 4, lines[y].end() - 1), expected)
            << "line " << y;
    }
}

} // namespace
