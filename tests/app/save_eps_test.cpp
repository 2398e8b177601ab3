// The EPS writers: the header text exactly, the hexadecimal sample lines,
// and every file rendered by Ghostscript at one point per pixel over a
// table of sizes at and just past the strip boundaries.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "save/saveas.h"
#include "save_support.h"

namespace {

using namespace save_test;

// Builds the exact header a w by h file must start with, so the tests can compare it as a prefix
// and use its length to find the first sample. Each string buffer is w bytes long because one
// readhexstring call fetches one component of one row.
std::string Header(unsigned w, unsigned h, bool colour) {
    const std::string W = std::to_string(w), H = std::to_string(h);
    std::string s = "%!PS-Adobe-2.0 EPSF-1.2\r\n"
                    "%%Creator: Pixora 2.0\r\n"
                    "%%Title: Pixora processed image\r\n"
                    "%%BoundingBox 0 0 " +
                    W + " " + H +
                    "\r\n"
                    "%%DocumentFonts  Helvetica Helvetica-Bold Helvetica-Oblique Times-Roman\r\n"
                    "%%Pages 1\r\n"
                    "%%EndComments\r\n"
                    "/rstr " +
                    W + " string def\r\n";
    // Colour files need a buffer for each component, since colorimage is told "true 3" below and
    // calls three separate procedures in turn for each row.
    if (colour)
        s += "/gstr " + W + " string def\r\n/bstr " + W + " string def\r\n";
    // The matrix [w 0 0 -h 0 h] flips the vertical axis: the top of the unit square, y = 1, maps
    // to image row -h + h = 0, so the first sample row lands at the top of the page.
    s += W + " " + H + " scale\r\n" + W + " " + H + " 8\r\n[" + W + " 0 0 -" + H + " 0 " + H +
         "]\r\n{currentfile rstr readhexstring pop}\r\n";
    if (colour)
        s += "{currentfile gstr readhexstring pop}\r\n"
             "{currentfile bstr readhexstring pop}\r\n"
             "true 3\r\ncolorimage\r\n";
    else
        s += "image\r\n";
    return s;
}

// Formats one sample line, two uppercase digits per value and a closing CR LF. Values must stay at
// or below 255: buf holds two digits and the terminator, so 256 would be cut to "10".
std::string Hex(const std::vector<unsigned>& values) {
    std::string s;
    char buf[3];
    for (unsigned v : values) {
        std::snprintf(buf, sizeof buf, "%02X", v);
        s += buf;
    }
    return s + "\r\n";
}

// The sample lines after the header, up to "showpage".
std::vector<std::string> SampleLines(const std::string& file, size_t header) {
    std::vector<std::string> lines;
    size_t pos = header;
    while (pos < file.size()) {
        const size_t end = file.find("\r\n", pos);
        // A tail without CR LF ends the loop with pos short of the file size, which the last check
        // then reports.
        if (end == std::string::npos)
            break;
        lines.push_back(file.substr(pos, end - pos));
        pos = end + 2;
    }
    // These checks are EXPECT rather than ASSERT because a fatal gtest assertion cannot be used in
    // a function that returns a value. The caller therefore still gets the lines, and back() needs
    // its own guard against an empty list.
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) {
        EXPECT_EQ(lines.back(), "showpage");
        lines.pop_back();
    }
    EXPECT_EQ(pos, file.size()) << "the file ends with CR LF";
    return lines;
}

std::string Text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

class EpsFile : public SaveTest {};

TEST_F(EpsFile, Colour300x200) {
    const Image im = ColourImage(300, 200);
    ASSERT_EQ(Save(im, FT_EPS_COLOR), 1);
    const std::string f = Text(Output());
    const std::string head = Header(300, 200, true);
    ASSERT_EQ(f.substr(0, head.size()), head);
    const std::vector<std::string> lines = SampleLines(f, head.size());
    ASSERT_EQ(lines.size(), 600u);
    for (unsigned y = 0; y < 200; ++y) {
        for (unsigned c = 0; c < 3; ++c) {
            std::vector<unsigned> v(300);
            for (unsigned x = 0; x < 300; ++x)
                v[x] = im.palette[3 * im.at(x, y) + c] * 4u;
            ASSERT_EQ(lines[3 * y + c] + "\r\n", Hex(v)) << "row " << y << " component " << c;
        }
    }
}

TEST_F(EpsFile, ColourPixelOfEntry5) {
    Image im = ColourImage(1, 1);
    // Entry 5 starts at palette byte 3 * 5 = 15. Components are multiplied by 4 on output, so 63
    // gives 252, or FC, and 32 gives 128, or 80.
    im.palette[15] = 63;
    im.palette[16] = 32;
    im.palette[17] = 0;
    im.pixels = {5};
    ASSERT_EQ(Save(im, FT_EPS_COLOR), 1);
    const std::string f = Text(Output());
    EXPECT_EQ(f.substr(Header(1, 1, true).size()), "FC\r\n80\r\n00\r\nshowpage\r\n");
}

TEST_F(EpsFile, Gray16Levels) {
    Image im = GrayImage(16, 2, 16);
    // The first row climbs from 0 to 15 and the second falls back from 15 to 0. Level n is
    // expected as n * 16, so 15 prints as F0.
    for (unsigned i = 0; i < 32; ++i)
        im.pixels[i] = static_cast<uint8_t>(i < 16 ? i : 31 - i);
    ASSERT_EQ(Save(im, FT_EPS_GRAY), 1);
    const std::string f = Text(Output());
    const std::string head = Header(16, 2, false);
    ASSERT_EQ(f.substr(0, head.size()), head);
    EXPECT_EQ(f.substr(head.size()), "00102030405060708090A0B0C0D0E0F0\r\n"
                                     "F0E0D0C0B0A090807060504030201000\r\n"
                                     "showpage\r\n");
}

TEST_F(EpsFile, TrueColourRowsFromTheLastScan) {
    const RawScan scan = MakeRawScan(3, 2);
    WriteScan(scan);
    // The 9x9 image differs in size from the 3x2 scan on purpose: the expected header and samples
    // come from the scan, so a file made from the image passed to Save would fail.
    ASSERT_EQ(Save(ColourImage(9, 9), FT_EPS_TRUE), 1);
    const std::string f = Text(Output());
    const std::string head = Header(3, 2, true);
    ASSERT_EQ(f.substr(0, head.size()), head);
    // A scan row is 3 pixels of 3 bytes, so component c of pixel x in row y is byte 9 * y + 3 * x
    // + c. The blue line of row 1 takes bytes 11, 14 and 17.
    std::string want;
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned c = 0; c < 3; ++c)
            want += Hex({scan.rgb[9 * y + c], scan.rgb[9 * y + 3 + c], scan.rgb[9 * y + 6 + c]});
    EXPECT_EQ(f.substr(head.size()), want + "showpage\r\n");
}

// Rows are gathered across strips and writes: an 800-pixel colour image of
// several strips gives one line per component and row.
TEST_F(EpsFile, WideImageInManyStrips) {
    const Image im = ColourImage(800, 23);
    ASSERT_EQ(Save(im, FT_EPS_COLOR), 1);
    const std::string f = Text(Output());
    const std::vector<std::string> lines = SampleLines(f, Header(800, 23, true).size());
    ASSERT_EQ(lines.size(), 69u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), 1600u);
    // Each row takes three lines of 1600 digits plus CR LF, 4806 bytes, and the final 10 bytes are
    // "showpage" with its CR LF.
    EXPECT_EQ(f.size(), Header(800, 23, true).size() + 23 * (6 * 800 + 6) + 10);
}

struct GsCase {
    const char* name;
    int16_t code;
    // Gives the strip height for a width, from which the test derives the heights worth trying.
    unsigned (*rows_per_strip)(unsigned w);
};

class EpsGhostscript : public SaveTest, public ::testing::WithParamInterface<GsCase> {};

TEST_P(EpsGhostscript, RendersWhatThePxfFileMeans) {
    const GsCase& c = GetParam();
    for (unsigned w : kWidths) {
        for (unsigned h : BoundaryHeights(c.rows_per_strip(w))) {
            const std::string name = "e" + std::to_string(w) + "x" + std::to_string(h) + ".eps";
            Picture want;
            if (c.code == FT_EPS_TRUE) {
                const RawScan scan = MakeRawScan(w, h);
                // The scan has to be written before Save, because the true-colour export takes its
                // samples from it and not from the image argument.
                WriteScan(scan);
                ASSERT_EQ(Save(ColourImage(w, h), c.code, name), 1) << name;
                want = ExpectedTrue(c.code, scan);
            } else {
                const Image im = c.code == FT_EPS_GRAY ? GrayImage(w, h, 16) : ColourImage(w, h);
                ASSERT_EQ(Save(im, c.code, name), 1) << name;
                want = Expected(c.code, im);
            }
            ExpectSamePicture(RenderWithGhostscript(name, w, h), want, name);
        }
    }
}

// Integer division keeps whole rows only: at width 300 the palette and gray cases give 8192 / 300
// = 27 rows, while true colour, at three bytes per pixel, gives 3006 / 900 = 3.
INSTANTIATE_TEST_SUITE_P(
    , EpsGhostscript,
    ::testing::Values(GsCase{"Colour", FT_EPS_COLOR, [](unsigned w) { return 8192 / w; }},
                      GsCase{"Gray", FT_EPS_GRAY, [](unsigned w) { return 8192 / w; }},
                      GsCase{"TrueColour", FT_EPS_TRUE, [](unsigned w) { return 3006 / (3 * w); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The gray file of the other classes renders as their gray table says.
TEST_F(EpsFile, GrayOfEveryClassRenders) {
    const std::vector<Image> images = {GrayImage(21, 5, 128), ColourImage(21, 5), BwImage(21, 5)};
    for (size_t i = 0; i < images.size(); ++i) {
        const std::string name = "g" + std::to_string(i) + ".eps";
        ASSERT_EQ(Save(images[i], FT_EPS_GRAY, name), 1);
        ExpectSamePicture(RenderWithGhostscript(name, 21, 5), Expected(FT_EPS_GRAY, images[i]),
                          name);
    }
}

} // namespace
