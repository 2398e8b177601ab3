/*
 * Colour rendering: histogram, median cut, palette, colour table and the
 * mapping pass, and the nearest-colour table of the plain mapping.
 */
#include "render/render.h"

#include <cstdio>
#include <cstring>

#include "core/message.h"
#include "core/pixapp.h"
#include "image/pxf.h"
#include "image/udg.h"
#include "pixora/pxfrec.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "render/hist.h"
#include "render/progress.h"
#include "render/quant.h"
#include "render/quantd.h"
#include "render/rendin.h"
#include "render/rendmath.h"

// Carries a colour render from raw scan to finished file. RenderColor has the pixels counted,
// splits boxes, makes each box a palette colour, sorts the palette, prepares Smallhist and runs a
// mapping pass that reads it. The order matters: the plain table is built before write_palette
// doubles the colours, because its search compares 5-bit values, while quant_dither fills its
// table afterwards from the 6-bit ones. Allocation failures during table building are passed on
// through C_error, and drop_render_blocks releases what is held.
#define MSG_RENDER_STATE_LOCK 245
#define MSG_COLORCELL_ALLOC 247
#define MSG_SMALLHIST_ALLOC 249
#define MSG_WRITE_PALETTE 251
#define MSG_CREATE_CCELL_ALLOC 252
#define MSG_MAP_ALLOC 255

// The palette by component, in 5-bit units until write_palette doubles the box colours.
uint8_t rm[256];
uint8_t gm[256];
uint8_t bm[256];
HGLOBAL hSmallhist = 0;
uint8_t* Smallhist = nullptr;
HGLOBAL hColorCells = 0;
ColorCell** ColorCells = nullptr;
// Candidates of the colour cell being searched, from entry 1 on; PaletteValues[j - 1] is the
// palette position of candidate j.
uint8_t GlobalPalette[768];
uint8_t PaletteValues[256];
int16_t Cell_Count = 0;
// Set to -1 by a failed allocation; map_colortable returns nothing, so its caller tests this.
int16_t C_error = 0;

namespace {

/* Allocates a block without compaction and keeps it locked; 0 and a null
 * pointer when either fails (a block that cannot be locked is freed). */
HGLOBAL alloc_locked_nc(uint16_t pid, DWORD size, void** p) {
    const HGLOBAL h = AllocNCResMem(pid, GHND, size);
    *p = h != 0 ? GlobalLock(h) : nullptr;
    if (h != 0 && *p == nullptr) {
        FreeResMem(h);
        return 0;
    }
    return h;
}

/* Everything a colour render holds, freed when it ends early. */
void drop_render_blocks(void) {
    CleanProcResource(PID_INIT_HISTOGRAM);
    hWhist = hBhist = hBoxes = 0;
    whist = nullptr;
    bhist = nullptr;
    freeboxes = usedboxes = nullptr;
    // map_colortable allocates the table under its own id, which is not cleaned here, so it has to
    // be released by handle.
    FreeSmallhist();
    CleanProcResource(PID_CREATE_CCELL);
    CleanProcResource(PID_RENDER_COLOR);
    hColorCells = 0;
    ColorCells = nullptr;
}

// The weights add up to 100. A box colour, at most 31 per component, reaches 3100, while an entry
// still at 63 gives 6300 and so sorts behind all boxes. write_palette relies on that when it
// doubles just the first ones.
inline uint16_t luminance(int i) {
    return static_cast<uint16_t>(30u * rm[i] + 59u * gm[i] + 11u * bm[i]);
}

/* Writes the file's palette block at PXfPalPos: black, the 254 palette
 * positions with the first boxes' colours doubled to 6 bits, white. The
 * file stays at the end of the block. */
bool write_palette(HFILE output, int boxes) {
    for (int i = 0; i < boxes; ++i) {
        rm[i] = static_cast<uint8_t>(rm[i] * 2);
        gm[i] = static_cast<uint8_t>(gm[i] * 2);
        bm[i] = static_cast<uint8_t>(bm[i] * 2);
    }
    uint8_t pal[PXF_PAL_SIZE];
    pal[0] = pal[1] = pal[2] = 0;
    for (int i = 0; i < 254; ++i) {
        pal[3 * (i + 1)] = rm[i];
        pal[3 * (i + 1) + 1] = gm[i];
        pal[3 * (i + 1) + 2] = bm[i];
    }
    pal[765] = pal[766] = pal[767] = 63;
    return _llseek(output, static_cast<LONG>(PXfPalPos), 0) == static_cast<LONG>(PXfPalPos) &&
           _lwrite(output, pal, sizeof pal) == sizeof pal;
}

} // namespace

// Clearing the handle makes a second call harmless, as when create_colorcell has already freed the
// table and drop_render_blocks follows.
void FreeSmallhist(void) {
    if (hSmallhist != 0)
        FreeResMem(hSmallhist);
    hSmallhist = 0;
    Smallhist = nullptr;
}

int RenderColor(HFILE output, HFILE input) {
    if (ReopenRawScan(input) != 0)
        return -1;
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(MSG_RENDER_STATE_LOCK);
        return -1;
    }
    /* Fewer than 3 colours would leave no box: the render works with 3,
     * and the file says so. */
    state->levels = ColorLevels(state->levels);
    // The file's palette reserves its first and last entries for black and white, which leaves 254
    // positions at most.
    MAX_COLOR = state->levels > 254 ? 254 : state->levels;
    const int16_t dither = state->dither;
    GlobalUnlock(hScanState);
    Cell_Count = 0;
    C_error = 0;

    if (get_histogram(output, input) != 0) {
        drop_render_blocks();
        return -1;
    }
    _llseek(input, static_cast<LONG>(PXfDataPos), 0);

    // Splitting uses up freeboxes, which normally ends the loop. When no box has an axis left to
    // cut, clearing the list ends it early, and the palette gets fewer colours.
    while (freeboxes != nullptr) {
        Box* box = largest_box();
        if (box != nullptr)
            splitbox(box);
        else
            freeboxes = nullptr;
    }
    int boxes = 0;
    for (Box* box = usedboxes; box != nullptr; box = box->next, ++boxes)
        assign_color(box, &rm[boxes], &gm[boxes], &bm[boxes]);
    FreeResMem(hBoxes);
    hBoxes = 0;
    freeboxes = usedboxes = nullptr;
    // Must precede the table, which stores palette positions: sorting later would make them point
    // at other colours.
    SortPalette();

    GlobalCompact(0xFFFFFFFFu);
    void* cells = nullptr;
    hColorCells = alloc_locked_nc(PID_RENDER_COLOR, COLOR_CELL_COUNT * sizeof(ColorCell*), &cells);
    if (hColorCells == 0) {
        AlertR(MSG_COLORCELL_ALLOC);
        drop_render_blocks();
        return -1;
    }
    ColorCells = static_cast<ColorCell**>(cells);
    for (int i = 0; i < COLOR_CELL_COUNT; ++i)
        ColorCells[i] = nullptr;
    if (dither == 0) {
        map_colortable();
    } else {
        void* table = nullptr;
        hSmallhist = alloc_locked_nc(PID_RENDER_COLOR, SMALLHIST_SIZE, &table);
        Smallhist = static_cast<uint8_t*>(table);
        if (hSmallhist == 0) {
            AlertR(MSG_SMALLHIST_ALLOC);
            C_error = -1;
        }
        // quant_dither covers the whole cube and needs no counts; map_colortable frees them
        // itself.
        FreeHist();
    }
    FreeResMem(hColorCells);
    hColorCells = 0;
    ColorCells = nullptr;
    CleanProcResource(PID_CREATE_CCELL);
    if (C_error == -1) {
        drop_render_blocks();
        return -1;
    }

    if (!write_palette(output, boxes)) {
        AlertR(MSG_WRITE_PALETTE);
        drop_render_blocks();
        return -1;
    }

    const int mapped = dither != 0 ? quant_dither(input, output) : quant(input, output);
    if (mapped != 0) {
        _lclose(output);
        _lclose(input);
        drop_render_blocks();
        return -1;
    }
    const int updated = UpdatePXfFile(output);
    _lclose(input);
    CleanProcResource(PID_RENDER_COLOR);
    return updated;
}

void SortPalette(void) {
    // Pairs a gap apart are swapped until none is out of order, then the gap halves; gap 1
    // completes the order. Equal luminances are not swapped, or the inner loop would never end.
    for (int gap = 128; gap >= 1; gap /= 2) {
        bool swapped = true;
        while (swapped) {
            swapped = false;
            for (int i = 0; i + gap < 256; ++i) {
                if (luminance(i) > luminance(i + gap)) {
                    const int j = i + gap;
                    const uint8_t r = rm[i], g = gm[i], b = bm[i];
                    rm[i] = rm[j];
                    gm[i] = gm[j];
                    bm[i] = bm[j];
                    rm[j] = r;
                    gm[j] = g;
                    bm[j] = b;
                    swapped = true;
                }
            }
        }
    }
}

// Smallhist serves twice: first as a flag per cell that holds pixels, so that the histogram can be
// freed before the search, then each flag is overwritten with a palette position.
void map_colortable(void) {
    void* table = nullptr;
    hSmallhist = alloc_locked_nc(PID_MAP_COLORTABLE, SMALLHIST_SIZE, &table);
    Smallhist = static_cast<uint8_t*>(table);
    if (hSmallhist == 0) {
        AlertR(MSG_MAP_ALLOC);
        C_error = -1;
        return;
    }
    for (uint32_t i = 0; i < SMALLHIST_SIZE; ++i)
        Smallhist[i] = get_hist(i) != 0 ? 1 : 0;
    FreeHist();

    FillSquares();
    GlobalPalette[0] = GlobalPalette[1] = GlobalPalette[2] = 0;
    const ColorCell* loaded = nullptr;
    /* The cells in order, eight blues at a time: the eight lie in one
     * colour cell and are searched together. */
    uint32_t HistIdx = 0;
    for (int32_t r = 0; r < 32; ++r) {
        for (int32_t g = 0; g < 32; ++g) {
            for (int32_t b = 0; b < 32; b += 8, HistIdx += 8) {
                uint8_t* run = Smallhist + HistIdx;
                int first = -1;
                // Counting down leaves the lowest occupied blue in first.
                for (int k = 7; k >= 0; --k)
                    if (run[k] != 0)
                        first = k;
                if (first < 0) {
                    // Palette positions stay below 254, so 0xFF cannot be mistaken for one.
                    std::memset(run, 0xFF, 8);
                    continue;
                }
                // Red 10, green 20, blue 31 select slot 1 x 16 + 2 x 4 + 3 = 27 of the 64.
                ColorCell* cell = ColorCells[(r >> 3) * 16 + (g >> 3) * 4 + (b >> 3)];
                if (cell == nullptr) {
                    cell = create_colorcell(r, g, b + first);
                    // Smallhist is already freed at this point, so run must not be touched again.
                    if (C_error == -1)
                        return;
                }
                /* The candidates depend only on the colour cell. */
                if (cell != loaded) {
                    for (int32_t j = 1; j <= cell->count; ++j) {
                        const uint16_t index = cell->entries[j - 1].index;
                        GlobalPalette[3 * j] = rm[index];
                        GlobalPalette[3 * j + 1] = gm[index];
                        GlobalPalette[3 * j + 2] = bm[index];
                        PaletteValues[j - 1] = static_cast<uint8_t>(index);
                    }
                    loaded = cell;
                }
                int found[8];
                find_closest8(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                              static_cast<uint8_t>(b), GlobalPalette, squares, cell->count, found);
                for (int k = 0; k < 8; ++k)
                    run[k] = run[k] != 0 ? PaletteValues[found[k] - 1] : 0xFF;
            }
        }
    }
}

// Collects the palette positions that can be nearest to some point of the 8 x 8 x 8 cell around
// the colour. No point of the cell is farther than bound from one of the colours inside, so an
// outer colour that comes no closer than bound can be left out. With no colour inside, bound stays
// 65535 and every position is entered.
ColorCell* create_colorcell(int32_t r, int32_t g, int32_t b) {
    void* p = nullptr;
    if (alloc_locked_nc(PID_CREATE_CCELL, sizeof(ColorCell), &p) == 0) {
        AlertR(MSG_CREATE_CCELL_ALLOC);
        C_error = -1;
        FreeSmallhist();
        return nullptr;
    }
    auto* cell = static_cast<ColorCell*>(p);
    ColorCells[(r >> 3) * 16 + (g >> 3) * 4 + (b >> 3)] = cell;
    ++Cell_Count;
    if (Cell_Count % 10 == 0) {
        std::snprintf(str, sizeof str, "Phase %d", Cell_Count / 10);
        ShowProgress(str);
    }

    const int32_t cr = r & ~7, cg = g & ~7, cb = b & ~7;
    cell->count = 0;
    uint16_t bound = 0xFFFF;
    /* Palette colours inside the cell, each with its squared distance to
     * the farthest corner; the nearest such bound limits the rest. */
    for (int n = 0; n < MAX_COLOR; ++n) {
        if ((rm[n] >> 3) != (r >> 3) || (gm[n] >> 3) != (g >> 3) || (bm[n] >> 3) != (b >> 3))
            continue;
        cell->entries[cell->count++] = {static_cast<uint16_t>(n), 0};
        int32_t dr = rm[n] - cr, dg = gm[n] - cg, db = bm[n] - cb;
        // Below 4 the upper edge is the farther one: offsets 2, 5 and 0 become 5, 5 and 7, a bound
        // of 25 + 25 + 49 = 99.
        if (dr < 4)
            dr = 7 - dr;
        if (dg < 4)
            dg = 7 - dg;
        if (db < 4)
            db = 7 - db;
        const uint16_t e = static_cast<uint16_t>(dr * dr + dg * dg + db * db);
        if (e < bound)
            bound = e;
    }
    /* Colours outside, by their squared distance to the nearest point of
     * the cell, when that is below the bound. */
    for (int n = 0; n < MAX_COLOR; ++n) {
        if ((rm[n] >> 3) == (r >> 3) && (gm[n] >> 3) == (g >> 3) && (bm[n] >> 3) == (b >> 3))
            continue;
        // With corner 8, the values 5, 20 and 12 give 3, 5 and 0, a squared distance of 34, which
        // a bound of 99 lets in.
        auto outside = [](int32_t c, int32_t corner) {
            return c < corner ? corner - c : c > corner + 7 ? c - (corner + 7) : 0;
        };
        const int32_t dr = outside(rm[n], cr), dg = outside(gm[n], cg), db = outside(bm[n], cb);
        const uint16_t e = static_cast<uint16_t>(dr * dr + dg * dg + db * db);
        if (e < bound)
            cell->entries[cell->count++] = {static_cast<uint16_t>(n), e};
    }
    return cell;
}
