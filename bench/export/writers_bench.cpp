/*
 * The export writers inside one process, without the process start that a
 * `pxftool export` pays: each format code saved from the prepared files of
 * bench.py (q.pxf, q16.pxf, g.pxf, bw.pxf and the raw scan image.pxf with
 * scan.pxf) a number of times, the median time of one save printed in ms.
 *
 *   export_writers_bench DIR [RUNS]
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/pixapp.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "pixplat/api.h"
#include "pixplat/testing.h"
#include "save/saveas.h"

namespace {

struct Case {
    int16_t code;
    const char* source;
    int16_t long_gray;
};

const Case CASES[] = {
    {FT_PCX_COLOR, "q.pxf", 0},  {FT_PCX_VGA16, "q16.pxf", 0}, {FT_TIF_COLOR, "q.pxf", 0},
    {FT_TIF_GRAY, "g.pxf", 1},   {FT_TIF_BW, "bw.pxf", 0},     {FT_TIF_TRUE, "q.pxf", 0},
    {FT_EPS_COLOR, "q.pxf", 0},  {FT_EPS_GRAY, "g.pxf", 1},    {FT_EPS_TRUE, "q.pxf", 0},
    {FT_TGA8_GRAY, "g.pxf", 1},  {FT_TGAM8_COLOR, "q.pxf", 0}, {FT_TGA16_COLOR, "q.pxf", 0},
    {FT_TGA16_TRUE, "q.pxf", 0}, {FT_TGA24_COLOR, "q.pxf", 0}, {FT_TGA24_TRUE, "q.pxf", 0},
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: export_writers_bench DIR [RUNS]\n");
        return 2;
    }
    std::filesystem::current_path(argv[1]);
    const int runs = argc == 3 ? std::max(1, std::atoi(argv[2])) : 9;
    setenv("PIXORA_DISPLAY", "headless", 1);
    hInst = PixRegisterExecutable(pixapp_module_info());
    if (create_list() == nullptr)
        return 1;
    hScanState = AllocResMem(0xA01, GHND, SCAN_STATE_SIZE);
    for (const Case& c : CASES) {
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) {
            IsLongGray = c.long_gray;
            const auto start = std::chrono::steady_clock::now();
            const int result = SaveAs(0, c.source, "writer.out", c.code);
            const auto end = std::chrono::steady_clock::now();
            if (result != 1) {
                std::fprintf(stderr, "export_writers_bench: code %d failed\n", c.code);
                return 1;
            }
            ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%d %.2f\n", c.code, ms[ms.size() / 2]);
    }
    PixTest_ClearTranscript();
    Implode();
    return 0;
}
