/*
 * The dithered mapping pass of colour rendering.
 */
#include "render/quantd.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/message.h"
#include "core/pixapp.h"
#include "image/pxf.h"
#include "image/tlp.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "render/hist.h"
#include "render/progress.h"
#include "render/render.h"
#include "render/rendin.h"
#include "render/rendmath.h"

#define MSG_DITHER_STATE_LOCK 240
#define MSG_ERRBUF_ALLOC 241
#define MSG_ERRBUF_LOCK 242
#define MSG_BUFFER_ALLOC 243
#define MSG_BUFFER_LOCK 244
#define MSG_READ_TMP 238
#define MSG_WRITE_PXF 239

namespace {

/* The colours searched for the cube: black, the 254 palette positions,
 * white. */
uint8_t candidates[768];
uint8_t clamp[256];
/* The blue part of each candidate's distance from each of the 32 blues,
 * shifted to its place in a search key. A key is at most
 * 11907 x 256 + 255, below 2 to the 24th, so keys and their sums are held
 * exactly as floats, whose minimum and maximum go four at a time. */
typedef float Keys4 __attribute__((vector_size(16)));
Keys4 blue_keys[256][8];
/* The green part likewise, by candidate and green. */
float green_keys[256][32];

int fail(int msg) {
    AlertR(msg);
    CleanProcResource(PID_QUANT_DITHER);
    return -1;
}

/* Allocates and locks a block of the pass; null when either fails. */
void* alloc_locked(DWORD size, HGLOBAL* h) {
    *h = AllocResMem(PID_QUANT_DITHER, GHND, size);
    return *h != 0 ? GlobalLock(*h) : nullptr;
}

/* Reads the bytes of lines lines into place as the file holds them:
 * triplets, or each line as three planes, which the planes kernel dithers
 * where they are. */
bool read_lines(HFILE input, uint8_t* place, uint32_t width, uint32_t lines) {
    const UINT bytes = 3 * width * lines;
    return _lread(input, place, bytes) == bytes;
}

static_assert(QUANT_MAX_WIDTH <= DITHER_MAX_WIDTH, "the pass's lines fit the dithering");

/* dither_fscolor in the layout of the file's lines, which the pass has
 * checked to be no wider than the kernel holds. */
void dither_lines(uint8_t* buf, int8_t* err, uint32_t width, uint32_t lines, uint32_t row_len,
                  bool line_planar) {
    const auto kernel = line_planar ? &dither_fscolor_planes : &dither_fscolor;
    (void)kernel(buf, err, static_cast<uint16_t>(width), lines, row_len, clamp, Smallhist, rm, gm,
                 bm);
}

/* Bounds on the squared distance from a candidate component v (0..63) to
 * the doubled cell corners of a range of cells along one axis, nearest and
 * farthest: the 8 corners 16 n, 16 n + 2, .. 16 n + 14 of quarter n of the
 * axis, or the 4 corners 8 n .. 8 n + 6 of eighth n. */
struct AxisBounds {
    uint16_t near_quarter[4][64], far_quarter[4][64];
    uint16_t near_eighth[8][64], far_eighth[8][64];
};

constexpr AxisBounds make_axis_bounds() {
    AxisBounds a{};
    auto set = [](uint16_t* near, uint16_t* far, int lo, int hi) {
        for (int v = 0; v < 64; ++v) {
            const int n = v < lo ? lo - v : v > hi ? v - hi : (v - lo) & 1;
            const int f = v - lo > hi - v ? v - lo : hi - v;
            near[v] = static_cast<uint16_t>(n * n);
            far[v] = static_cast<uint16_t>(f * f);
        }
    };
    for (int n = 0; n < 4; ++n)
        set(a.near_quarter[n], a.far_quarter[n], 16 * n, 16 * n + 14);
    for (int n = 0; n < 8; ++n)
        set(a.near_eighth[n], a.far_eighth[n], 8 * n, 8 * n + 6);
    return a;
}

constexpr AxisBounds AXIS = make_axis_bounds();

/* The candidates that can be the nearest to a corner of a block of cells,
 * from the candidates of from[0..count) in their order; returns how many.
 * The axis bounds give each candidate a distance that no corner of the
 * block is nearer than, and one that no corner is farther than; the least
 * of the far ones bounds the distance from every corner to its nearest
 * candidate. A candidate whose near distance is above it is farther from
 * every corner than the one that gives it, so it can neither be the
 * nearest to a corner nor tie with the nearest. The red and green parts
 * of the bounds come by position in from, the blue ones by value. */
int block_candidates(const uint8_t* from, int count, const uint32_t* rg_near,
                     const uint32_t* rg_far, const uint16_t* near_b, const uint16_t* far_b,
                     uint8_t* list) {
    uint32_t bound = UINT32_MAX;
    for (int t = 0; t < count; ++t) {
        const uint32_t far = rg_far[t] + far_b[candidates[3 * from[t] + 2] & 63];
        bound = far < bound ? far : bound;
    }
    int n = 0;
    for (int t = 0; t < count; ++t)
        if (rg_near[t] + near_b[candidates[3 * from[t] + 2] & 63] <= bound)
            list[n++] = from[t];
    return n;
}

/* The red and green parts of the bounds of the candidates of
 * from[0..count) for a red and a green range. */
void red_green_bounds(const uint8_t* from, int count, const uint16_t* near_r, const uint16_t* far_r,
                      const uint16_t* near_g, const uint16_t* far_g, uint32_t* rg_near,
                      uint32_t* rg_far) {
    for (int t = 0; t < count; ++t) {
        const uint8_t* c = candidates + 3 * from[t];
        rg_near[t] = static_cast<uint32_t>(near_r[c[0] & 63] + near_g[c[1] & 63]);
        rg_far[t] = static_cast<uint32_t>(far_r[c[0] & 63] + far_g[c[1] & 63]);
    }
}

/* The candidates of the blocks of 8 x 8 x 8 cells in the red quarter being
 * searched, by green and blue quarter; and of the blocks of 4 x 4 x 4 cells
 * in the red eighth within it, by green and blue eighth. */
uint8_t quarter_list[16][256];
int quarter_count[16];
uint8_t block_list[64][256];
int block_count[64];

/* The colour table of the whole cube: each cell's 5-bit corner doubled to
 * the palette's 6 bits and given the nearest of candidate positions
 * 1..searched, by find_closesta's rule (the least sum of squared component
 * differences, the lowest position on a tie). A key of distance x 256 +
 * position orders the candidates by distance, then by position, so the
 * least key wins. Each block of 4 x 4 x 4 cells searches only its own
 * candidates, four greens of a row of four blues at a time. */
void build_cube_table(int searched) {
    candidates[0] = candidates[1] = candidates[2] = 0;
    for (int i = 0; i < 254; ++i) {
        candidates[3 * (i + 1)] = rm[i];
        candidates[3 * (i + 1) + 1] = gm[i];
        candidates[3 * (i + 1) + 2] = bm[i];
    }
    candidates[765] = candidates[766] = candidates[767] = 63;
    FillSquares();
    auto square = [](int d) { return static_cast<int32_t>(squares[(d < 0 ? -d : d) & 63]); };
    uint8_t all[256];
    for (int c = 1; c <= searched; ++c) {
        all[c - 1] = static_cast<uint8_t>(c);
        for (int k = 0; k < 32; ++k) {
            green_keys[c][k] = static_cast<float>(square(candidates[3 * c + 1] - 2 * k) << 8);
            blue_keys[c][k / 4][k % 4] =
                static_cast<float>(square(candidates[3 * c + 2] - 2 * k) << 8);
        }
    }

    for (int i = 0; i < 32; ++i) {
        std::snprintf(str, sizeof str, "Processing Colorspace: %d%s Complete", (i + 1) * 100 / 32,
                      "%");
        ShowProgress(str);
        uint32_t rg_near[256], rg_far[256];
        if (i % 8 == 0)
            for (int gq = 0; gq < 4; ++gq) {
                red_green_bounds(all, searched, AXIS.near_quarter[i / 8], AXIS.far_quarter[i / 8],
                                 AXIS.near_quarter[gq], AXIS.far_quarter[gq], rg_near, rg_far);
                for (int bq = 0; bq < 4; ++bq)
                    quarter_count[4 * gq + bq] =
                        block_candidates(all, searched, rg_near, rg_far, AXIS.near_quarter[bq],
                                         AXIS.far_quarter[bq], quarter_list[4 * gq + bq]);
            }
        if (i % 4 == 0)
            for (int e = 0; e < 16; ++e)
                for (int ge = 2 * (e / 4); ge < 2 * (e / 4) + 2; ++ge) {
                    red_green_bounds(quarter_list[e], quarter_count[e], AXIS.near_eighth[i / 4],
                                     AXIS.far_eighth[i / 4], AXIS.near_eighth[ge],
                                     AXIS.far_eighth[ge], rg_near, rg_far);
                    for (int be = 2 * (e % 4); be < 2 * (e % 4) + 2; ++be)
                        block_count[8 * ge + be] = block_candidates(
                            quarter_list[e], quarter_count[e], rg_near, rg_far,
                            AXIS.near_eighth[be], AXIS.far_eighth[be], block_list[8 * ge + be]);
                }
        for (int q = 0; q < 64; ++q) {
            const int j0 = 4 * (q / 8);
            const int k4 = q % 8;
            const uint8_t* list = block_list[q];
            /* Above any key. */
            constexpr float none = 16777216.0f;
            Keys4 best[4];
            for (Keys4& b : best)
                b = Keys4{none, none, none, none};
            for (int t = 0; t < block_count[q]; ++t) {
                const int c = list[t];
                const float red = static_cast<float>((square(candidates[3 * c] - 2 * i) << 8) + c);
                const float* green = green_keys[c] + j0;
                const Keys4 blue = blue_keys[c][k4];
                for (int jj = 0; jj < 4; ++jj) {
                    const float f = red + green[jj];
                    const Keys4 key = Keys4{f, f, f, f} + blue;
                    best[jj] = key < best[jj] ? key : best[jj];
                }
            }
            for (int jj = 0; jj < 4; ++jj)
                for (int k = 0; k < 4; ++k)
                    Smallhist[i * 1024 + (j0 + jj) * 32 + 4 * k4 + k] =
                        static_cast<uint8_t>((static_cast<int32_t>(best[jj][k]) & 0xFF) - 1);
        }
    }
}

} // namespace

int quant_dither(HFILE input, HFILE output) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(MSG_DITHER_STATE_LOCK);
        return -1;
    }
    const uint32_t width = state->width;
    const uint32_t height = state->height;
    /* Positions 1..levels are searched, 1..254 for 256 colours. */
    const int16_t levels = ColorLevels(state->levels);
    const int searched = levels == 256 ? 254 : levels;
    GlobalUnlock(hScanState);
    if (RenderSizeOk(width, height, QUANT_MAX_WIDTH) == 0)
        return -1;

    const uint32_t line_bytes = 3 * width;
    const uint32_t row_len = line_bytes + 3;
    const uint32_t buffer_lines = 3 * (21845 / line_bytes);
    const uint32_t size = buffer_lines * line_bytes;
    HGLOBAL h;
    auto* err = static_cast<int8_t*>(alloc_locked(2 * row_len, &h));
    if (err == nullptr)
        return fail(h == 0 ? MSG_ERRBUF_ALLOC : MSG_ERRBUF_LOCK);
    auto* buf = static_cast<uint8_t*>(alloc_locked(size, &h));
    /* The second line buffer of the pass; the lines are dithered where they
     * are read, in either layout. */
    uint8_t* planes = buf != nullptr ? static_cast<uint8_t*>(alloc_locked(size, &h)) : nullptr;
    if (planes == nullptr)
        return fail(h == 0 ? MSG_BUFFER_ALLOC : MSG_BUFFER_LOCK);

    /* One line less than a buffer holds: the first chunk has a white line
     * above it. */
    const uint32_t chunk_lines = buffer_lines - 1;
    ImgDescTableRec desc;
    if (ReadRawDesc(input, &desc) == 0)
        return fail(MSG_READ_TMP);
    if (GlobalLock(hScanState) == nullptr)
        return fail(MSG_DITHER_STATE_LOCK);
    const LONG out_pos = _llseek(output, 0, 1);
    GlobalUnlock(hScanState);
    if (out_pos < 0)
        return fail(MSG_WRITE_PXF);
    PXfDataPos = static_cast<uint32_t>(out_pos);
    const bool line_planar = desc.line_planar == 1;

    build_cube_table(searched);
    BuildClampTable(clamp);
    std::memset(err, 0, 2 * row_len);
    ShowProgress("Processing Image...");

    /* The white line above the image is dithered like an image line, so
     * that its errors reach the first one; its own output is dropped. */
    uint32_t lines = height < chunk_lines ? height : chunk_lines;
    if (!read_lines(input, buf + line_bytes, width, lines))
        return fail(MSG_READ_TMP);
    std::memset(buf, 255, line_bytes);
    dither_lines(buf, err, width, lines + 1, row_len, line_planar);
    if (_lwrite(output, buf + width, width * lines) != width * lines)
        return fail(MSG_WRITE_PXF);

    for (uint32_t remaining = height - lines; remaining != 0; remaining -= lines) {
        lines = remaining < chunk_lines ? remaining : chunk_lines;
        if (!read_lines(input, buf, width, lines))
            return fail(MSG_READ_TMP);
        dither_lines(buf, err, width, lines, row_len, line_planar);
        if (_lwrite(output, buf, width * lines) != width * lines)
            return fail(MSG_WRITE_PXF);
    }
    FreeSmallhist();
    CleanProcResource(PID_QUANT_DITHER);
    return 0;
}
