/*
 * Loads pictures into packed 8-bit RGB and writes them out as binary PPM. load_picture looks at
 * the first bytes of the file, not its name, and passes it to read_png_rows as an open stream or
 * to parse_ppm as bytes in memory. Both check the dimensions before they allocate pixels, and both
 * end with rows of width * 3 bytes without padding. Errors travel back as text, to which
 * load_picture adds the path. The PNG path keeps its message in a plain buffer because libpng
 * leaves by a long jump.
 */
#include "picture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <png.h>

namespace jx100 {

namespace {

bool check_size(uint64_t w, uint64_t h, std::string* error) {
    if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        *error = "picture size " + std::to_string(w) + "x" + std::to_string(h) + " outside 1.." +
                 std::to_string(kMaxPictureSide);
        return false;
    }
    return true;
}

// A cursor over the text header and samples of a PPM.
class PpmReader {
  public:
    // Keeps a reference to the bytes, so the vector must outlive the reader.
    explicit PpmReader(const std::vector<uint8_t>& data) : data_(data) {}

    // The next whitespace-separated decimal number, comments skipped.
    // Nothing at the end of the data or for a malformed or huge number.
    std::optional<uint32_t> number() {
        skip_space();
        if (pos_ >= data_.size() || data_[pos_] < '0' || data_[pos_] > '9')
            return std::nullopt;
        uint64_t v = 0;
        while (pos_ < data_.size() && data_[pos_] >= '0' && data_[pos_] <= '9') {
            v = v * 10 + (data_[pos_] - '0');
            // Tested after each digit, so v is below 2^32 before the next multiplication and the
            // 64-bit sum cannot overflow.
            if (v > 0xFFFFFFFFu)
                return std::nullopt;
            ++pos_;
        }
        return static_cast<uint32_t>(v);
    }
    // The single whitespace byte that ends the header of a binary PPM.
    bool header_end() {
        // Takes exactly one byte. Skipping all whitespace here would swallow leading samples that
        // happen to have the value of a space or a line feed.
        if (pos_ >= data_.size() || !is_space(data_[pos_]))
            return false;
        ++pos_;
        return true;
    }
    size_t pos() const { return pos_; }
    // Cannot wrap: parse_ppm refuses data shorter than the two bytes at which pos_ starts, and
    // pos_ moves only while it is inside the data.
    size_t left() const { return data_.size() - pos_; }

  private:
    static bool is_space(uint8_t c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
    void skip_space() {
        while (pos_ < data_.size()) {
            if (is_space(data_[pos_])) {
                ++pos_;
            } else if (data_[pos_] == '#') {
                // Stops on the line end without taking it; the next turn of the outer loop skips
                // it as whitespace.
                while (pos_ < data_.size() && data_[pos_] != '\n' && data_[pos_] != '\r')
                    ++pos_;
            } else {
                break;
            }
        }
    }

    const std::vector<uint8_t>& data_;
    // Starts behind the two bytes "P6" or "P3", which parse_ppm has already checked.
    size_t pos_ = 2;
};

// Maps 0..maxval to 0..255, rounding to nearest by adding half the divisor. With maxval 1023, a
// sample of 512 gives (130560 + 511) / 1023 = 128. The caller must pass a nonzero maxval and a v
// no larger than it, or the result would not fit in a byte.
uint8_t scale_sample(uint32_t v, uint32_t maxval) {
    if (maxval == 255)
        return static_cast<uint8_t>(v);
    return static_cast<uint8_t>((static_cast<uint64_t>(v) * 255 + maxval / 2) / maxval);
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// libpng's message for a failed read, kept for the caller.
struct PngErrorText {
    // A longer message is cut to fit by snprintf and stays terminated.
    char text[160];
};

// libpng requires that an error handler does not return. The message is saved first, then the jump
// lands at the setjmp in read_png_rows.
void png_error_handler(png_structp png, png_const_charp message) {
    auto* e = static_cast<PngErrorText*>(png_get_error_ptr(png));
    std::snprintf(e->text, sizeof e->text, "%s", message != nullptr ? message : "error");
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which would print warnings to standard error.
void png_warning_handler(png_structp, png_const_charp) {}

// libpng reports errors by a long jump back into this function, so after
// the setjmp it holds no object with a destructor: the pixels go into the
// caller's picture, the message into a plain buffer.
bool read_png_rows(FILE* file, Picture* out, PngErrorText* why) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, why, png_error_handler, png_warning_handler);
    if (png == nullptr) {
        std::snprintf(why->text, sizeof why->text, "cannot start the PNG reader");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(why->text, sizeof why->text, "cannot start the PNG reader");
        return false;
    }
    // Reached a second time, with a nonzero value, when the error handler jumps. The message is
    // already in why, so only libpng's structures remain to be freed; the picture may be partly
    // filled, and load_picture discards it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // No signature bytes are declared as read, so the stream must stand at its very start;
    // load_picture rewinds it for this.
    png_init_io(png, file);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        std::snprintf(why->text, sizeof why->text, "picture size %ux%u outside 1..%d",
                      static_cast<unsigned>(w), static_cast<unsigned>(h), kMaxPictureSide);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const int color_type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    // The requests from here to the gray conversion bring the different colour types and depths
    // towards one layout of three 8-bit samples per pixel.
    if (color_type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (color_type == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (color_type & PNG_COLOR_MASK_ALPHA)
        png_set_strip_alpha(png);
    if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Must be asked for before png_read_update_info. It gives 7 for an interlaced picture and 1
    // for any other.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row loop steps w * 3 bytes at a time, so a layout that did not come out at that size is
    // refused before libpng writes any row.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 3) {
        std::snprintf(why->text, sizeof why->text, "PNG layout not supported");
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    out->width = static_cast<int>(w);
    out->height = static_cast<int>(h);
    out->rgb.assign(static_cast<size_t>(w) * h * 3, 0);
    // Each pass of an interlaced picture fills in more of every row.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < h; ++y)
            png_read_row(png, out->rgb.data() + static_cast<size_t>(y) * w * 3, nullptr);
    }
    // Reads what follows the pixels. An error there also jumps back and fails the whole picture.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

std::optional<Picture> parse_ppm(const std::vector<uint8_t>& data, std::string* error) {
    if (data.size() < 2 || data[0] != 'P' || (data[1] != '6' && data[1] != '3')) {
        *error = "not a PPM (P6 or P3)";
        return std::nullopt;
    }
    const bool binary = data[1] == '6';
    PpmReader r(data);
    const auto w = r.number();
    const auto h = r.number();
    const auto maxval = r.number();
    if (!w || !h || !maxval) {
        *error = "malformed PPM header";
        return std::nullopt;
    }
    // Comes before the allocation: at the largest size the pixels take 8192 * 8192 * 3 = 201326592
    // bytes.
    if (!check_size(*w, *h, error))
        return std::nullopt;
    if (*maxval == 0 || *maxval > 65535) {
        *error = "PPM maxval " + std::to_string(*maxval) + " outside 1..65535";
        return std::nullopt;
    }
    Picture p;
    p.width = static_cast<int>(*w);
    p.height = static_cast<int>(*h);
    const size_t samples = static_cast<size_t>(*w) * *h * 3;
    p.rgb.resize(samples);
    if (binary) {
        if (!r.header_end()) {
            *error = "malformed PPM header";
            return std::nullopt;
        }
        // Samples above 255 need two bytes, high byte first: 0x01 0x02 is 258.
        const size_t width = *maxval > 255 ? 2 : 1;
        // Checked once for the whole picture, so the loop can index freely. Bytes left over after
        // the last sample are ignored.
        if (r.left() < samples * width) {
            *error = "PPM data too short";
            return std::nullopt;
        }
        const uint8_t* s = data.data() + r.pos();
        for (size_t i = 0; i < samples; ++i) {
            uint32_t v = width == 2 ? (static_cast<uint32_t>(s[2 * i]) << 8 | s[2 * i + 1]) : s[i];
            // Keeps the precondition of scale_sample, since a file may hold samples above its own
            // maxval.
            if (v > *maxval)
                v = *maxval;
            p.rgb[i] = scale_sample(v, *maxval);
        }
    } else {
        for (size_t i = 0; i < samples; ++i) {
            const auto v = r.number();
            if (!v) {
                *error = "PPM data too short or malformed";
                return std::nullopt;
            }
            p.rgb[i] = scale_sample(*v > *maxval ? *maxval : *v, *maxval);
        }
    }
    return p;
}

std::optional<Picture> load_picture(const std::string& path, std::string* error) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        *error = "cannot open '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    uint8_t magic[8] = {};
    const size_t got = std::fread(magic, 1, sizeof magic, file.get());
    // The signature needs all eight bytes, while a PPM is recognised from two, so a shorter file
    // can still reach the PPM branch.
    if (got == sizeof magic && png_sig_cmp(magic, 0, sizeof magic) == 0) {
        std::rewind(file.get());
        Picture p;
        PngErrorText why{};
        if (!read_png_rows(file.get(), &p, &why)) {
            *error = "'" + path + "': " + why.text;
            return std::nullopt;
        }
        return p;
    }
    if (got >= 2 && magic[0] == 'P' && (magic[1] == '6' || magic[1] == '3')) {
        // A binary PPM of the largest accepted size with 16-bit samples,
        // plus room for its header; text PPMs are for small pictures.
        constexpr uint64_t kMaxBinary =
            static_cast<uint64_t>(kMaxPictureSide) * kMaxPictureSide * 6 + 4096;
        constexpr uint64_t kMaxText = 64u << 20;
        // The limits come to 402657280 bytes for P6 and 67108864 for P3.
        const uint64_t limit = magic[1] == '6' ? kMaxBinary : kMaxText;
        std::rewind(file.get());
        std::vector<uint8_t> data;
        uint8_t buf[65536];
        for (;;) {
            const size_t n = std::fread(buf, 1, sizeof buf, file.get());
            if (n == 0)
                break;
            // Tested before the append, so the vector's contents stay within the limit however
            // long the input is.
            if (data.size() + n > limit) {
                *error = "'" + path + "': file too large";
                return std::nullopt;
            }
            data.insert(data.end(), buf, buf + n);
        }
        // fread returns 0 both at the end and on an error; only this test tells them apart.
        if (std::ferror(file.get())) {
            *error = "cannot read '" + path + "'";
            return std::nullopt;
        }
        std::string why;
        auto p = parse_ppm(data, &why);
        if (!p)
            *error = "'" + path + "': " + why;
        return p;
    }
    *error = "'" + path + "': neither PNG nor PPM";
    return std::nullopt;
}

bool write_ppm(const std::string& path, const Picture& picture, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        *error = "cannot create '" + path + "'";
        return false;
    }
    out << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.rgb.data()),
              static_cast<std::streamsize>(picture.rgb.size()));
    // Closing flushes the last buffered bytes, so testing the stream afterwards also catches a
    // disk that fills up at the very end.
    out.close();
    if (!out) {
        *error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

} // namespace jx100
