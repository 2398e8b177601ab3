/*
 * EPS writers. The header draws a W x H picture of 8-bit samples scaled to
 * W x H points, read row by row with readhexstring: through image for gray
 * and through colorimage with one procedure per component for colour.
 */
#include "save/eps.h"

#include <cstdarg>
#include <cstdio>

#include "image/pxf.h"
#include "pixora/pxfrec.h"
#include "save/saveas.h"

namespace {

/* Rows per strip of the rendered writers and source bytes per strip of the
 * true-colour writer. */
#define EPS_STRIP_BYTES 8192
#define EPS_TRUE_STRIP_BYTES 3006

const char SHOWPAGE[] = "showpage\r\n";

/* Appends one formatted line; false when it does not fit. */
bool add_line(char* buf, size_t size, size_t& len, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
bool add_line(char* buf, size_t size, size_t& len, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buf + len, size - len, format, args);
    va_end(args);
    if (n < 0 || static_cast<size_t>(n) >= size - len)
        return false;
    len += static_cast<size_t>(n);
    return true;
}

/* The header lines in front of the samples. Returns their length, 0 when
 * they do not fit. */
size_t build_header(char* buf, size_t size, int w, int h, bool colour) {
    size_t n = 0;
    bool ok = add_line(buf, size, n, "%s!PS-Adobe-2.0 EPSF-1.2\r\n", "%") &&
              add_line(buf, size, n, "%sCreator: Pixora 2.0\r\n", "%%") &&
              add_line(buf, size, n, "%sTitle: Pixora processed image\r\n", "%%") &&
              add_line(buf, size, n, "%sBoundingBox 0 0 %d %d\r\n", "%%", w, h) &&
              add_line(buf, size, n,
                       "%sDocumentFonts  Helvetica Helvetica-Bold Helvetica-Oblique "
                       "Times-Roman\r\n",
                       "%%") &&
              add_line(buf, size, n, "%sPages 1\r\n", "%%") &&
              add_line(buf, size, n, "%sEndComments\r\n", "%%") &&
              add_line(buf, size, n, "/rstr %d string def\r\n", w);
    if (ok && colour)
        ok = add_line(buf, size, n, "/gstr %d string def\r\n", w) &&
             add_line(buf, size, n, "/bstr %d string def\r\n", w);
    ok = ok && add_line(buf, size, n, "%d %d scale\r\n", w, h) &&
         add_line(buf, size, n, "%d %d 8\r\n", w, h) &&
         add_line(buf, size, n, "[%d 0 0 -%d 0 %d]\r\n", w, h, h) &&
         add_line(buf, size, n, "{currentfile rstr readhexstring pop}\r\n");
    if (ok && colour)
        ok = add_line(buf, size, n, "{currentfile gstr readhexstring pop}\r\n") &&
             add_line(buf, size, n, "{currentfile bstr readhexstring pop}\r\n") &&
             add_line(buf, size, n, "true 3\r\n") && add_line(buf, size, n, "colorimage\r\n");
    else
        ok = ok && add_line(buf, size, n, "image\r\n");
    return ok ? n : 0;
}

bool write_header(uint8_t* LocalBuf, uint16_t w, uint16_t h, bool colour) {
    char* text = reinterpret_cast<char*>(LocalBuf);
    const size_t n = build_header(text, LOCAL_BUF_SIZE, w, h, colour);
    return n != 0 && put_strip(LocalBuf, static_cast<uint32_t>(n), outfh) != 0;
}

/* Text bytes of one image row: three lines for colour, one for gray. */
uint32_t row_text_bytes(uint16_t w, bool colour) {
    return colour ? 6u * w + 6u : 2u * w + 2u;
}

/* A row's text and the gathering limit must fit EncBuf. */
bool row_fits(uint16_t w, bool colour) {
    return EPS_GATHER_LIMIT + row_text_bytes(w, colour) <= ENC_BUF_SIZE;
}

bool read_size(HFILE fh) {
    const uint16_t kept_class = ImgDescTable.image_class;
    const bool ok = get_img_info(fh, &Scan_Width, &Scan_Height) != 0;
    ImgDescTable.image_class = kept_class;
    return ok;
}

/* Encodes rows one after another into out, writing whenever more than the
 * gathering limit has collected and after the last row. */
template <typename Encode> int put_rows(uint8_t* out, HFILE fh, uint32_t rows, Encode encode) {
    uint8_t* p = out;
    for (uint32_t r = 0; r < rows; ++r) {
        p = encode(p, r);
        const uint32_t gathered = static_cast<uint32_t>(p - out);
        if (gathered > EPS_GATHER_LIMIT || r + 1 == rows) {
            if (put_strip(out, gathered, fh) == 0)
                return 0;
            p = out;
        }
    }
    return 1;
}

/* The colour and gray writers: the rendered source in strips of whole
 * rows from its pixel data at 960. */
int write_rendered(bool gray, const char* source, const char* dest, uint8_t* ScanBuf,
                   uint8_t* EncBuf, uint8_t* PalBuf, uint8_t* LocalBuf) {
    if (PalBuf == nullptr || ScanBuf == nullptr || EncBuf == nullptr || LocalBuf == nullptr)
        return 0;
    if (!open_save_files(source, dest) || !read_size(infh))
        return finish_save(false);
    const uint16_t w = Scan_Width;
    const bool colour = !gray && ImgDescTable.image_class == PXF_CLASS_COLOR;
    SaveStrips plan;
    if (!row_fits(w, colour) || plan_save_strips(EPS_STRIP_BYTES, w, Scan_Height, &plan) == 0)
        return finish_save(false);
    if (!write_header(LocalBuf, w, Scan_Height, colour) ||
        seek_source(PXF_DATA_POS) != PXF_DATA_POS)
        return finish_save(false);
    for (uint32_t s = 0; s < plan.count; ++s) {
        const uint32_t bytes = (s + 1 == plan.count ? plan.last_rows : plan.rows) * w;
        if (get_strip(ScanBuf, bytes, infh) == 0)
            return finish_save(false);
        const int ok = colour
                           ? put_eps_strip(ScanBuf, PalBuf, EncBuf, w, outfh, 0, bytes)
                           : put_eps_gray_strip(ScanBuf, PalBuf, EncBuf, w, outfh, bytes, LocalBuf);
        if (ok == 0)
            return finish_save(false);
    }
    return finish_save(
        put_strip(reinterpret_cast<const uint8_t*>(SHOWPAGE), sizeof SHOWPAGE - 1, outfh) != 0);
}

} // namespace

int put_eps_strip(const uint8_t* strip, const uint8_t* palette, uint8_t* out, uint16_t width,
                  HFILE fh, int /*unused*/, uint32_t strip_bytes) {
    if (width == 0)
        return 0;
    HexDigits digits[3];
    for (int c = 0; c < 3; ++c)
        hex_digits_of_component(&digits[c], palette, c);
    return put_rows(out, fh, strip_bytes / width, [&](uint8_t* p, uint32_t r) {
        for (const HexDigits& d : digits)
            p = put_hex_line(p, strip + r * width, width, &d);
        return p;
    });
}

int put_eps_gray_strip(const uint8_t* strip, const uint8_t* palette, uint8_t* out, uint16_t width,
                       HFILE fh, uint32_t strip_bytes, uint8_t* table) {
    if (width == 0)
        return 0;
    build_gray_table(table, palette, ImgDescTable.levels);
    HexDigits digits;
    hex_digits_of(&digits, table);
    return put_rows(out, fh, strip_bytes / width, [&](uint8_t* p, uint32_t r) {
        return put_hex_line(p, strip + r * width, width, &digits);
    });
}

int pxf2eps(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
            uint8_t* PalBuf, uint8_t* LocalBuf) {
    return write_rendered(false, source, dest, ScanBuf, EncBuf, PalBuf, LocalBuf);
}

int pxf2epsgray(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
                uint8_t* PalBuf, uint8_t* LocalBuf) {
    return write_rendered(true, source, dest, ScanBuf, EncBuf, PalBuf, LocalBuf);
}

int rgb2eps(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
            uint8_t* PalBuf, uint8_t* LocalBuf) {
    if (PalBuf == nullptr || ScanBuf == nullptr || EncBuf == nullptr || LocalBuf == nullptr)
        return 0;
    infh = _lopen(source, READ);
    if (infh == HFILE_ERROR || seek_source(PXF_DATA_POS) != PXF_DATA_POS)
        return finish_save(false);
    outfh = _lcreat(dest, 0);
    if (outfh == HFILE_ERROR)
        return finish_save(false);
    const HFILE scan = _lopen(RENDERED_SCAN_FILE, READ);
    if (scan == HFILE_ERROR)
        return finish_save(false);
    const bool sized = read_size(scan);
    if (_lclose(scan) != 0 || !sized)
        return finish_save(false);

    const uint16_t w = Scan_Width;
    SaveStrips plan;
    if (plan_save_strips(EPS_TRUE_STRIP_BYTES, 3u * w, Scan_Height, &plan) == 0 ||
        !write_header(LocalBuf, w, Scan_Height, true))
        return finish_save(false);
    for (uint32_t s = 0; s < plan.count; ++s) {
        const uint32_t rows = s + 1 == plan.count ? plan.last_rows : plan.rows;
        const uint32_t bytes = rows * 3u * w;
        if (get_strip(ScanBuf, bytes, infh) == 0)
            return finish_save(false);
        /* A row's red, green and blue samples stand in the raw scan as the
         * three lines of the row are written: each plane becomes a line. */
        uint8_t* p = EncBuf;
        for (uint32_t line = 0; line < 3 * rows; ++line)
            p = put_hex_line(p, ScanBuf + line * w, w, nullptr);
        if (put_strip(EncBuf, rows * 6u + bytes * 2u, outfh) == 0)
            return finish_save(false);
    }
    return finish_save(
        put_strip(reinterpret_cast<const uint8_t*>(SHOWPAGE), sizeof SHOWPAGE - 1, outfh) != 0);
}
