/*
 * pxftool: inspects PXF image files from the command line.
 *
 *   pxftool info FILE   prints the file header and the image descriptor,
 *                       one "name value" line per field
 *   pxftool render RAW OUT --mode color|gray|optgray|bw [--levels N] [--dither]
 *                       renders a raw scan file as a scan of that mode does
 *   pxftool topng FILE OUT.png
 *                       writes a PNG picture of a rendered or raw file
 *   pxftool export SRC DST FORMAT
 *                       writes a rendered file in a format of the Save As list
 *
 * Exit status: 0 success, 1 failure (the reason on stderr), 2 wrong usage,
 * 3 refused (export: the image's class or levels do not fit the format).
 */
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "export_cmd.h"
#include "pixora/pxfcore.h"
#include "pixora/pxfrec.h"
#include "render_cmd.h"
#include "topng_cmd.h"

namespace {

const char USAGE[] =
    "usage: pxftool info FILE\n"
    "       pxftool render RAW OUT --mode color|gray|optgray|bw [--levels N] [--dither]\n"
    "       pxftool topng FILE OUT.png\n"
    "       pxftool export SRC DST FORMAT\n"
    "       pxftool --help | --version\n"
    "  info FILE   print the header and image descriptor of a PXF file\n"
    "  render      render a raw scan file into a PXF file as a scan of that mode does\n"
    "              (--levels: colours or gray shades, 2..256, default 256)\n"
    "  topng       write a PNG picture of a rendered or raw PXF file\n"
    "  export      write a rendered PXF file in a Save As format, given by its code\n"
    "              0..16 or its name (pxftool export prints the names)\n";

int usage_error() {
    std::fputs(USAGE, stderr);
    return 2;
}

int fail(const std::string& text) {
    std::fprintf(stderr, "pxftool: %s\n", text.c_str());
    return 1;
}

/* A text field of the file, up to its first NUL, in quotes; bytes outside
 * printable ASCII shown as \xHH. */
std::string quoted(const char* field, size_t size) {
    std::string out = "\"";
    for (size_t i = 0; i < size && field[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}

const char* class_name(uint16_t image_class) {
    switch (image_class) {
    case PXF_CLASS_COLOR:
        return " (colour)";
    case PXF_CLASS_GRAY:
        return " (gray)";
    case PXF_CLASS_BW:
        return " (black and white)";
    default:
        return " (unknown)";
    }
}

void print_records(long file_size, const FileSpecHdrRec& h, const ImgDescTableRec& d) {
    std::printf("file_size %ld\n", file_size);
    std::printf("magic %s\n", quoted(h.magic, sizeof h.magic).c_str());
    std::printf("spec_const %u\n", h.spec_const);
    std::printf("hdr_length %u\n", h.hdr_length);
    std::printf("image_count %u\n", h.image_count);
    std::printf("desc_offset %u\n", h.desc_offset);
    std::printf("image_number %u\n", d.image_number);
    std::printf("desc_length %u\n", d.desc_length);
    std::printf("image_class %u%s\n", d.image_class, class_name(d.image_class));
    std::printf("line_planar %u\n", d.line_planar);
    std::printf("width %u\n", d.width);
    std::printf("height %u\n", d.height);
    std::printf("bits_per_pixel %u\n", d.bits_per_pixel);
    std::printf("levels %u\n", d.levels);
    std::printf("data_size %lu\n", static_cast<unsigned long>(d.data_size));
    std::printf("version %s\n", quoted(d.version, sizeof d.version).c_str());
    std::printf("pal_entries %u\n", d.pal_entries);
    std::printf("pal_entry_bits %u\n", d.pal_entry_bits);
    std::printf("data_offset %lu\n", static_cast<unsigned long>(d.data_offset));
    std::printf("pal_offset %lu\n", static_cast<unsigned long>(d.pal_offset));
}

int info(const char* name) {
    std::FILE* f = std::fopen(name, "rb");
    if (f == nullptr)
        return fail(std::string("cannot open ") + name + ": " + std::strerror(errno));

    FileSpecHdrRec hdr;
    ImgDescTableRec desc;
    const size_t got_hdr = std::fread(&hdr, 1, sizeof hdr, f);
    const size_t got_desc = got_hdr == sizeof hdr ? std::fread(&desc, 1, sizeof desc, f) : 0;
    const bool read_error = std::ferror(f) != 0;
    long file_size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        file_size = std::ftell(f);
    std::fclose(f);

    if (read_error)
        return fail(std::string("cannot read ") + name);
    if (got_hdr + got_desc < sizeof hdr + sizeof desc)
        return fail(std::string(name) + ": not a PXF file: " + std::to_string(got_hdr + got_desc) +
                    " bytes, shorter than its " + std::to_string(sizeof hdr + sizeof desc) +
                    "-byte header");
    if (pxf_magic_ok(&hdr) == 0)
        return fail(std::string(name) + ": not a PXF file: its magic is " +
                    quoted(hdr.magic, sizeof hdr.magic) + ", not \"PXF\"");

    print_records(file_size, hdr, desc);
    if (const char* problem = pxf_desc_problem(&desc); problem != nullptr)
        return fail(std::string(name) + ": unusable image descriptor: " + problem);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "-V") == 0 || std::strcmp(argv[1], "--version") == 0)) {
        std::puts("pxftool " PIXORA_VERSION);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "info") == 0)
        return info(argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "render") == 0)
        return render_command(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "export") == 0)
        return export_command(argc - 2, argv + 2);
    if (argc == 4 && std::strcmp(argv[1], "topng") == 0)
        return topng_command(argv[2], argv[3]);
    return usage_error();
}
