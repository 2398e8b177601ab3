// What the export tests share: source files (rendered PXF images and the raw
// scan with its rendered scan file), the pixels each format must show for
// them, and the independent readers that decode the written files: libtiff
// (through a small ctypes program), Pillow, Ghostscript and netpbm's
// pcxtoppm. A reader that is missing fails the test with the package to
// install; scripts/install-deps.sh installs them all.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "pixora/pxfrec.h"
#include "pxf_layout.h"
#include "save/saveas.h"

namespace save_test {

using Bytes = std::vector<uint8_t>;

// ---- Sources ---------------------------------------------------------

// The content of a rendered PXF file.
struct Image {
    unsigned cls = PXF_CLASS_COLOR;
    unsigned w = 0, h = 0, levels = 0;
    Bytes palette = Bytes(768);
    Bytes pixels;

    uint8_t at(unsigned x, unsigned y) const { return pixels.at(static_cast<size_t>(y) * w + x); }
};

// A colour image: entry 0 black, entry 255 white, the others spread over
// the 0..63 cube; pixels use the indices 1..levels in a pattern that
// changes along both axes and has runs.
inline Image ColourImage(unsigned w, unsigned h, unsigned levels = 200) {
    Image im{PXF_CLASS_COLOR, w, h, levels, Bytes(768), Bytes(static_cast<size_t>(w) * h)};
    for (unsigned i = 1; i < 255; ++i) {
        im.palette[3 * i] = static_cast<uint8_t>(i * 5 % 64);
        im.palette[3 * i + 1] = static_cast<uint8_t>(i * 11 % 64);
        im.palette[3 * i + 2] = static_cast<uint8_t>(i * 23 % 64);
    }
    for (int c = 0; c < 3; ++c)
        im.palette[3 * 255 + c] = 63;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            im.pixels[static_cast<size_t>(y) * w + x] =
                static_cast<uint8_t>(1 + ((x / 3) * 7 + y * 3 + (x * y) % 5) % levels);
    return im;
}

// A gray image with the creation palette: entry i = i x step for i <
// levels (step 64 / levels, at least 1), (63, 63, 63) beyond.
inline Image GrayImage(unsigned w, unsigned h, unsigned levels) {
    Image im{PXF_CLASS_GRAY, w, h, levels, Bytes(768), Bytes(static_cast<size_t>(w) * h)};
    const unsigned step = 64 / levels != 0 ? 64 / levels : 1;
    for (unsigned i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            im.palette[3 * i + c] = static_cast<uint8_t>(i < levels ? i * step : 63);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            im.pixels[static_cast<size_t>(y) * w + x] =
                static_cast<uint8_t>((x / 2 + y * 5) % levels);
    return im;
}

// A black-and-white image: entry 0 black, every other entry white.
inline Image BwImage(unsigned w, unsigned h) {
    Image im{PXF_CLASS_BW, w, h, 2, Bytes(768, 63), Bytes(static_cast<size_t>(w) * h)};
    im.palette[0] = im.palette[1] = im.palette[2] = 0;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            im.pixels[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((x + y / 3) % 3 != 0);
    return im;
}

inline Bytes PxfFile(const Image& im) {
    using namespace pxf_layout;
    return Concat(
        {FileHeader(), Descriptor(Rendered(im.cls, im.w, im.h, im.levels)), im.palette, im.pixels});
}

// The raw samples of a colour scan as triplets.
struct RawScan {
    unsigned w = 0, h = 0;
    Bytes rgb;
};

inline RawScan MakeRawScan(unsigned w, unsigned h) {
    RawScan s{w, h, Bytes(static_cast<size_t>(w) * h * 3)};
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            uint8_t* p = &s.rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<uint8_t>(x * 9 + y);
            p[1] = static_cast<uint8_t>(y * 7 + x / 4);
            p[2] = static_cast<uint8_t>((x ^ y) * 3);
        }
    return s;
}

// The raw scan file: each row its red plane, then green, then blue.
inline Bytes RawScanFile(const RawScan& s) {
    using namespace pxf_layout;
    Bytes planar(s.rgb.size());
    for (unsigned y = 0; y < s.h; ++y)
        for (unsigned x = 0; x < s.w; ++x)
            for (unsigned c = 0; c < 3; ++c)
                planar[static_cast<size_t>(y) * 3 * s.w + c * s.w + x] =
                    s.rgb[(static_cast<size_t>(y) * s.w + x) * 3 + c];
    return Concat({FileHeader(), Descriptor(Raw(0, s.w, s.h, 256, 24)), Bytes(768), planar});
}

// ---- What a format shows ---------------------------------------------

// A picture as rows of RGB triplets, with the precision that counts: a
// 16-bit TARGA file keeps 5 bits of each component.
struct Picture {
    unsigned w = 0, h = 0;
    Bytes rgb;
    int bits = 8;
    std::string note; // what the reader said
};

// The gray value of palette entry i as the gray exporters write it.
inline uint8_t GrayOf(const Image& im, unsigned i, bool long_gray) {
    if (i == 0 || i > im.levels || i > 255)
        return 0;
    const unsigned r = im.palette[3 * i], g = im.palette[3 * i + 1], b = im.palette[3 * i + 2];
    if (long_gray)
        return static_cast<uint8_t>(static_cast<unsigned>(
            static_cast<float>(r) * (256.0f / static_cast<float>(im.levels))));
    return static_cast<uint8_t>((30 * 4 * r + 59 * 4 * g + 11 * 4 * b) / 100);
}

// What the rendered image means in the format of the code.
inline Picture Expected(int16_t code, const Image& im) {
    Picture p{im.w, im.h, Bytes(static_cast<size_t>(im.w) * im.h * 3), 8, {}};
    const bool long_gray = im.cls == PXF_CLASS_GRAY && im.levels > 64;
    if (code == FT_TGA16_COLOR)
        p.bits = 5;
    for (size_t k = 0; k < im.pixels.size(); ++k) {
        const unsigned v = im.pixels[k];
        uint8_t* out = &p.rgb[3 * k];
        for (int c = 0; c < 3; ++c) {
            const unsigned pal = im.palette[3 * v + c];
            switch (code) {
            case FT_TIF_GRAY:
            case FT_EPS_GRAY:
            case FT_TGA8_GRAY:
                out[c] = GrayOf(im, v, long_gray);
                break;
            case FT_TIF_BW:
                out[c] = v != 0 ? 255 : 0;
                break;
            case FT_TGA16_COLOR:
                out[c] = static_cast<uint8_t>(pal / 2);
                break;
            default:
                out[c] = static_cast<uint8_t>(pal * 4);
            }
        }
    }
    return p;
}

// What the raw scan means in a true-colour format.
inline Picture ExpectedTrue(int16_t code, const RawScan& s) {
    Picture p{s.w, s.h, s.rgb, code == FT_TGA16_TRUE ? 5 : 8, {}};
    if (p.bits == 5)
        for (uint8_t& v : p.rgb)
            v = static_cast<uint8_t>(v >> 3);
    return p;
}

// Compares at the expected precision and reports the first pixels that
// differ.
inline void ExpectSamePicture(const Picture& got, const Picture& want, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(got.w, want.w) << got.note;
    ASSERT_EQ(got.h, want.h) << got.note;
    ASSERT_EQ(got.rgb.size(), want.rgb.size()) << got.note;
    int reported = 0;
    size_t differing = 0;
    for (size_t k = 0; k < want.rgb.size(); ++k) {
        const unsigned g = want.bits == 8 ? got.rgb[k] : got.rgb[k] >> (8 - want.bits);
        if (g == want.rgb[k])
            continue;
        ++differing;
        if (reported++ < 5)
            ADD_FAILURE() << "pixel (" << (k / 3) % want.w << ", " << (k / 3) / want.w
                          << ") component " << k % 3 << ": read " << g << ", expected "
                          << unsigned(want.rgb[k]) << " (" << got.note << ")";
    }
    EXPECT_EQ(differing, 0u);
}

// ---- Independent readers ---------------------------------------------

// Debian's Python, where python3-pil installs Pillow (a python3 earlier
// on the PATH may lack it).
inline const char* kPython = "/usr/bin/python3";

inline bool HaveProgram(const std::string& name) {
    return std::system(("command -v '" + name + "' >/dev/null 2>&1").c_str()) == 0;
}

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline int Run(const std::string& command) {
    const int rc = std::system(command.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Decoders print, for each file, "ok W H N\n" or "error 0 0 N\n", N bytes
// of notes, then (when ok) W x H RGB triplets.
inline std::vector<Picture> ParseDecoded(const std::string& data, size_t files) {
    std::vector<Picture> out;
    size_t pos = 0;
    for (size_t i = 0; i < files; ++i) {
        Picture p;
        const size_t eol = data.find('\n', pos);
        if (eol == std::string::npos) {
            p.note = "decoder output ended early";
            out.push_back(p);
            continue;
        }
        std::istringstream head(data.substr(pos, eol - pos));
        std::string status;
        size_t note_len = 0;
        head >> status >> p.w >> p.h >> note_len;
        pos = eol + 1;
        p.note = data.substr(pos, note_len);
        pos += note_len;
        if (status == "ok") {
            const size_t n = static_cast<size_t>(p.w) * p.h * 3;
            p.rgb.assign(data.begin() + static_cast<long>(std::min(pos, data.size())),
                         data.begin() + static_cast<long>(std::min(pos + n, data.size())));
            pos += n;
        } else {
            p.w = p.h = 0;
            p.note = "reader refused the file: " + p.note;
        }
        out.push_back(p);
    }
    return out;
}

inline const char kPillowScript[] = R"PY(
import sys, warnings
try:
    from PIL import Image
except ImportError:
    sys.exit(3)
out = open(sys.argv[1], 'wb')
for name in sys.argv[2:]:
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter('always')
        try:
            im = Image.open(name)
            im.load()
            note = '%s %s' % (im.format, im.mode)
            rgb = im.convert('RGB')
            data = rgb.tobytes()
            note += ''.join('; ' + str(w.message) for w in caught)
            n = note.encode()
            out.write(b'ok %d %d %d\n' % (rgb.width, rgb.height, len(n)) + n + data)
        except Exception as e:
            n = ('%s: %s' % (type(e).__name__, e)).encode()
            out.write(b'error 0 0 %d\n' % len(n) + n)
)PY";

// libtiff's own RGBA reader, called through ctypes; its warnings and
// errors are collected as notes.
inline const char kLibtiffScript[] = R"PY(
import ctypes, ctypes.util, sys
name = ctypes.util.find_library('tiff')
if not name:
    sys.exit(3)
tiff = ctypes.CDLL(name)
libc = ctypes.CDLL(None)
Handler = ctypes.CFUNCTYPE(None, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_void_p)
notes = []
def collect(kind):
    def h(module, fmt, args):
        buf = ctypes.create_string_buffer(2048)
        libc.vsnprintf(buf, ctypes.c_size_t(2048), fmt, ctypes.c_void_p(args))
        notes.append('%s: %s' % (kind, buf.value.decode('latin-1')))
    return Handler(h)
warn = collect('warning')
err = collect('error')
tiff.TIFFSetWarningHandler.restype = ctypes.c_void_p
tiff.TIFFSetErrorHandler.restype = ctypes.c_void_p
tiff.TIFFSetWarningHandler(warn)
tiff.TIFFSetErrorHandler(err)
tiff.TIFFOpen.restype = ctypes.c_void_p
tiff.TIFFOpen.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
tiff.TIFFClose.argtypes = [ctypes.c_void_p]
tiff.TIFFReadRGBAImageOriented.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32,
                                           ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
out = open(sys.argv[1], 'wb')
for file in sys.argv[2:]:
    del notes[:]
    tif = tiff.TIFFOpen(file.encode(), b'r')
    w = ctypes.c_uint32(0)
    h = ctypes.c_uint32(0)
    ok = False
    if tif:
        tiff.TIFFGetField(ctypes.c_void_p(tif), ctypes.c_uint32(256), ctypes.byref(w))
        tiff.TIFFGetField(ctypes.c_void_p(tif), ctypes.c_uint32(257), ctypes.byref(h))
        raster = (ctypes.c_uint32 * (w.value * h.value))()
        ok = tiff.TIFFReadRGBAImageOriented(tif, w, h, raster, 1, 0) == 1
    n = '; '.join(notes).encode()
    if ok:
        data = bytearray(3 * w.value * h.value)
        for k, v in enumerate(raster):
            data[3 * k] = v & 255
            data[3 * k + 1] = (v >> 8) & 255
            data[3 * k + 2] = (v >> 16) & 255
        out.write(b'ok %d %d %d\n' % (w.value, h.value, len(n)) + n + bytes(data))
    else:
        out.write(b'error 0 0 %d\n' % len(n) + n)
    if tif:
        tiff.TIFFClose(tif)
)PY";

// Runs a decoder script over the files; a missing reader fails the test.
inline std::vector<Picture> DecodeWith(const char* script, const char* reader,
                                       const std::vector<std::string>& files) {
    if (!std::filesystem::exists(kPython)) {
        ADD_FAILURE() << kPython << " is missing: run scripts/install-deps.sh";
        return std::vector<Picture>(files.size());
    }
    const std::string script_file = "decode_" + std::string(reader) + ".py";
    std::ofstream(script_file) << script;
    std::string cmd = std::string(kPython) + " " + script_file + " decoded.bin";
    for (const std::string& f : files)
        cmd += " '" + f + "'";
    const int rc = Run(cmd);
    if (rc == 3) {
        ADD_FAILURE() << reader << " is missing (Debian: "
                      << (std::string(reader) == "pillow" ? "python3-pil" : "libtiff6")
                      << "): run scripts/install-deps.sh";
        return std::vector<Picture>(files.size());
    }
    EXPECT_EQ(rc, 0) << reader << " decoder failed";
    return ParseDecoded(Slurp("decoded.bin"), files.size());
}

inline std::vector<Picture> ReadWithPillow(const std::vector<std::string>& files) {
    return DecodeWith(kPillowScript, "pillow", files);
}

inline std::vector<Picture> ReadWithLibtiff(const std::vector<std::string>& files) {
    return DecodeWith(kLibtiffScript, "libtiff", files);
}

// A binary PPM (P6) or PGM (P5) file as RGB; the header may hold comments.
inline Picture ParsePnm(const std::string& data) {
    Picture p;
    std::vector<std::string> fields;
    size_t pos = 0;
    while (fields.size() < 4 && pos < data.size()) {
        if (data[pos] == '#') {
            while (pos < data.size() && data[pos] != '\n')
                ++pos;
        } else if (std::isspace(static_cast<unsigned char>(data[pos]))) {
            ++pos;
        } else {
            const size_t start = pos;
            while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos])))
                ++pos;
            fields.push_back(data.substr(start, pos - start));
        }
    }
    ++pos; // the one blank after the maximum value
    const bool gray = !fields.empty() && fields[0] == "P5";
    if (fields.size() < 4 || (fields[0] != "P6" && !gray) || fields[3] != "255") {
        p.note = "not a binary PNM file";
        return p;
    }
    p.w = static_cast<unsigned>(std::stoul(fields[1]));
    p.h = static_cast<unsigned>(std::stoul(fields[2]));
    const size_t n = static_cast<size_t>(p.w) * p.h;
    if (data.size() < pos + n * (gray ? 1 : 3)) {
        p.note = "PNM file too short";
        return p;
    }
    p.rgb.resize(n * 3);
    for (size_t k = 0; k < n; ++k)
        for (int c = 0; c < 3; ++c)
            p.rgb[3 * k + c] = static_cast<uint8_t>(data[pos + (gray ? k : 3 * k + c)]);
    return p;
}

// Ghostscript renders the EPS file at 72 dots per inch on a page of w x h
// points, so each point of the picture is one pixel. Gray files are
// rendered in colour too: Ghostscript's pgmraw device drops the lowest bit
// of some gray values, its ppmraw device keeps all of them.
inline Picture RenderWithGhostscript(const std::string& file, unsigned w, unsigned h) {
    if (!HaveProgram("gs")) {
        ADD_FAILURE() << "gs is missing (Debian: ghostscript): run scripts/install-deps.sh";
        return {};
    }
    const std::string out = file + ".ppm";
    const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -r72 -sDEVICE=ppmraw -g" +
                            std::to_string(w) + "x" + std::to_string(h) + " -sOutputFile='" + out +
                            "' '" + file + "' >'" + file + ".gs.txt' 2>&1";
    Picture p;
    if (Run(cmd) != 0) {
        p.note = "Ghostscript failed: " + Slurp(file + ".gs.txt");
        return p;
    }
    p = ParsePnm(Slurp(out));
    p.note += Slurp(file + ".gs.txt");
    return p;
}

inline Picture ReadWithPcxtoppm(const std::string& file) {
    if (!HaveProgram("pcxtoppm")) {
        ADD_FAILURE() << "pcxtoppm is missing (Debian: netpbm): run scripts/install-deps.sh";
        return {};
    }
    Picture p;
    if (Run("pcxtoppm '" + file + "' >'" + file + ".ppm' 2>'" + file + ".err'") != 0) {
        p.note = "pcxtoppm failed: " + Slurp(file + ".err");
        return p;
    }
    p = ParsePnm(Slurp(file + ".ppm"));
    p.note += Slurp(file + ".err");
    return p;
}

// ---- The save --------------------------------------------------------

// A test of the exporters: sources are written into the test's directory
// and saved through the dispatcher.
class SaveTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        IsLongGray = 0;
    }

    void WriteSource(const std::string& name, const Image& im) {
        WriteBytes(path(name), PxfFile(im));
    }

    // The raw scan "image.pxf" and its rendered scan file "scan.pxf".
    void WriteScan(const RawScan& s) {
        WriteBytes(path(RAW_SCAN_FILE), RawScanFile(s));
        WriteSource(RENDERED_SCAN_FILE, ColourImage(s.w, s.h));
    }

    // Saves the image through the dispatcher, as showing it would set
    // IsLongGray.
    int Save(const Image& im, int16_t code, const std::string& dest = "out.bin") {
        WriteSource("src.pxf", im);
        IsLongGray = im.cls == PXF_CLASS_GRAY && im.levels > 64 ? 1 : 0;
        return SaveAs(0, "src.pxf", dest.c_str(), code);
    }

    Bytes Output(const std::string& dest = "out.bin") const { return ReadBytes(path(dest)); }

    // The files of the test directory but WIN.INI, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir()))
            if (e.path().filename() != "WIN.INI")
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

inline unsigned Get16(const Bytes& b, size_t off) {
    return b.at(off) | b.at(off + 1) << 8;
}
inline uint32_t Get32(const Bytes& b, size_t off) {
    return b.at(off) | b.at(off + 1) << 8 | b.at(off + 2) << 16 |
           static_cast<uint32_t>(b.at(off + 3)) << 24;
}

// Widths of the size tables: one pixel, a few, the strip arithmetic's
// usual cases, an odd width and the scanner's full width.
inline const unsigned kWidths[] = {1, 2, 10, 100, 641, 800};

// Heights that end exactly on a strip boundary and one row past it.
inline std::vector<unsigned> BoundaryHeights(unsigned rows_per_strip) {
    return {rows_per_strip, rows_per_strip + 1};
}

} // namespace save_test
