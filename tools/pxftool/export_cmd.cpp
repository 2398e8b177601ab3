/*
 * pxftool export SRC DST FORMAT: writes the rendered PXF file SRC as DST in
 * one of the 17 formats of the Save As list, given by its code 0..16 or its
 * name, through the application's save-as dispatcher. The true-colour
 * formats take their samples from "image.pxf" and their size from
 * "scan.pxf" in the current directory, as a save from the application
 * does. Message boxes the dispatcher shows are printed on stderr, one line
 * each, as "caption: text".
 */
#include "export_cmd.h"
#include "session.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/pixapp.h"
#include "pixora/pxfrec.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "pixplat/api.h"
#include "save/saveas.h"

namespace {

struct FormatName {
    const char* name;
    int16_t code;
};

const FormatName FORMATS[] = {
    {"pxf-color", FT_PXF_COLOR},
    {"pxf-gray", FT_PXF_GRAY},
    {"pcx-color", FT_PCX_COLOR},
    {"pcx-vga16", FT_PCX_VGA16},
    {"tiff-color", FT_TIF_COLOR},
    {"tiff-gray", FT_TIF_GRAY},
    {"tiff-bw", FT_TIF_BW},
    {"tiff-truecolor", FT_TIF_TRUE},
    {"eps-color", FT_EPS_COLOR},
    {"eps-gray", FT_EPS_GRAY},
    {"eps-truecolor", FT_EPS_TRUE},
    {"tga8-gray", FT_TGA8_GRAY},
    {"tgam8-color", FT_TGAM8_COLOR},
    {"tga16-color", FT_TGA16_COLOR},
    {"tga16-truecolor", FT_TGA16_TRUE},
    {"tga24-color", FT_TGA24_COLOR},
    {"tga24-truecolor", FT_TGA24_TRUE},
};

bool equal_ignoring_case(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        const char ca = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
        const char cb = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (ca != cb)
            return false;
    }
    return *a == *b;
}

/* The format code of a number 0..16 or a name, -1 for anything else. */
int parse_format(const char* text) {
    if (*text >= '0' && *text <= '9') {
        char* end = nullptr;
        const long code = std::strtol(text, &end, 10);
        return *end == '\0' && code <= FT_LAST ? static_cast<int>(code) : -1;
    }
    for (const FormatName& f : FORMATS) {
        if (equal_ignoring_case(text, f.name))
            return f.code;
    }
    return -1;
}

int usage(const char* problem) {
    if (problem != nullptr)
        std::fprintf(stderr, "pxftool: %s\n", problem);
    std::fprintf(stderr, "usage: pxftool export SRC DST FORMAT\nformats:");
    for (const FormatName& f : FORMATS)
        std::fprintf(stderr, " %d %s%s", f.code, f.name, f.code == FT_LAST ? "\n" : ",");
    return 2;
}

/* As showing the image would: 1 for a gray image of more than 64 levels.
 * The header is read without a message; the save reports a bad file. */
int16_t long_gray_of(const char* source) {
    const HFILE fh = _lopen(source, READ);
    if (fh == HFILE_ERROR)
        return 0;
    FileSpecHdrRec hdr;
    ImgDescTableRec desc;
    const bool read =
        _lread(fh, &hdr, sizeof hdr) == sizeof hdr && _lread(fh, &desc, sizeof desc) == sizeof desc;
    _lclose(fh);
    return read && desc.image_class == PXF_CLASS_GRAY && desc.levels > 64 ? 1 : 0;
}

} // namespace

int export_command(int argc, char** argv) {
    if (argc != 3)
        return usage(nullptr);
    const int code = parse_format(argv[2]);
    if (code < 0)
        return usage((std::string("unknown format \"") + argv[2] + "\"").c_str());
    if (!start_app_session("export"))
        return 1;
    IsLongGray = long_gray_of(argv[0]);
    const int result = SaveAs(0, argv[0], argv[1], static_cast<int16_t>(code));
    end_app_session();
    if (result == 1 && save_refusal != 0)
        return 3;
    if (result == 1)
        return 0;
    std::fprintf(stderr, "pxftool: unable to save %s\n", argv[1]);
    return 1;
}
