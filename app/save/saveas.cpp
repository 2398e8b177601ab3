/*
 * The save-as dispatcher: checks that the image's class and levels suit the
 * chosen format, allocates the working buffers that every writer shares,
 * loads the source's palette and runs the format's writer into a temporary
 * file beside the destination, which then replaces the destination. Also
 * the small routines the writers share and the pixel-packing routines.
 */
#include "save/saveas.h"

#include <cstdio>
#include <cstring>

#include "core/message.h"
#include "core/pixapp.h"
#include "image/pxf.h"
#include "image/pxfs.h"
#include "pixora/pxfcore.h"
#include "pixora/resman.h"
#include "save/eps.h"
#include "save/pcx.h"
#include "save/tga.h"
#include "save/tif.h"

HFILE infh = HFILE_ERROR;
HFILE outfh = HFILE_ERROR;
uint16_t Scan_Width = 0;
uint16_t Scan_Height = 0;
int16_t IsLongGray = 0;
int16_t save_refusal = 0;

namespace {

/* What the writers put out for outfh is gathered here and written in whole
 * blocks, so that a file reaches the disk in few large writes at block
 * offsets, whatever the size of its writer's strips. */
#define OUT_BLOCK_SIZE 65536
uint8_t out_block[OUT_BLOCK_SIZE];
uint32_t out_fill = 0;

/* What the writers read from infh after seek_source comes from here: a
 * block of the source is read at once and the strips are copied out of it,
 * whichever way the writer moves through the file. */
#define IN_BLOCK_SIZE 65536
uint8_t in_block[IN_BLOCK_SIZE];
int64_t in_block_at = -1; /* source offset of in_block[0]; -1: holds nothing */
uint32_t in_fill = 0;     /* bytes of the source in in_block */
int64_t in_next = -1;     /* where the next strip of infh starts; -1: unknown */

void forget_source_block(void) {
    in_block_at = -1;
    in_fill = 0;
    in_next = -1;
}

/* count bytes of infh from in_next, read around them when the block does
 * not hold them: from them on, or when the writer moves backwards, up to
 * their end. */
int read_source(uint8_t* buf, uint32_t count) {
    const int64_t pos = in_next;
    const int64_t end = pos + count;
    if (in_block_at < 0 || pos < in_block_at || end > in_block_at + in_fill) {
        if (count > IN_BLOCK_SIZE) {
            in_block_at = -1;
            const LONG at = static_cast<LONG>(pos);
            if (_llseek(infh, at, 0) != at || _lread(infh, buf, count) != count)
                return 0;
            in_next = end;
            return 1;
        }
        int64_t start = pos;
        if (in_block_at >= 0 && pos < in_block_at)
            start = end > IN_BLOCK_SIZE ? end - IN_BLOCK_SIZE : 0;
        in_block_at = -1;
        const LONG at = static_cast<LONG>(start);
        if (_llseek(infh, at, 0) != at)
            return 0;
        const UINT n = _lread(infh, in_block, IN_BLOCK_SIZE);
        if (n == static_cast<UINT>(HFILE_ERROR))
            return 0;
        in_block_at = start;
        in_fill = n;
        if (end > in_block_at + in_fill)
            return 0;
    }
    std::memcpy(buf, in_block + (pos - in_block_at), count);
    in_next = end;
    return 1;
}

#define MSG_ENCBUF_ALLOC 266
#define MSG_SCANBUF_ALLOC 268
#define MSG_PALBUF_ALLOC 270
#define MSG_LOCALBUF_ALLOC 272

const char SAVE_AS_CAPTION[] = "Save As";
const char RESERVED_TEXT[] = "image.pxf reserved for program";

/* The refusal texts, by refusal number. */
const char* const REFUSAL_TEXT[] = {
    nullptr,
    "Cannot save a color image as gray",
    "Cannot save a gray or BW image as color image",
    "Cannot save a gray or color image as BW image",
    "PCX format does not support more than 64 levels of gray",
    "Image has more than 16 colors",
};

/* The working buffers of one save, locked while it runs. */
struct SaveBufs {
    HGLOBAL hEnc, hScan, hPal, hStrip2;
    HLOCAL hLocal;
    uint8_t* EncBuf;
    uint8_t* ScanBuf;
    uint8_t* PalBuf;
    uint8_t* Strip2Buf;
    uint8_t* LocalBuf;
};

bool equal_ignoring_case(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const char ca = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 'a' + 'A') : *a;
        const char cb = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 'a' + 'A') : *b;
        if (ca != cb)
            return false;
        if (ca == '\0')
            return true;
    }
}

/* Two names of one file, compared as fully qualified paths. */
bool same_file(const char* a, const char* b) {
    if (equal_ignoring_case(a, b))
        return true;
    OFSTRUCT of_a;
    OFSTRUCT of_b;
    if (OpenFile(a, &of_a, OF_PARSE) == HFILE_ERROR || OpenFile(b, &of_b, OF_PARSE) == HFILE_ERROR)
        return false;
    return equal_ignoring_case(of_a.szPathName, of_b.szPathName);
}

uint8_t* alloc_global(HGLOBAL* mem, DWORD size, int message) {
    *mem = AllocResMem(PID_SAVEAS, GHND, size);
    if (*mem == 0) {
        AlertR(message);
        return nullptr;
    }
    return static_cast<uint8_t*>(GlobalLock(*mem));
}

void release_buffers(SaveBufs* b) {
    if (b->hLocal != 0) {
        if (b->LocalBuf != nullptr)
            LocalUnlock(b->hLocal);
        LocalFree(b->hLocal);
    }
    CleanProcResource(PID_SAVEAS);
    *b = SaveBufs{};
}

/* EncBuf, ScanBuf, PalBuf and LocalBuf, in this order. */
bool alloc_buffers(SaveBufs* b) {
    *b = SaveBufs{};
    b->EncBuf = alloc_global(&b->hEnc, ENC_BUF_SIZE, MSG_ENCBUF_ALLOC);
    if (b->EncBuf != nullptr)
        b->ScanBuf = alloc_global(&b->hScan, SCAN_BUF_SIZE, MSG_SCANBUF_ALLOC);
    if (b->ScanBuf != nullptr)
        b->PalBuf = alloc_global(&b->hPal, PAL_BUF_SIZE, MSG_PALBUF_ALLOC);
    if (b->PalBuf != nullptr) {
        b->hLocal = LocalAlloc(LHND, LOCAL_BUF_SIZE);
        if (b->hLocal == 0)
            AlertR(MSG_LOCALBUF_ALLOC);
        else
            b->LocalBuf = static_cast<uint8_t*>(LocalLock(b->hLocal));
    }
    if (b->LocalBuf == nullptr) {
        release_buffers(b);
        return false;
    }
    return true;
}

/* Reads the source's descriptor into the static record, sets MAX_COLOR
 * and loads its palette into PalBuf. */
bool load_source(const char* source, uint8_t* PalBuf) {
    const HFILE fh = _lopen(source, READ);
    if (fh == HFILE_ERROR)
        return false;
    bool ok = ReadPXfHdr(hMainWnd, fh) != 0 && pxf_desc_problem(&ImgDescTable) == nullptr;
    if (ok) {
        MAX_COLOR = static_cast<int16_t>(ImgDescTable.levels);
        const LONG pos = static_cast<LONG>(ImgDescTable.pal_offset);
        ok = _llseek(fh, pos, 0) == pos && get_strip(PalBuf, PAL_BUF_SIZE, fh) != 0;
    }
    const bool closed = _lclose(fh) == 0;
    return ok && closed;
}

/* The refusal of the format for the source's class and levels, 0 when the
 * format takes the image. */
int refusal_for(int16_t code, uint16_t image_class, uint16_t levels) {
    const bool colour = image_class == PXF_CLASS_COLOR;
    switch (code) {
    case FT_PXF_GRAY:
    case FT_TGA8_GRAY:
        return colour ? 1 : 0;
    case FT_PCX_COLOR:
        return colour || levels <= 64 ? 0 : 4;
    case FT_PCX_VGA16:
        return levels <= 16 ? 0 : 5;
    case FT_TIF_GRAY:
    case FT_EPS_GRAY:
        return 0;
    case FT_TIF_BW:
        return image_class == PXF_CLASS_BW ? 0 : 3;
    case FT_PXF_COLOR:
    case FT_TIF_COLOR:
    case FT_TIF_TRUE:
    case FT_EPS_COLOR:
    case FT_EPS_TRUE:
    case FT_TGAM8_COLOR:
    case FT_TGA16_COLOR:
    case FT_TGA16_TRUE:
    case FT_TGA24_COLOR:
    case FT_TGA24_TRUE:
        return colour ? 0 : 2;
    default:
        return 0;
    }
}

bool is_true_colour(int16_t code) {
    return code == FT_TIF_TRUE || code == FT_EPS_TRUE || code == FT_TGA16_TRUE ||
           code == FT_TGA24_TRUE;
}

/* Runs the format's writer from source into dest. */
int run_writer(int16_t code, const char* source, const char* dest, SaveBufs* b) {
    switch (code) {
    case FT_PXF_COLOR:
    case FT_PXF_GRAY:
        return pxf2pxf(source, dest, b->ScanBuf, b->EncBuf, b->PalBuf);
    case FT_PCX_COLOR:
        return pxf2pcx(source, dest, b->ScanBuf, b->EncBuf, b->PalBuf);
    case FT_PCX_VGA16:
        return pxf2pcx16(source, dest, b->ScanBuf, b->EncBuf, b->PalBuf, b->LocalBuf);
    case FT_TIF_COLOR:
        return pxf2tif(source, dest, b->ScanBuf, b->EncBuf, b->PalBuf);
    case FT_TIF_GRAY:
        return pxf2tifgray(source, dest, b->ScanBuf, b->EncBuf, b->PalBuf, b->LocalBuf);
    case FT_TIF_BW:
        return pxf2tif2(source, dest, b->ScanBuf, b->EncBuf, b->PalBuf, b->LocalBuf);
    case FT_TIF_TRUE:
        return rgb2tif24(source, dest, b->ScanBuf, b->EncBuf, b->PalBuf, b->Strip2Buf);
    case FT_EPS_COLOR:
        return pxf2eps(source, dest, b->ScanBuf, b->EncBuf, b->PalBuf, b->LocalBuf);
    case FT_EPS_GRAY:
        return pxf2epsgray(source, dest, b->ScanBuf, b->EncBuf, b->PalBuf, b->LocalBuf);
    case FT_EPS_TRUE:
        return rgb2eps(source, dest, b->ScanBuf, b->EncBuf, b->PalBuf, b->LocalBuf);
    case FT_TGA8_GRAY:
    case FT_TGAM8_COLOR:
        return pxf2tga8(source, dest, b->ScanBuf, b->EncBuf, b->PalBuf, b->LocalBuf);
    case FT_TGA16_COLOR:
    case FT_TGA24_COLOR:
        return pxf2tga24(source, dest, b->ScanBuf, b->EncBuf, b->PalBuf, code);
    case FT_TGA16_TRUE:
    case FT_TGA24_TRUE:
        return rgb2tga24(source, dest, b->ScanBuf, b->EncBuf, code);
    default:
        return 1;
    }
}

/* A name in dest's directory that no file has yet. */
bool make_temp_name(const char* dest, char* out, size_t size) {
    static unsigned next = 0;
    size_t dir_len = 0;
    for (size_t i = 0; dest[i] != '\0'; ++i) {
        if (dest[i] == '\\' || dest[i] == '/' || dest[i] == ':')
            dir_len = i + 1;
    }
    if (next == 0)
        next = GetCurrentTime() % 100000u + 1;
    for (int tries = 0; tries < 1000; ++tries) {
        const unsigned n = next++ % 100000u;
        const int len =
            std::snprintf(out, size, "%.*sPXS%05u.TMP", static_cast<int>(dir_len), dest, n);
        if (len < 0 || static_cast<size_t>(len) >= size)
            return false;
        OFSTRUCT of;
        if (OpenFile(out, &of, OF_EXIST) == HFILE_ERROR)
            return true;
    }
    return false;
}

/* An existing destination that cannot be opened for writing is not
 * replaced, as creating it would fail. */
bool dest_writable(const char* dest) {
    const HFILE fh = _lopen(dest, WRITE);
    if (fh == HFILE_ERROR)
        return false;
    _lclose(fh);
    return true;
}

/* A destination that does not exist yet is written in place and deleted
 * again when its writer fails, which leaves no file either way. */
int write_new(int16_t code, const char* source, const char* dest, SaveBufs* b) {
    const int ok = run_writer(code, source, dest, b);
    close_save_files();
    if (ok == 0) {
        OFSTRUCT of;
        if (OpenFile(dest, &of, OF_EXIST) != HFILE_ERROR)
            DosDelete(dest);
    }
    return ok;
}

/* Writes into a temporary file and puts it in dest's place when the writer
 * succeeded; a failed writer leaves dest as it was. */
int write_replacing(int16_t code, const char* source, const char* dest, SaveBufs* b) {
    OFSTRUCT of;
    if (OpenFile(dest, &of, OF_EXIST) == HFILE_ERROR)
        return write_new(code, source, dest, b);
    char temp[PIX_PATH_MAX + 16];
    if (!dest_writable(dest) || !make_temp_name(dest, temp, sizeof temp))
        return 0;
    int ok = run_writer(code, source, temp, b);
    close_save_files();
    if (ok != 0 && DosRename(temp, dest) != 0)
        ok = 0;
    if (ok == 0 && OpenFile(temp, &of, OF_EXIST) != HFILE_ERROR)
        DosDelete(temp);
    return ok;
}

int dispatch(HWND hwnd, const char* source, const char* dest, int16_t code, SaveBufs* b) {
    if (code < 0 || code > FT_LAST)
        return 1;
    const int refusal = refusal_for(code, ImgDescTable.image_class, ImgDescTable.levels);
    if (refusal != 0) {
        save_refusal = static_cast<int16_t>(refusal);
        MessageBox(hwnd, REFUSAL_TEXT[refusal], SAVE_AS_CAPTION, MB_OK | MB_ICONEXCLAMATION);
        return 1;
    }
    if (code == FT_TIF_TRUE) {
        b->Strip2Buf = alloc_global(&b->hStrip2, STRIP2_BUF_SIZE, MSG_SCANBUF_ALLOC);
        if (b->Strip2Buf == nullptr)
            return -1;
    }
    /* Saving a PXF file onto itself only rewrites its palette. */
    if ((code == FT_PXF_COLOR || code == FT_PXF_GRAY) && same_file(source, dest))
        return pxf2pxf(source, dest, b->ScanBuf, b->EncBuf, b->PalBuf) != 0 ? 1 : -1;
    const char* from = is_true_colour(code) ? RAW_SCAN_FILE : source;
    return write_replacing(code, from, dest, b) != 0 ? 1 : -1;
}

/* Two hexadecimal digits, upper case, for every byte value. */
constexpr HexDigits make_hex_digits() {
    HexDigits h{};
    const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 256; ++i) {
        h.pair[i][0] = digits[i >> 4];
        h.pair[i][1] = digits[i & 15];
    }
    return h;
}

constexpr HexDigits HEX = make_hex_digits();

inline uint8_t* put_hex(uint8_t* out, unsigned value) {
    std::memcpy(out, HEX.pair[value & 0xFF], 2);
    return out + 2;
}

/* The upper-case digit of a nibble. */
inline uint8_t hex_digit(uint8_t nibble) {
    return static_cast<uint8_t>(nibble + '0' + (nibble > 9 ? 'A' - '0' - 10 : 0));
}

/* The digits of count bytes' own values, worked out rather than looked up
 * so that the compiler turns the loop into vector instructions. */
void put_own_digits(uint8_t* __restrict out, const uint8_t* __restrict bytes, uint32_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        out[2 * i] = hex_digit(static_cast<uint8_t>(b >> 4));
        out[2 * i + 1] = hex_digit(static_cast<uint8_t>(b & 15u));
    }
}

/* The digits of byte b in d, the first in the low 8 bits. */
inline uint64_t hex_pair(const HexDigits& d, uint8_t b) {
    uint16_t pair;
    std::memcpy(&pair, d.pair[b], 2);
    if constexpr (std::endian::native == std::endian::big)
        pair = __builtin_bswap16(pair);
    return pair;
}

inline uint8_t* put_crlf(uint8_t* out) {
    out[0] = 13;
    out[1] = 10;
    return out + 2;
}

/* Eight pixel bytes as one byte of bits, the first pixel in bit 7: the
 * marks of the pixels that are not 0, moved by one multiplication from bit
 * 7 of byte k to bit 63 - k, where no two products overlap. */
inline uint8_t pack_bits8(const uint8_t* pixels) {
    const uint64_t marks = nonzero_byte_marks(load_le64(pixels)) >> 7;
    return static_cast<uint8_t>((marks * 0x8040201008040201ULL) >> 56);
}

} // namespace

int SaveAs(HWND hwnd, const char* source, const char* dest, int16_t code) {
    save_refusal = 0;
    if (source == nullptr || dest == nullptr)
        return -1;
    if (equal_ignoring_case(dest, RAW_SCAN_FILE)) {
        Alert(hwnd, RESERVED_TEXT);
        return -1;
    }
    SaveBufs b;
    if (!alloc_buffers(&b))
        return -1;
    int result = -1;
    if (load_source(source, b.PalBuf))
        result = dispatch(hwnd, source, dest, code, &b);
    release_buffers(&b);
    return result;
}

int put_strip(const uint8_t* buf, uint32_t count, HFILE fh) {
    if (fh == HFILE_ERROR || fh != outfh)
        return _lwrite(fh, buf, count) == count ? 1 : 0;
    while (count > 0) {
        const uint32_t room = OUT_BLOCK_SIZE - out_fill;
        const uint32_t n = count < room ? count : room;
        std::memcpy(out_block + out_fill, buf, n);
        out_fill += n;
        buf += n;
        count -= n;
        if (out_fill == OUT_BLOCK_SIZE && flush_save_output() == 0)
            return 0;
    }
    return 1;
}

int flush_save_output(void) {
    const uint32_t count = out_fill;
    out_fill = 0;
    if (count == 0)
        return 1;
    return outfh != HFILE_ERROR && _lwrite(outfh, out_block, count) == count ? 1 : 0;
}

int get_strip(uint8_t* buf, uint32_t count, HFILE fh) {
    if (fh != HFILE_ERROR && fh == infh && in_next >= 0)
        return read_source(buf, count);
    return _lread(fh, buf, count) == count ? 1 : 0;
}

LONG seek_source(LONG pos) {
    if (infh == HFILE_ERROR || pos < 0)
        return -1;
    in_next = pos;
    return pos;
}

int get_img_info(HFILE fh, uint16_t* width, uint16_t* height) {
    if (ReadPXfHdr(hMainWnd, fh) == 0 || pxf_desc_problem(&ImgDescTable) != nullptr)
        return 0;
    *width = ImgDescTable.width;
    *height = ImgDescTable.height;
    return 1;
}

int close_save_files(void) {
    out_fill = 0;
    forget_source_block();
    bool ok = true;
    if (infh != HFILE_ERROR) {
        ok = _lclose(infh) == 0 && ok;
        infh = HFILE_ERROR;
    }
    if (outfh != HFILE_ERROR) {
        ok = _lclose(outfh) == 0 && ok;
        outfh = HFILE_ERROR;
    }
    return ok ? 1 : 0;
}

int finish_save(bool ok) {
    ok = ok && flush_save_output() != 0;
    const bool closed = close_save_files() != 0;
    return ok && closed ? 1 : 0;
}

bool open_save_files(const char* source, const char* dest) {
    infh = _lopen(source, READ);
    if (infh == HFILE_ERROR)
        return false;
    outfh = _lcreat(dest, 0);
    return outfh != HFILE_ERROR;
}

bool open_sized_save_files(const char* source, const char* dest) {
    return open_save_files(source, dest) && get_img_info(infh, &Scan_Width, &Scan_Height) != 0;
}

int plan_save_strips(uint32_t buf_bytes, uint32_t row_bytes, uint16_t height, SaveStrips* plan) {
    *plan = SaveStrips{};
    if (row_bytes == 0 || height == 0 || buf_bytes / row_bytes == 0)
        return 0;
    plan->rows = buf_bytes / row_bytes;
    plan->strip_bytes = plan->rows * row_bytes;
    plan->count = height / plan->rows;
    plan->last_rows = height - plan->count * plan->rows;
    if (plan->last_rows != 0)
        plan->count++;
    else
        plan->last_rows = plan->rows;
    return 1;
}

size_t pack_le(uint8_t* out, const char* layout, std::initializer_list<uint32_t> values) {
    size_t n = 0;
    auto value = values.begin();
    for (const char* p = layout; *p != '\0'; ++p) {
        if (*p == ' ')
            continue;
        const int width = *p - '0';
        const uint32_t v = value != values.end() ? *value++ : 0;
        for (int i = 0; i < width; ++i)
            out[n++] = static_cast<uint8_t>(v >> (8 * i));
    }
    return n;
}

void build_gray_table(uint8_t* table, const uint8_t* palette, int levels) {
    std::memset(table, 0, 256);
    const int last = levels < 255 ? levels : 255;
    const float factor = 256.0f / static_cast<float>(levels > 0 ? levels : 1);
    for (int i = 1; i <= last; ++i) {
        const unsigned r = palette[3 * i];
        const unsigned g = palette[3 * i + 1];
        const unsigned b = palette[3 * i + 2];
        unsigned v;
        if (IsLongGray != 0)
            v = static_cast<unsigned>(static_cast<float>(r) * factor);
        else
            v = (30 * 4 * r + 59 * 4 * g + 11 * 4 * b) / 100;
        table[i] = static_cast<uint8_t>(v);
    }
}

bool is_identity_table(const uint8_t* table) {
    for (int i = 0; i < 256; ++i) {
        if (table[i] != i)
            return false;
    }
    return true;
}

void hex_digits_of(HexDigits* digits, const uint8_t* table) {
    for (int i = 0; i < 256; ++i)
        std::memcpy(digits->pair[i], HEX.pair[table[i]], 2);
}

void hex_digits_of_component(HexDigits* digits, const uint8_t* palette, int c) {
    for (int i = 0; i < 256; ++i)
        std::memcpy(digits->pair[i], HEX.pair[(palette[3 * i + c] * 4u) & 0xFF], 2);
}

uint8_t* put_hex_line(uint8_t* out, const uint8_t* bytes, uint32_t count, const HexDigits* digits) {
    if (digits == nullptr) {
        put_own_digits(out, bytes, count);
        return put_crlf(out + 2 * count);
    }
    /* Four pairs stored as one word. */
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint64_t pairs = hex_pair(*digits, bytes[i]) | hex_pair(*digits, bytes[i + 1]) << 16 |
                               hex_pair(*digits, bytes[i + 2]) << 32 |
                               hex_pair(*digits, bytes[i + 3]) << 48;
        store_le64(out + 2 * i, pairs);
    }
    for (; i < count; ++i)
        std::memcpy(out + 2 * i, digits->pair[bytes[i]], 2);
    return put_crlf(out + 2 * count);
}

uint8_t* fmt_eps_gray(uint8_t* out, const uint8_t* indices, uint32_t count, const uint8_t* table) {
    HexDigits digits;
    hex_digits_of(&digits, table);
    return put_hex_line(out, indices, count, &digits);
}

uint8_t* fmt_eps_clr(uint8_t* out, const uint8_t* indices, uint32_t count, const uint8_t* palette) {
    HexDigits digits;
    for (int c = 0; c < 3; ++c) {
        hex_digits_of_component(&digits, palette, c);
        out = put_hex_line(out, indices, count, &digits);
    }
    return out;
}

uint8_t* fmt_rgb_eps(uint8_t* out, const uint8_t* rgb, uint32_t width, uint32_t rows) {
    for (uint32_t r = 0; r < rows; ++r) {
        const uint8_t* row = rgb + 3 * width * r;
        for (int c = 0; c < 3; ++c) {
            for (uint32_t j = 0; j < width; ++j)
                out = put_hex(out, row[3 * j + c]);
            out = put_crlf(out);
        }
    }
    return out;
}

void tif2gray(uint8_t* buf, uint32_t count, const uint8_t* table) {
    for (uint32_t i = 0; i < count; ++i)
        buf[i] = table[buf[i]];
}

void cm2bilevel(uint8_t* out, const uint8_t* in, uint32_t width, uint32_t bytes_per_row,
                uint32_t rows) {
    for (uint32_t r = 0; r < rows; ++r) {
        const uint8_t* p = in + width * r;
        uint8_t* o = out + bytes_per_row * r;
        uint32_t k = 0;
        uint32_t b = 0;
        for (; b < bytes_per_row && width - k >= 8; ++b, k += 8)
            o[b] = pack_bits8(p + k);
        /* The row's last, partly filled byte and any bytes past its end. */
        for (; b < bytes_per_row; ++b) {
            const uint32_t n = k >= width ? 0 : (width - k < 8 ? width - k : 8);
            unsigned v = 0;
            for (uint32_t j = 0; j < n; ++j)
                v = (v << 1) | (p[k++] != 0 ? 1u : 0u);
            o[b] = static_cast<uint8_t>(v << (8 - n));
        }
    }
}

void fmt_tga24(uint8_t* out, const uint8_t* indices, uint32_t count, const uint8_t* palette,
               int mode) {
    /* The pixel of every palette entry first, then each index's pixel. */
    uint8_t pixel[256][3];
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = palette + 3 * i;
        if (mode == 1) {
            pixel[i][0] = static_cast<uint8_t>(e[2] * 4u);
            pixel[i][1] = static_cast<uint8_t>(e[1] * 4u);
            pixel[i][2] = static_cast<uint8_t>(e[0] * 4u);
        } else {
            const uint32_t w = e[2] / 2u + (e[1] / 2u) * 32u + (e[0] / 2u) * 1024u;
            pixel[i][0] = static_cast<uint8_t>(w);
            pixel[i][1] = static_cast<uint8_t>(w >> 8);
        }
    }
    if (mode == 1) {
        for (uint32_t i = 0; i < count; ++i)
            std::memcpy(out + 3 * i, pixel[indices[i]], 3);
    } else {
        for (uint32_t i = 0; i < count; ++i)
            std::memcpy(out + 2 * i, pixel[indices[i]], 2);
    }
}

void fmt_rgbtga24(uint8_t* out, const uint8_t* rgb, uint32_t count, int mode) {
    if (mode == 1) {
        for (uint32_t i = 0; i + 3 <= count; i += 3, out += 3) {
            const uint8_t r = rgb[i];
            const uint8_t g = rgb[i + 1];
            const uint8_t b = rgb[i + 2];
            out[0] = b;
            out[1] = g;
            out[2] = r;
        }
        return;
    }
    for (uint32_t i = 0; i + 3 <= count; i += 3, out += 2) {
        const uint32_t w = rgb[i + 2] / 8u + (rgb[i + 1] / 8u) * 32u + (rgb[i] / 8u) * 1024u;
        out[0] = static_cast<uint8_t>(w);
        out[1] = static_cast<uint8_t>(w >> 8);
    }
}
