// icon_png: writes the application's icon "pxricon" as a PNG picture for
// the desktop's icon theme, each pixel of the resource drawn as a square of
// SCALE x SCALE pixels, transparent where the resource is.
//
//   icon_png OUT.png SCALE
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <vector>

#include "pixplat/gdi.h"
#include "res/res_data.h"
#include "user/picture.h"

namespace {

using Row = std::vector<png_byte>;

// The rows of the picture as RGBA, scaled.
std::vector<Row> rgba_rows(const PixPicture& p, int scale) {
    std::vector<Row> rows;
    for (int y = 0; y < p.height; ++y) {
        Row row;
        for (int x = 0; x < p.width; ++x) {
            COLORREF c = 0;
            const bool opaque = pix::picture_colour(p.rows[y][x], &c);
            for (int i = 0; i < scale; ++i)
                row.insert(row.end(), {GetRValue(c), GetGValue(c), GetBValue(c),
                                       static_cast<png_byte>(opaque ? 255 : 0)});
        }
        rows.insert(rows.end(), static_cast<size_t>(scale), row);
    }
    return rows;
}

bool write_png(const char* path, const std::vector<Row>& rows) {
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    if (ok && setjmp(png_jmpbuf(png)) != 0)
        ok = false;
    else if (ok) {
        const auto size = static_cast<png_uint_32>(rows.size());
        png_init_io(png, f);
        png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (const Row& row : rows)
            png_write_row(png, row.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    const int scale = argc == 3 ? std::atoi(argv[2]) : 0;
    if (scale < 1 || scale > 16 || pxricon.width != pxricon.height) {
        std::fputs("usage: icon_png OUT.png SCALE (1..16)\n", stderr);
        return 2;
    }
    if (!write_png(argv[1], rgba_rows(pxricon, scale))) {
        std::fprintf(stderr, "icon_png: cannot write %s\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
