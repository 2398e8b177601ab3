// The renders timed inside one process, without the start of a process:
// each run prepares the scan, creates the rendered file and runs the
// mode's renderer, as pxftool render does. Prints the median milliseconds
// of each task, one "name ms" line each.
//   render_inprocess DIR RUNS [TASK]
// TASK names the one task to run (for a profiler); all run without it.
// DIR holds color.raw, gray.raw and og.raw (see bench.py).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/pixapp.h"
#include "image/create.h"
#include "pixora/pxfrec.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "render/prep.h"
#include "render/render.h"
#include "render/rendg.h"
#include "render/rendin.h"
#include "render/rendog.h"

namespace {

struct Task {
    const char* name;
    const char* raw;
    int16_t mode, dither, levels;
    int (*renderer)(HFILE, HFILE);
};

const Task TASKS[] = {
    {"color-254", "color.raw", SCAN_MODE_COLOR, 0, 254, &RenderColor},
    {"color-254-dither", "color.raw", SCAN_MODE_COLOR, 1, 254, &RenderColor},
    {"gray-bw-dither", "gray.raw", SCAN_MODE_GRAY, 1, 256, &RenderGray},
    {"optgray-256", "og.raw", SCAN_MODE_OPTGRAY, 0, 256, &RenderOptGray},
};

/* One render; false when a step fails. */
bool render_once(const Task& t, const std::string& raw) {
    OFSTRUCT of;
    const HFILE in = OpenFile(raw.c_str(), &of, OF_READ);
    ImgDescTableRec desc;
    if (in == HFILE_ERROR || _llseek(in, PXF_DESC_POS, 0) != PXF_DESC_POS ||
        _lread(in, &desc, sizeof desc) != sizeof desc)
        return false;
    auto* s = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    s->scan_mode = t.mode;
    s->dither = t.dither;
    s->levels = t.levels;
    s->width = desc.width;
    s->height = desc.height;
    GlobalUnlock(hScanState);
    PrepareScanRender(t.mode, t.dither, t.levels);
    const HFILE out = CreatePXfFile("inprocess.pxf", t.mode);
    RawScanName = raw.c_str();
    const bool ok = out != HFILE_ERROR && t.renderer(out, in) == 0;
    _lclose(in);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: render_inprocess DIR RUNS [TASK]\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    const int runs = std::max(1, std::atoi(argv[2]));
    hInst = PixRegisterExecutable(pixapp_module_info());
    if (create_list() == nullptr)
        return 1;
    hScanState = AllocResMem(0xA01, GHND, SCAN_STATE_SIZE);
    const std::string only = argc == 4 ? argv[3] : "";
    for (const Task& t : TASKS) {
        if (!only.empty() && only != t.name)
            continue;
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (!render_once(t, dir + "/" + t.raw)) {
                std::fprintf(stderr, "render_inprocess: %s failed\n", t.name);
                return 1;
            }
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%s %.2f\n", t.name, ms[ms.size() / 2]);
    }
    Implode();
    return 0;
}
