/*
 * The colour histogram and the median cut of colour rendering.
 */
#include "render/hist.h"

#include <algorithm>
#include <cstdio>

#include "core/message.h"
#include "core/pixapp.h"
#include "image/pxf.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "render/progress.h"
#include "render/rendin.h"

// Builds a histogram of an image's colours at five bits per channel and cuts the occupied part of
// that colour cube into boxes, each of which yields one colour. get_histogram reads the image in
// chunks, has init_histogram set up the tables and box pool, and leaves one box spanning the
// colours found. From then on largest_box picks a box and splitbox cuts it in two, trimming both
// halves with shrinkbox, and assign_color turns a box into a colour. The count tables and the two
// box lists are globals shared by these steps, so the histogram must stay allocated until the last
// split is done.
#define MSG_INIT_STATE_LOCK 221
#define MSG_WHIST_ALLOC 222
#define MSG_WHIST_LOCK 223
#define MSG_BHIST_ALLOC 224
#define MSG_BHIST_LOCK 225
#define MSG_BOXES_ALLOC 226
#define MSG_BOXES_LOCK 227
#define MSG_GET_STATE_LOCK 228
#define MSG_INBUF_ALLOC 229
#define MSG_INBUF_LOCK 230
#define MSG_INIT_FAILED 231
#define MSG_READ_TMP 238

// A cell's count is 24 bits wide and split over two tables: whist holds the low 16 bits and bhist
// the high 8. A count of 70000 is stored as 1 in bhist and 4464 in whist.
HGLOBAL hWhist = 0;
HGLOBAL hBhist = 0;
uint16_t* whist = nullptr;
uint8_t* bhist = nullptr;
// One block holds the whole pool. Both lists link boxes inside it, so their pointers are valid
// only while this block stays locked.
HGLOBAL hBoxes = 0;
Box* freeboxes = nullptr;
Box* usedboxes = nullptr;

namespace {

const char SEEK_FAILED[] = "Cannot seek correctly.";

inline uint32_t cell_count(uint32_t index) {
    return (static_cast<uint32_t>(bhist[index]) << 16) | whist[index];
}

// Each coordinate must lie in 0..31, or its bits would run into the neighbouring field. Red 31,
// green 0, blue 1 gives 31744 + 1 = 31745.
inline uint32_t cell_index(int32_t r, int32_t g, int32_t b) {
    return (static_cast<uint32_t>(r) << 10) | (static_cast<uint32_t>(g) << 5) |
           static_cast<uint32_t>(b);
}

/* The bounds of a box by axis (0 red, 1 green, 2 blue). */
int32_t* axis_min(Box* box, int axis) {
    return axis == 0 ? &box->rmin : axis == 1 ? &box->gmin : &box->bmin;
}
int32_t* axis_max(Box* box, int axis) {
    return axis == 0 ? &box->rmax : axis == 1 ? &box->gmax : &box->bmax;
}

/* 1 when the slab of the box at coordinate v of the axis, within the box's
 * ranges of the other two axes, holds a pixel. */
bool slab_occupied(const Box* box, int axis, int32_t v) {
    int32_t r0 = box->rmin, r1 = box->rmax, g0 = box->gmin, g1 = box->gmax;
    int32_t b0 = box->bmin, b1 = box->bmax;
    // Pinning one axis to v makes its loop below run once, so the same triple loop serves all
    // three axes.
    if (axis == 0)
        r0 = r1 = v;
    else if (axis == 1)
        g0 = g1 = v;
    else
        b0 = b1 = v;
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t g = g0; g <= g1; ++g)
            for (int32_t b = b0; b <= b1; ++b)
                if (cell_count(cell_index(r, g, b)) != 0)
                    return true;
    return false;
}

/* The cells of a line's pixels from its red, green and blue planes. */
void plane_cells(uint16_t* cells, const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                 uint32_t width) {
    // Dropping the low three bits leaves five per channel, the same cells process_scan reaches
    // with a shift of 3. The pixel 200, 100, 50 becomes 25, 12, 6 and so cell 25600 + 384 + 6 =
    // 25990.
    for (uint32_t x = 0; x < width; ++x)
        cells[x] =
            static_cast<uint16_t>(((red[x] >> 3) << 10) | ((green[x] >> 3) << 5) | (blue[x] >> 3));
}

/* Counts a chunk of lines that each hold a red, a green and a blue plane
 * of width bytes (at most HIST_MAX_WIDTH) into 32-bit counts by cell,
 * which cannot overflow: lines of at most HIST_MAX_WIDTH pixels and at
 * most 65535 lines. */
void count_planes(const uint8_t* planes, uint32_t width, uint32_t lines, uint32_t* counts) {
    // The buffer is sized for the widest accepted line, so the width has to be checked before this
    // is called; get_histogram does that through RenderSizeOk.
    uint16_t cells[HIST_MAX_WIDTH];
    for (uint32_t line = 0; line < lines; ++line) {
        const uint8_t* red = planes + 3 * width * line;
        plane_cells(cells, red, red + width, red + 2 * width, width);
        for (uint32_t x = 0; x < width; ++x)
            ++counts[cells[x]];
    }
}

/* The histogram from 32-bit counts, each stored as set_hist stores it:
 * what process_scan's counting gives, where a cell stops at 16,777,215
 * pixels. */
void store_counts(const uint32_t* counts) {
    uint16_t* wh = whist;
    uint8_t* bh = bhist;
    for (uint32_t i = 0; i < HIST_CELLS; ++i) {
        // Without the clamp a count of 0x1000000 would lose its top bit in the byte below and be
        // stored as 0, making an occupied cell look empty.
        const uint32_t count = counts[i] < 0xFFFFFFu ? counts[i] : 0xFFFFFFu;
        bh[i] = static_cast<uint8_t>(count >> 16);
        wh[i] = static_cast<uint16_t>(count);
    }
}

/* The extremes of each channel over the counted cells, which are those of
 * the pixels: a cell that holds a pixel never counts 0 again. */
void occupied_bounds(int16_t* rmin, int16_t* rmax, int16_t* gmin, int16_t* gmax, int16_t* bmin,
                     int16_t* bmax) {
    // Each mask has one bit per channel level, so a single pass over the cells collects the levels
    // in use on all three axes.
    uint32_t reds = 0, greens = 0, blues = 0;
    for (uint32_t i = 0; i < HIST_CELLS; ++i)
        if (bhist[i] != 0 || whist[i] != 0) {
            reds |= 1u << (i >> 10);
            greens |= 1u << ((i >> 5) & 31);
            blues |= 1u << (i & 31);
        }
    // Bits 3 and 20 set give a low of 3 and a high of 20. The results are merged into the values
    // passed in, so these must start outside 0..31, low ones above and high ones below.
    auto bound = [](uint32_t set, int16_t* lo, int16_t* hi) {
        for (int16_t v = 0; v < 32; ++v)
            if ((set >> v) & 1u) {
                *lo = std::min(*lo, v);
                *hi = std::max(*hi, v);
            }
    };
    bound(reds, rmin, rmax);
    bound(greens, gmin, gmax);
    bound(blues, bmin, bmax);
}

/* Allocates and locks one block of init_histogram; on failure shows the
 * message of the allocation or of the lock. */
void* alloc_locked(HGLOBAL* handle, DWORD size, int alloc_msg, int lock_msg, bool free_on_fail) {
    *handle = AllocResMem(PID_INIT_HISTOGRAM, GHND, size);
    // The block is requested under PID_INIT_HISTOGRAM, the same id the failure paths hand to
    // CleanProcResource. GHND asks for movable, zero-filled memory, which is why a lock is needed
    // to get a pointer.
    if (*handle == 0) {
        AlertR(alloc_msg);
        if (free_on_fail)
            CleanProcResource(PID_INIT_HISTOGRAM);
        return nullptr;
    }
    void* p = GlobalLock(*handle);
    if (p == nullptr) {
        AlertR(lock_msg);
        if (free_on_fail)
            CleanProcResource(PID_INIT_HISTOGRAM);
    }
    return p;
}

} // namespace

// Brings any request into 3..256: 0 and anything above 256 become 256, while 1, 2 and negative
// values become 3. init_histogram relies on the lower limit, since it subtracts 2 and needs at
// least one box.
int16_t ColorLevels(int16_t levels) {
    if (levels == 0 || levels > 256)
        return 256;
    return levels < 3 ? 3 : levels;
}

Box* init_histogram(void) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(MSG_INIT_STATE_LOCK);
        return nullptr;
    }
    // The pool is two boxes smaller than the number of levels: 256 levels give 254 boxes, and the
    // minimum of 3 gives one.
    const int boxes = ColorLevels(state->levels) - 2;
    GlobalUnlock(hScanState);

    whist = static_cast<uint16_t*>(alloc_locked(&hWhist, HIST_CELLS * sizeof(uint16_t),
                                                MSG_WHIST_ALLOC, MSG_WHIST_LOCK, false));
    if (whist == nullptr)
        return nullptr;
    bhist = static_cast<uint8_t*>(
        alloc_locked(&hBhist, HIST_CELLS, MSG_BHIST_ALLOC, MSG_BHIST_LOCK, true));
    if (bhist == nullptr)
        return nullptr;
    auto* pool = static_cast<Box*>(
        alloc_locked(&hBoxes, boxes * sizeof(Box), MSG_BOXES_ALLOC, MSG_BOXES_LOCK, true));
    if (pool == nullptr)
        return nullptr;

    // The pool is first chained as one doubly linked list. Its head is then detached to become the
    // only used box, and the rest form the free list, which is null when the pool has a single
    // box.
    for (int i = 0; i < boxes; ++i) {
        pool[i].next = i + 1 < boxes ? &pool[i + 1] : nullptr;
        pool[i].prev = i > 0 ? &pool[i - 1] : nullptr;
    }
    freeboxes = pool[0].next;
    if (freeboxes != nullptr)
        freeboxes->prev = nullptr;
    pool[0].next = nullptr;
    pool[0].prev = nullptr;
    usedboxes = &pool[0];
    return &pool[0];
}

int get_histogram(HFILE /*output*/, HFILE input) {
    // The scan state is locked just long enough to copy the size, so no later error path has to
    // unlock it.
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(MSG_GET_STATE_LOCK);
        return -1;
    }
    const uint32_t width = state->width;
    const uint32_t height = state->height;
    GlobalUnlock(hScanState);
    if (RenderSizeOk(width, height, HIST_MAX_WIDTH) == 0)
        return -1;

    /* A chunk of whole lines, a multiple of three, within 32769 bytes. */
    const uint32_t line_bytes = 3 * width;
    // For a width of 640 a line takes 1920 bytes, 10923 / 1920 is 5, and a chunk is 15 lines or
    // 28800 bytes. A line must not exceed 10923 bytes (3641 pixels), or the chunk would have no
    // lines and the read loop would not advance.
    const uint32_t chunk_lines = 3 * (10923 / line_bytes);
    const uint32_t size = chunk_lines * line_bytes;
    const HGLOBAL hbuf1 = AllocResMem(PID_GET_HISTOGRAM, GHND, size);
    // The second block is requested only if the first succeeded, so testing hbuf2 alone covers
    // both failures. The two locks below are chained the same way.
    const HGLOBAL hbuf2 = hbuf1 != 0 ? AllocResMem(PID_GET_HISTOGRAM, GHND, size) : 0;
    if (hbuf2 == 0) {
        CleanProcResource(PID_GET_HISTOGRAM);
        AlertR(MSG_INBUF_ALLOC);
        return -1;
    }
    auto* planes = static_cast<uint8_t*>(GlobalLock(hbuf1));
    auto* triplets = planes != nullptr ? static_cast<uint8_t*>(GlobalLock(hbuf2)) : nullptr;
    if (triplets == nullptr) {
        CleanProcResource(PID_GET_HISTOGRAM);
        AlertR(MSG_INBUF_LOCK);
        return -1;
    }

    Box* first = init_histogram();
    if (first == nullptr) {
        CleanProcResource(PID_GET_HISTOGRAM);
        AlertR(MSG_INIT_FAILED);
        return -1;
    }
    // These starting extremes lie outside 0..31, so the first pixel replaces them. The count is
    // the full pixel total, which splitbox halves to find its first cut.
    first->rmin = first->gmin = first->bmin = 999;
    first->rmax = first->gmax = first->bmax = -1;
    first->count = static_cast<int32_t>(width * height);
    for (uint32_t i = 0; i < HIST_CELLS; ++i)
        set_hist(i, 0);

    ImgDescTableRec desc;
    // The descriptor is read first because it tells how the lines are laid out. That read moves
    // the file position, so the seek to the pixel data has to follow it; the chunks are then read
    // in sequence.
    if (_llseek(input, PXF_DESC_POS, 0) != PXF_DESC_POS) {
        CleanProcResource(PID_GET_HISTOGRAM);
        Alert(hMainWnd, SEEK_FAILED);
        return -1;
    }
    if (_lread(input, &desc, sizeof desc) != sizeof desc) {
        AlertR(MSG_READ_TMP);
        CleanProcResource(PID_GET_HISTOGRAM);
        return -1;
    }
    if (_llseek(input, static_cast<LONG>(PXfDataPos), 0) != static_cast<LONG>(PXfDataPos)) {
        CleanProcResource(PID_GET_HISTOGRAM);
        Alert(hMainWnd, SEEK_FAILED);
        return -1;
    }
    /* Planes are counted where they are read, into 32-bit counts that
     * become the histogram once every chunk is in, and their extremes
     * follow from the histogram. The counts are one more working block of
     * the pass, reported as its buffers are. */
    const bool line_planar = desc.line_planar == 1;
    // Stays null for triplet data, where process_scan counts straight into the histogram. The
    // planar path only increments these counts and depends on the block starting out zero-filled.
    uint32_t* counts = nullptr;
    if (line_planar) {
        const HGLOBAL hcounts = AllocResMem(PID_GET_HISTOGRAM, GHND, HIST_CELLS * sizeof *counts);
        if (hcounts == 0) {
            CleanProcResource(PID_GET_HISTOGRAM);
            AlertR(MSG_INBUF_ALLOC);
            return -1;
        }
        counts = static_cast<uint32_t*>(GlobalLock(hcounts));
        if (counts == nullptr) {
            CleanProcResource(PID_GET_HISTOGRAM);
            AlertR(MSG_INBUF_LOCK);
            return -1;
        }
    }

    int16_t rmin = 999, gmin = 999, bmin = 999;
    int16_t rmax = -1, gmax = -1, bmax = -1;
    uint32_t remaining = height;
    while (remaining != 0) {
        // The last chunk may be shorter: 100 lines in chunks of 15 are read as six full chunks and
        // one of 10. A read that returns fewer bytes than asked for ends the pass as an error.
        const uint32_t lines = remaining < chunk_lines ? remaining : chunk_lines;
        remaining -= lines;
        const UINT bytes = lines * line_bytes;
        if (_lread(input, line_planar ? planes : triplets, bytes) != bytes) {
            AlertR(MSG_READ_TMP);
            CleanProcResource(PID_GET_HISTOGRAM);
            return -1;
        }
        if (line_planar)
            count_planes(planes, width, lines, counts);
        else
            process_scan(triplets, bhist, whist, 3, bytes, &rmin, &rmax, &gmin, &gmax, &bmin,
                         &bmax);
        // With 50 of 200 lines remaining this gives 100 - 25 = 75, and it reaches exactly 100
        // after the last chunk.
        const int done = 100 - static_cast<int>(static_cast<double>(remaining) /
                                                static_cast<double>(height) * 100.0);
        std::snprintf(str, sizeof str, " Pre-processing %d%s complete ", done, "%");
        ShowProgress(str);
    }
    if (line_planar) {
        // The counts must be stored first, because occupied_bounds and count_unique read the
        // histogram tables and not the 32-bit counts.
        store_counts(counts);
        occupied_bounds(&rmin, &rmax, &gmin, &gmax, &bmin, &bmax);
    }
    first->rmin = rmin;
    first->rmax = rmax;
    first->gmin = gmin;
    first->gmax = gmax;
    first->bmin = bmin;
    first->bmax = bmax;

    const uint16_t unique = count_unique(bhist, whist);
    ShowProgressCaption(" Optimized Palette Reduction ");
    std::snprintf(str, sizeof str, " Optimizing %d colors from %u ", MAX_COLOR, unique);
    ShowProgress(str);
    // Releases the working buffers of this pass. The histogram and the boxes were allocated under
    // PID_INIT_HISTOGRAM and remain for the splitting.
    CleanProcResource(PID_GET_HISTOGRAM);
    return 0;
}

// Counts interleaved triplets and widens the running extremes, which carry over from chunk to
// chunk. The buffer is overwritten with the shifted values, so it must not be passed in twice. The
// shift has to leave five bits per channel, or the cell index would leave the tables.
void process_scan(uint8_t* buf, uint8_t* bh, uint16_t* wh, int shift, uint32_t bytes, int16_t* rmin,
                  int16_t* rmax, int16_t* gmin, int16_t* gmax, int16_t* bmin, int16_t* bmax) {
    int16_t r_lo = *rmin, r_hi = *rmax, g_lo = *gmin, g_hi = *gmax, b_lo = *bmin, b_hi = *bmax;
    // The condition leaves out an incomplete triplet at the end of the buffer.
    for (uint32_t i = 0; i + 3 <= bytes; i += 3) {
        const uint8_t r = static_cast<uint8_t>(buf[i] >> shift);
        const uint8_t g = static_cast<uint8_t>(buf[i + 1] >> shift);
        const uint8_t b = static_cast<uint8_t>(buf[i + 2] >> shift);
        buf[i] = r;
        buf[i + 1] = g;
        buf[i + 2] = b;
        if (r < r_lo)
            r_lo = r;
        if (r > r_hi)
            r_hi = r;
        if (g < g_lo)
            g_lo = g;
        if (g > g_hi)
            g_hi = g;
        if (b < b_lo)
            b_lo = b;
        if (b > b_hi)
            b_hi = b;
        const uint32_t cell =
            (static_cast<uint32_t>(r) << 10) + (static_cast<uint32_t>(g) << 5) + b;
        // A cell at 131071 holds 1 in the high byte and 0xFFFF in the low word; the next pixel
        // makes them 2 and 0, which is 131072.
        if (wh[cell] != 0xFFFF) {
            ++wh[cell];
        } else if (bh[cell] != 0xFF) {
            /* The low word carries into the high byte; a cell that holds
             * 16,777,215 pixels keeps that count rather than wrap to an
             * empty cell. */
            wh[cell] = 0;
            ++bh[cell];
        }
    }
    *rmin = r_lo;
    *rmax = r_hi;
    *gmin = g_lo;
    *gmax = g_hi;
    *bmin = b_lo;
    *bmax = b_hi;
}

// Counts occupied cells, so colours that differ only in their low three bits count as one. A
// 15-bit index allows at most 32768 cells, which fits the 16-bit result.
uint16_t count_unique(const uint8_t* bh, const uint16_t* wh) {
    uint16_t n = 0;
    for (uint32_t i = 0; i < HIST_CELLS; ++i)
        if (bh[i] != 0 || wh[i] != 0)
            ++n;
    return n;
}

// Returns null when every used box is down to a single cell, which tells the caller that nothing
// is left to cut. Among equal counts the box nearest the head of the list wins, and since the
// search starts from -1 even a count of 0 can be chosen.
Box* largest_box(void) {
    Box* best = nullptr;
    int32_t most = -1;
    for (Box* box = usedboxes; box != nullptr; box = box->next) {
        const bool cuttable =
            box->rmax > box->rmin || box->gmax > box->gmin || box->bmax > box->bmin;
        if (cuttable && box->count > most) {
            most = box->count;
            best = box;
        }
    }
    return best;
}

// Needs a box that spans at least two coordinates on some axis, as largest_box returns, and a
// non-empty free list, which is not tested here. The new box takes the part below the cut and the
// given box keeps the part from the cut upwards.
void splitbox(Box* box) {
    const int32_t dr = box->rmax - box->rmin;
    const int32_t dg = box->gmax - box->gmin;
    const int32_t db = box->bmax - box->bmin;
    // The longest side is cut; ties go to red, then green. Sides of 3, 7 and 7 select green.
    const int axis = dr >= dg && dr >= db ? 0 : dg >= db ? 1 : 2;
    const int32_t lo = *axis_min(box, axis);
    const int32_t hi = *axis_max(box, axis);

    /* The box projected on the axis: pixels per coordinate, a row of blues
     * at a time. */
    int32_t proj[32] = {};
    const uint16_t* wh = whist;
    const uint8_t* bh = bhist;
    for (int32_t r = box->rmin; r <= box->rmax; ++r)
        for (int32_t g = box->gmin; g <= box->gmax; ++g) {
            // Blue occupies the lowest five bits of the index, so the cells of one red and green
            // pair are adjacent and row + b reaches them.
            const uint32_t row = cell_index(r, g, 0);
            if (axis == 2) {
                for (int32_t b = box->bmin; b <= box->bmax; ++b)
                    proj[b] += static_cast<int32_t>((static_cast<uint32_t>(bh[row + b]) << 16) |
                                                    wh[row + b]);
            } else {
                int32_t sum = 0;
                for (int32_t b = box->bmin; b <= box->bmax; ++b)
                    sum += static_cast<int32_t>((static_cast<uint32_t>(bh[row + b]) << 16) |
                                                wh[row + b]);
                proj[axis == 0 ? r : g] += sum;
            }
        }

    /* The first coordinate at which half of the pixels are reached, never
     * the lowest one, so that both boxes keep a slab. Should the counts not
     * reach half (a cell that stopped counting), the cut is at the top. */
    const int32_t half = box->count / 2;
    int32_t split = hi;
    int32_t sum = 0;
    // With pixels 10, 5, 20, 5 at coordinates 0 to 3, half is 20 and the running sum goes 10, 15,
    // 35, so the cut is at 2. The lower box gets 0..1 with 15 pixels and the upper 2..3 with 25.
    for (int32_t v = lo; v <= hi; ++v) {
        sum += proj[v];
        if (sum >= half) {
            split = v;
            break;
        }
    }
    if (split == lo)
        split = lo + 1;

    // The next free box must be read before fresh->next is overwritten by the link into the used
    // list.
    Box* fresh = freeboxes;
    freeboxes = fresh->next;
    if (freeboxes != nullptr)
        freeboxes->prev = nullptr;
    fresh->next = usedboxes;
    fresh->prev = nullptr;
    if (usedboxes != nullptr)
        usedboxes->prev = fresh;
    usedboxes = fresh;

    // Both counts are summed anew from the projection instead of being derived from box->count, so
    // they match the histogram even where a cell stopped counting.
    int32_t lower = 0;
    for (int32_t v = lo; v < split; ++v)
        lower += proj[v];
    int32_t upper = 0;
    for (int32_t v = split; v <= hi; ++v)
        upper += proj[v];
    fresh->rmin = box->rmin;
    fresh->rmax = box->rmax;
    fresh->gmin = box->gmin;
    fresh->gmax = box->gmax;
    fresh->bmin = box->bmin;
    fresh->bmax = box->bmax;
    fresh->count = lower;
    *axis_max(fresh, axis) = split - 1;
    box->count = upper;
    *axis_min(box, axis) = split;

    // Trimming has to wait until both boxes have their final bounds. It removes only empty slabs,
    // so the counts set above stay right.
    shrinkbox(fresh);
    shrinkbox(box);
}

// Moves each bound inwards to the first slab that holds a pixel. One pass over the axes is enough,
// since cutting empty slabs from a later axis takes no pixel away from the end slabs of an earlier
// one. A box without pixels keeps its bounds.
void shrinkbox(Box* box) {
    for (int axis = 0; axis < 3; ++axis) {
        int32_t* lo = axis_min(box, axis);
        int32_t* hi = axis_max(box, axis);
        if (*hi <= *lo)
            continue;
        for (int32_t v = *lo; v <= *hi; ++v)
            if (slab_occupied(box, axis, v)) {
                *lo = v;
                break;
            }
        // Raising the low bound may have left a single coordinate, already known to be occupied,
        // so there is nothing to scan from above.
        if (*hi <= *lo)
            continue;
        for (int32_t v = *hi; v >= *lo; --v)
            if (slab_occupied(box, axis, v)) {
                *hi = v;
                break;
            }
    }
}

// Takes the middle of the bounds, rounded down and not weighted by pixel counts: 10 and 15 give
// 12. The result stays in the histogram's 0..31 scale.
void assign_color(const Box* box, uint8_t* r, uint8_t* g, uint8_t* b) {
    *r = static_cast<uint8_t>((box->rmin + box->rmax) / 2);
    *g = static_cast<uint8_t>((box->gmin + box->gmax) / 2);
    *b = static_cast<uint8_t>((box->bmin + box->bmax) / 2);
}

uint32_t get_hist(uint32_t index) {
    return cell_count(index);
}

// Only the low 24 bits of the value are kept, so a larger count has to be clamped beforehand, as
// store_counts does.
void set_hist(uint32_t index, uint32_t value) {
    bhist[index] = static_cast<uint8_t>(value >> 16);
    whist[index] = static_cast<uint16_t>(value);
}

// Clearing the handles and pointers makes a second call do nothing. The box pool has its own
// handle and is not released here.
void FreeHist(void) {
    if (hWhist != 0)
        FreeResMem(hWhist);
    if (hBhist != 0)
        FreeResMem(hBhist);
    hWhist = hBhist = 0;
    whist = nullptr;
    bhist = nullptr;
}
