/*
 * pxftool topng FILE OUT.png
 *
 * A rendered file (one byte a pixel indexing its palette) is written
 * through its palette: colour images as RGB, gray and black-and-white ones
 * as gray, the 6-bit palette values scaled to the full 8 bits. A raw scan
 * is written as the scanner delivered it: 24-bit scans as RGB (line-planar
 * or not), gray scans as their level indices spread over 0..255, black and
 * white as 0 and 255. Rows are read and written one at a time.
 */
#include "topng_cmd.h"

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pixora/pxfcore.h"
#include "pixora/pxfrec.h"
#include "png_lib.h"

namespace {

int fail(const std::string& text) {
    std::fprintf(stderr, "pxftool topng: %s\n", text.c_str());
    return 1;
}

/* A 6-bit colour register value on the 8-bit scale, v x 255 / 63 rounded:
 * 0 stays 0 and 63 becomes 255. */
uint8_t six_to_eight(uint8_t v) {
    return static_cast<uint8_t>((v * 255u + 31u) / 63u);
}

/* index of levels levels spread over 0..255. */
uint8_t level_to_eight(unsigned index, unsigned levels) {
    if (levels < 2)
        return 0;
    if (index >= levels)
        return 255;
    return static_cast<uint8_t>((index * 255u + (levels - 1) / 2) / (levels - 1));
}

/* The 8-bit colour of every palette index of a rendered file. Gray
 * palettes of more than 64 levels hold each level's index instead of a
 * 6-bit value; those are spread over 0..255. */
void palette_colours(const uint8_t pal[PXF_PAL_SIZE], const ImgDescTableRec& d,
                     uint8_t out[PXF_PAL_SIZE]) {
    const bool index_ramp = d.image_class == PXF_CLASS_GRAY && d.levels > 64;
    for (int i = 0; i < PXF_PAL_SIZE; ++i)
        out[i] = index_ramp ? level_to_eight(i / 3 < d.levels ? pal[i] : 255u, d.levels)
                            : six_to_eight(static_cast<uint8_t>(pal[i] & 63));
}

/* Writes the PNG from the rows that next_row fills; false on a libpng
 * error or a row that cannot be read. */
template <typename NextRow>
bool write_png(std::FILE* out, uint32_t width, uint32_t height, bool colour, NextRow next_row,
               std::string* error) {
    const PngLib* lib = png_lib();
    if (lib == nullptr) {
        *error = "cannot load libpng (libpng16.so.16)";
        return false;
    }
    png_structp png = lib->create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? lib->create_info_struct(png) : nullptr;
    if (info == nullptr) {
        lib->destroy_write_struct(&png, nullptr);
        *error = "cannot start the PNG";
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width) * (colour ? 3 : 1));
    bool ok = false;
    if (setjmp(*lib->set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf))) == 0) {
        lib->init_io(png, out);
        lib->set_IHDR(png, info, width, height, 8,
                      colour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                      PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        lib->write_info(png, info);
        ok = true;
        for (uint32_t y = 0; y < height && ok; ++y) {
            ok = next_row(row.data());
            if (ok)
                lib->write_row(png, row.data());
        }
        if (ok)
            lib->write_end(png, nullptr);
        else
            *error = "the file ends before its pixel data do";
    } else {
        ok = false;
        *error = "cannot write the PNG";
    }
    lib->destroy_write_struct(&png, &info);
    return ok;
}

bool read_exact(std::FILE* f, void* buf, size_t n) {
    return std::fread(buf, 1, n, f) == n;
}

} // namespace

int topng_command(const char* source, const char* dest) {
    std::FILE* in = std::fopen(source, "rb");
    if (in == nullptr)
        return fail(std::string("cannot open ") + source + ": " + std::strerror(errno));
    FileSpecHdrRec hdr;
    ImgDescTableRec d;
    uint8_t pal[PXF_PAL_SIZE];
    std::string problem;
    if (!read_exact(in, &hdr, sizeof hdr) || !read_exact(in, &d, sizeof d) ||
        !read_exact(in, pal, sizeof pal))
        problem = "not a PXF file: shorter than its 960-byte header";
    else if (pxf_magic_ok(&hdr) == 0)
        problem = "not a PXF file";
    else if (const char* p = pxf_desc_problem(&d); p != nullptr)
        problem = std::string("unusable image descriptor: ") + p;
    if (!problem.empty()) {
        std::fclose(in);
        return fail(std::string(source) + ": " + problem);
    }

    const uint32_t w = d.width;
    const bool rendered = d.version[0] != '\0';
    const bool colour = rendered ? d.image_class == PXF_CLASS_COLOR : d.bits_per_pixel == 24;
    uint8_t colours[PXF_PAL_SIZE];
    palette_colours(pal, d, colours);
    std::vector<uint8_t> line(static_cast<size_t>(w) * (colour && !rendered ? 3 : 1));

    auto next_row = [&](uint8_t* row) {
        if (!read_exact(in, line.data(), line.size()))
            return false;
        for (uint32_t x = 0; x < w; ++x) {
            if (rendered && colour) {
                for (int k = 0; k < 3; ++k)
                    row[3 * x + k] = colours[3 * line[x] + k];
            } else if (rendered) {
                row[x] = colours[3 * line[x]];
            } else if (colour) {
                for (int k = 0; k < 3; ++k)
                    row[3 * x + k] = d.line_planar == 1 ? line[k * w + x] : line[3 * x + k];
            } else {
                row[x] = d.bits_per_pixel == 1 ? (line[x] != 0 ? 255 : 0)
                                               : level_to_eight(line[x], d.levels);
            }
        }
        return true;
    };

    std::FILE* out = std::fopen(dest, "wb");
    if (out == nullptr) {
        std::fclose(in);
        return fail(std::string("cannot create ") + dest + ": " + std::strerror(errno));
    }
    std::string error;
    bool ok = write_png(out, w, d.height, colour, next_row, &error);
    std::fclose(in);
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        error = "cannot write the PNG";
    }
    if (!ok) {
        std::remove(dest);
        return fail(std::string(dest) + ": " + error);
    }
    return 0;
}
