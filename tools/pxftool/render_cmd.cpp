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
#include "session.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/pixapp.h"
#include "image/create.h"
#include "image/udg.h"
#include "pixora/pxfcore.h"
#include "pixora/pxfrec.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "render/prep.h"
#include "render/progress.h"
#include "render/render.h"
#include "render/rendg.h"
#include "render/rendin.h"
#include "render/rendog.h"
#include "scan/scanpush.h"

namespace {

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
 * are already the rendered ones and are copied as the scan copies them
 * before the file is finished. Returns 0, or -1 after a message. */
int copy_pixels(const char* raw_name, HFILE raw, HFILE out) {
    if (TmpToScan(raw, out) != 0) {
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
        result = copy_pixels(o.raw, raw, out);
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

    if (!start_app_session("render"))
        return 1;
    SetProgressSink(&show_progress_line);

    const int status = run(o);
    SetProgressSink(nullptr);
    end_app_session();
    return status;
}
