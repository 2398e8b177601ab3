/*
 * pxftool render RAW OUT --mode color|gray|optgray|bw [--levels N] [--dither]
 *
 * Runs what a scan of that mode runs once the scanner has written its raw
 * file: ScanState from the options and from the raw file's descriptor, the
 * scan's preparation, "scan.pxf" created (here OUT) and the mode's
 * renderer reading the raw file (here RAW). Progress texts go to stderr,
 * updating one line in place on a terminal; message boxes are printed on
 * stderr as "caption: text".
 */
#include "render_cmd.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/pixapp.h"
#include "image/create.h"
#include "image/udg.h"
#include "pixora/pxfcore.h"
#include "pixora/pxfrec.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "pixplat/testing.h"
#include "render/prep.h"
#include "render/progress.h"
#include "render/render.h"
#include "render/rendg.h"
#include "render/rendin.h"
#include "render/rendog.h"

namespace {

#define PID_SCAN_STATE 0xA01

struct RenderOptions {
    const char* raw = nullptr;
    const char* out = nullptr;
    int16_t mode = -1;
    int16_t levels = 256;
    int16_t dither = 0;
};

const char* const MODE_NAMES[] = {"color", "gray", "optgray", "bw"};

int usage(const std::string& problem) {
    std::fprintf(stderr, "pxftool render: %s\n", problem.c_str());
    std::fputs("usage: pxftool render RAW OUT --mode color|gray|optgray|bw [--levels N] "
               "[--dither]\n",
               stderr);
    return 2;
}

int fail(const std::string& text) {
    std::fprintf(stderr, "pxftool render: %s\n", text.c_str());
    return 1;
}

/* Parses the arguments after "render"; returns 0, or the usage status. */
int parse(int argc, char** argv, RenderOptions* o) {
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--dither") {
            o->dither = 1;
        } else if (arg == "--mode" || arg == "--levels") {
            if (i + 1 >= argc)
                return usage(arg + " needs a value");
            const std::string value = argv[++i];
            if (arg == "--mode") {
                o->mode = -1;
                for (int16_t m = 0; m < 4; ++m)
                    if (value == MODE_NAMES[m])
                        o->mode = m;
                if (o->mode < 0)
                    return usage("--mode \"" + value + "\" is not color, gray, optgray or bw");
            } else {
                char* end = nullptr;
                errno = 0;
                const long n = std::strtol(value.c_str(), &end, 10);
                if (errno != 0 || end == value.c_str() || *end != '\0' || n < 2 || n > 256)
                    return usage("--levels \"" + value + "\" is not a number 2..256");
                o->levels = static_cast<int16_t>(n);
            }
        } else if (arg.rfind("--", 0) == 0) {
            return usage("unknown option \"" + arg + "\"");
        } else if (o->raw == nullptr) {
            o->raw = argv[i];
        } else if (o->out == nullptr) {
            o->out = argv[i];
        } else {
            return usage("one raw file and one output file, not \"" + arg + "\"");
        }
    }
    if (o->raw == nullptr || o->out == nullptr)
        return usage("a raw file and an output file are needed");
    if (o->mode < 0)
        return usage("--mode is needed");
    return 0;
}

bool progress_in_place = false;
bool progress_pending = false;

/* The window-less "Scan Status": one line on stderr, rewritten in place on
 * a terminal. */
void progress_to_stderr(const char* text, int /*caption*/) {
    if (progress_in_place) {
        std::fprintf(stderr, "\r%s\x1b[K", text);
        progress_pending = true;
    } else {
        std::fprintf(stderr, "%s\n", text);
    }
}

void end_progress_line(void) {
    if (progress_pending)
        std::fputc('\n', stderr);
    progress_pending = false;
}

/* The value of field key="..." of a transcript line, its escapes undone. */
std::string transcript_field(const std::string& line, const std::string& key) {
    const std::string start = " " + key + "=\"";
    size_t i = line.find(start);
    if (i == std::string::npos)
        return "";
    std::string value;
    for (i += start.size(); i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\' || i + 1 >= line.size()) {
            value += line[i];
            continue;
        }
        const char c = line[++i];
        if (c == 'n')
            value += '\n';
        else if (c == 'r')
            value += '\r';
        else if (c == 't')
            value += '\t';
        else if (c == 'x' && i + 2 < line.size()) {
            value += static_cast<char>(std::strtol(line.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            value += c;
        }
    }
    return value;
}

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    const size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

/* Prints the message boxes shown so far, one line each. */
void print_message_boxes(void) {
    end_progress_line();
    for (const std::string& line : PixTest_Transcript())
        if (line.rfind("msgbox ", 0) == 0)
            std::fprintf(stderr, "%s: %s\n", trimmed(transcript_field(line, "caption")).c_str(),
                         transcript_field(line, "text").c_str());
    PixTest_ClearTranscript();
}

/* Opens the raw file as the scan does and reads its descriptor; checks it
 * fits the mode. The renderers open it again for reading and writing, so
 * it is opened that way here already. Returns the open handle, or
 * HFILE_ERROR after a message. */
HFILE open_raw(const RenderOptions& o, ImgDescTableRec* desc) {
    OFSTRUCT of;
    const HFILE fh = OpenFile(o.raw, &of, OF_READWRITE);
    if (fh == HFILE_ERROR) {
        fail(std::string("cannot open ") + o.raw + " for reading and writing");
        return HFILE_ERROR;
    }
    FileSpecHdrRec hdr;
    std::string problem;
    if (_lread(fh, &hdr, sizeof hdr) != sizeof hdr ||
        _lread(fh, desc, sizeof *desc) != sizeof *desc)
        problem = "not a PXF file: shorter than its 192-byte header";
    else if (pxf_magic_ok(&hdr) == 0)
        problem = "not a PXF file";
    else if (const char* p = pxf_desc_problem(desc); p != nullptr)
        problem = std::string("unusable image descriptor: ") + p;
    else if (desc->version[0] != '\0')
        problem = "a rendered file, not a raw scan";
    else if ((desc->bits_per_pixel == 24) !=
             (o.mode == SCAN_MODE_COLOR || o.mode == SCAN_MODE_OPTGRAY))
        problem = "a raw scan of " + std::to_string(desc->bits_per_pixel) +
                  "-bit pixels, which --mode " + MODE_NAMES[o.mode] + " does not render";
    if (!problem.empty()) {
        _lclose(fh);
        fail(std::string(o.raw) + ": " + problem);
        return HFILE_ERROR;
    }
    return fh;
}

/* A gray scan without dithering and a black-and-white scan: the raw data
 * are already the rendered ones and are copied line by line before the
 * file is finished. Returns 0, or -1 after a message. */
int copy_lines(const char* raw_name, HFILE raw, HFILE out, uint16_t width, uint16_t height) {
    std::vector<uint8_t> line(width);
    bool copied = _llseek(raw, PXF_DATA_POS, 0) == PXF_DATA_POS &&
                  _llseek(out, PXF_DATA_POS, 0) == PXF_DATA_POS;
    for (uint16_t y = 0; copied && y < height; ++y)
        copied =
            _lread(raw, line.data(), width) == width && _lwrite(out, line.data(), width) == width;
    if (!copied) {
        fail(std::string("cannot copy the pixels of ") + raw_name);
        return -1;
    }
    return UpdatePXfFile(out);
}

int run(const RenderOptions& o) {
    std::error_code ec;
    if (std::filesystem::equivalent(o.raw, o.out, ec))
        return fail(std::string("the output would replace the raw file ") + o.raw);

    ImgDescTableRec desc;
    const HFILE raw = open_raw(o, &desc);
    if (raw == HFILE_ERROR)
        return 1;
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        _lclose(raw);
        return fail("cannot lock ScanState");
    }
    state->scan_mode = o.mode;
    state->dither = o.dither;
    state->levels = o.levels;
    state->width = desc.width;
    state->height = desc.height;
    GlobalUnlock(hScanState);

    PrepareScanRender(o.mode, o.dither, o.levels);
    const HFILE out = CreatePXfFile(o.out, o.mode);
    if (out == HFILE_ERROR) {
        _lclose(raw);
        return 1;
    }
    RawScanName = o.raw;
    int result;
    switch (o.mode) {
    case SCAN_MODE_COLOR:
        result = RenderColor(out, raw);
        break;
    case SCAN_MODE_OPTGRAY:
        result = RenderOptGray(out, raw);
        break;
    case SCAN_MODE_GRAY:
        if (o.dither != 0) {
            result = RenderGray(out, raw);
            break;
        }
        [[fallthrough]];
    default:
        result = copy_lines(o.raw, raw, out, desc.width, desc.height);
        break;
    }
    /* The renderers leave open what a failed scan leaves open; a failed
     * render leaves no output behind. */
    _lclose(raw);
    if (result != 0) {
        _lclose(out);
        std::remove(o.out);
    }
    return result == 0 ? 0 : 1;
}

} // namespace

int render_command(int argc, char** argv) {
    RenderOptions o;
    if (const int status = parse(argc, argv, &o); status != 0)
        return status;

    hInst = PixRegisterExecutable(pixapp_module_info());
    if (create_list() == nullptr)
        return fail("cannot create the resource list");
    hScanState = AllocResMem(PID_SCAN_STATE, GHND, SCAN_STATE_SIZE);
    if (hScanState == 0) {
        Implode();
        return fail("cannot allocate ScanState");
    }
    progress_in_place = isatty(STDERR_FILENO) != 0;
    SetProgressSink(&progress_to_stderr);

    const int status = run(o);
    print_message_boxes();
    SetProgressSink(nullptr);
    Implode();
    hScanState = 0;
    return status;
}
