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
#include "pixplat/testing.h"
#include "save/saveas.h"

namespace {

#define PID_SCAN_STATE 0xA01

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

/* Reads the quoted transcript value that opens at line[pos] into value,
 * its escapes undone. Returns the position after it, or npos. */
size_t read_quoted(const std::string& line, size_t pos, std::string& value) {
    value.clear();
    if (pos >= line.size() || line[pos] != '"')
        return std::string::npos;
    for (size_t i = pos + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"')
            return i + 1;
        if (c != '\\' || i + 1 >= line.size()) {
            value += c;
            continue;
        }
        const char e = line[++i];
        if (e == 'n')
            value += '\n';
        else if (e == 'r')
            value += '\r';
        else if (e == 't')
            value += '\t';
        else if (e == 'x' && i + 2 < line.size()) {
            value += static_cast<char>(std::strtol(line.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            value += e;
        }
    }
    return std::string::npos;
}

/* The message boxes of the transcript ("msgbox caption=\"...\" text=\"...\"
 * ...") as "caption: text", the caption without its surrounding blanks. */
void print_message_boxes() {
    const std::string caption_key = "msgbox caption=";
    const std::string text_key = " text=";
    for (const std::string& line : PixTest_Transcript()) {
        if (line.rfind(caption_key, 0) != 0)
            continue;
        std::string caption;
        std::string text;
        const size_t after = read_quoted(line, caption_key.size(), caption);
        if (after == std::string::npos || line.compare(after, text_key.size(), text_key) != 0 ||
            read_quoted(line, after + text_key.size(), text) == std::string::npos)
            continue;
        const size_t a = caption.find_first_not_of(' ');
        const size_t b = caption.find_last_not_of(' ');
        caption = a == std::string::npos ? "" : caption.substr(a, b - a + 1);
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
    PixTest_ClearTranscript();
}

/* The application's side of a save: its string table, its resource list
 * and ScanState. */
bool start_app() {
    hInst = PixRegisterExecutable(pixapp_module_info());
    if (hInst == 0 || create_list() == nullptr)
        return false;
    hScanState = AllocResMem(PID_SCAN_STATE, GHND, SCAN_STATE_SIZE);
    return hScanState != 0;
}

} // namespace

int export_command(int argc, char** argv) {
    if (argc != 3)
        return usage(nullptr);
    const int code = parse_format(argv[2]);
    if (code < 0)
        return usage((std::string("unknown format \"") + argv[2] + "\"").c_str());
    setenv("PIXORA_DISPLAY", "headless", 1);
    if (!start_app()) {
        std::fprintf(stderr, "pxftool: cannot set up the application's memory\n");
        return 1;
    }
    IsLongGray = long_gray_of(argv[0]);
    const int result = SaveAs(0, argv[0], argv[1], static_cast<int16_t>(code));
    print_message_boxes();
    Implode();
    if (result == 1 && save_refusal != 0)
        return 3;
    if (result == 1)
        return 0;
    std::fprintf(stderr, "pxftool: unable to save %s\n", argv[1]);
    return 1;
}
