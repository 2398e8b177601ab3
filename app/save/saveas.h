/*
 * The save-as dispatcher, what the writers share (the working buffers, the
 * file handles, strip output and the header lookup) and the routines that
 * pack strips of palette indices or RGB samples into the byte forms of the
 * export formats.
 */
#ifndef PIXAPP_SAVEAS_H
#define PIXAPP_SAVEAS_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "pixplat/api.h"

/* Procedure id of the working buffers of a save. */
#define PID_SAVEAS 0x601

/* Sizes of the working buffers; the writers size their strips from them. */
#define ENC_BUF_SIZE 16384
#define SCAN_BUF_SIZE 16384
#define PAL_BUF_SIZE 768
#define LOCAL_BUF_SIZE 4096
#define STRIP2_BUF_SIZE 16384

/* The format codes of the Save As list. */
enum : int16_t {
    FT_PXF_COLOR = 0,
    FT_PXF_GRAY = 1,
    FT_PCX_COLOR = 2,
    FT_PCX_VGA16 = 3,
    FT_TIF_COLOR = 4,
    FT_TIF_GRAY = 5,
    FT_TIF_BW = 6,
    FT_TIF_TRUE = 7,
    FT_EPS_COLOR = 8,
    FT_EPS_GRAY = 9,
    FT_EPS_TRUE = 10,
    FT_TGA8_GRAY = 11,
    FT_TGAM8_COLOR = 12,
    FT_TGA16_COLOR = 13,
    FT_TGA16_TRUE = 14,
    FT_TGA24_COLOR = 15,
    FT_TGA24_TRUE = 16,
    FT_LAST = FT_TGA24_TRUE,
};

/* The raw scan file that the true-colour formats read, and the rendered
 * scan file whose header gives its size. */
#define RAW_SCAN_FILE "image.pxf"
#define RENDERED_SCAN_FILE "scan.pxf"

/* The source and destination of the writer that runs; HFILE_ERROR while
 * closed. */
extern HFILE infh;
extern HFILE outfh;

/* Size of the image being saved, set by the writers. */
extern uint16_t Scan_Width;
extern uint16_t Scan_Height;

/* 1 while the image shown is gray with more than 64 levels, whose palette
 * runs 0 .. levels - 1; the gray tables of the exporters then scale the
 * palette value instead of weighing its components. */
extern int16_t IsLongGray;

/* The refusal (1..5) that the last SaveAs showed, 0 when it refused
 * nothing. */
extern int16_t save_refusal;

/* Writes the image of the rendered PXF file source to dest in the format
 * code's form. The true-colour formats read the raw scan file instead. A
 * code above 16 writes nothing. A writer writes into a temporary file
 * beside dest, which replaces dest only when the whole file was written;
 * saving a PXF file onto itself rewrites its palette block in place.
 * Returns 1 on success and after a refusal (its text shown), -1 on
 * failure. */
int SaveAs(HWND hwnd, const char* source, const char* dest, int16_t code);

/* Writes count bytes; 1 when all of them were written, else 0. Bytes for
 * outfh are gathered and written in large blocks: flush_save_output writes
 * what is still gathered, before outfh is read or moved. */
int put_strip(const uint8_t* buf, uint32_t count, HFILE fh);
/* Writes the bytes gathered for outfh. Returns 1, or 0 when the write
 * failed. */
int flush_save_output(void);

/* Reads count bytes; 1 when all of them were read, else 0. Strips of
 * infh are read from where seek_source put it, through a block read
 * ahead. */
int get_strip(uint8_t* buf, uint32_t count, HFILE fh);
/* Moves infh to pos for the next get_strip; the writers move infh only
 * so. Returns pos, or -1 when infh is not open or pos is negative. */
LONG seek_source(LONG pos);

/* Reads the PXF header and descriptor from the handle's position into the
 * static records and gives the image's size. Returns 1, or 0 when the
 * records cannot be read or their sizes, offsets or levels cannot be
 * used. */
int get_img_info(HFILE fh, uint16_t* width, uint16_t* height);

/* Closes infh and outfh where they are open; bytes still gathered for
 * outfh are dropped. Returns 1, or 0 when a close failed. */
int close_save_files(void);
/* The end of every writer: writes what is gathered for outfh when ok is
 * true and closes its files; returns 1 when ok is true and the bytes were
 * written and the files closed, else 0. */
int finish_save(bool ok);
/* Opens source into infh for reading and creates dest into outfh. */
bool open_save_files(const char* source, const char* dest);
/* open_save_files, then the source's size into Scan_Width and
 * Scan_Height (get_img_info). */
bool open_sized_save_files(const char* source, const char* dest);

/* How a writer moves an image through its strips: rows per strip, bytes
 * of a full strip of the source, number of strips and rows of the last
 * strip. */
struct SaveStrips {
    uint32_t rows;
    uint32_t strip_bytes;
    uint32_t count;
    uint32_t last_rows;
};

/* Plans strips of at most buf_bytes / row_bytes rows of row_bytes source
 * bytes. Returns 0 when not even one row fits (or the image is empty),
 * else 1. */
int plan_save_strips(uint32_t buf_bytes, uint32_t row_bytes, uint16_t height, SaveStrips* plan);

/* Packs values little-endian by a layout of byte widths, one digit (1, 2
 * or 4) per value, blanks ignored: "224" is two words and a long. Returns
 * the number of bytes packed. */
size_t pack_le(uint8_t* out, const char* layout, std::initializer_list<uint32_t> values);

/* The 256-entry gray table of the gray exporters: entry 0 and the entries
 * above levels are 0; entry i, 1 <= i <= min(levels, 255), is the palette
 * entry i as an 8-bit gray value. */
void build_gray_table(uint8_t* table, const uint8_t* palette, int levels);

/* True when table[b] == b for every byte b: mapping through it changes
 * nothing. */
bool is_identity_table(const uint8_t* table);

/* Eight bytes as one word, the first byte in the low 8 bits. */
inline uint64_t load_le64(const uint8_t* p) {
    uint64_t x;
    std::memcpy(&x, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        x = __builtin_bswap64(x);
    return x;
}

/* x at p, the low 8 bits first. */
inline void store_le64(uint8_t* p, uint64_t x) {
    if constexpr (std::endian::native == std::endian::big)
        x = __builtin_bswap64(x);
    std::memcpy(p, &x, 8);
}

/* The high bit of every byte of x that is not 0; all other bits clear. */
inline uint64_t nonzero_byte_marks(uint64_t x) {
    const uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    return (((x & low7) + low7) | x) & ~low7;
}

/* Pixel packing. Hexadecimal text is upper case, high nibble first; each
 * line ends with CR LF. */

/* The two hexadecimal digits that stand for each byte value. */
struct HexDigits {
    char pair[256][2];
};
/* The digits of table[b] for every byte b. */
void hex_digits_of(HexDigits* digits, const uint8_t* table);
/* The digits of component c (0 red, 1 green, 2 blue) x 4 of every palette
 * entry. */
void hex_digits_of_component(HexDigits* digits, const uint8_t* palette, int c);
/* count bytes as their digits, then CR LF; digits null: the bytes' own
 * values. Returns the end of the output. */
uint8_t* put_hex_line(uint8_t* out, const uint8_t* bytes, uint32_t count, const HexDigits* digits);

/* Two hex digits of table[index] for each of count indices, then CR LF.
 * Returns the end of the output. */
uint8_t* fmt_eps_gray(uint8_t* out, const uint8_t* indices, uint32_t count, const uint8_t* table);
/* Three lines for count indices: the red values (palette red x 4) of all
 * pixels, then green, then blue. Returns the end of the output. */
uint8_t* fmt_eps_clr(uint8_t* out, const uint8_t* indices, uint32_t count, const uint8_t* palette);
/* Per row of width RGB triplets three lines: all red samples, all green,
 * all blue. Returns the end of the output. */
uint8_t* fmt_rgb_eps(uint8_t* out, const uint8_t* rgb, uint32_t width, uint32_t rows);
/* Replaces each byte b in place by table[b]. */
void tif2gray(uint8_t* buf, uint32_t count, const uint8_t* table);
/* Packs rows of width pixel bytes (0 black, any other value white) into
 * bytes_per_row bytes each, most significant bit first, unused low bits of
 * a row's last byte 0. */
void cm2bilevel(uint8_t* out, const uint8_t* in, uint32_t width, uint32_t bytes_per_row,
                uint32_t rows);
/* Mode 1: blue x 4, green x 4, red x 4 of each index's palette entry;
 * other modes: the 16-bit little-endian word (b / 2) + (g / 2) x 32 +
 * (r / 2) x 1024. */
void fmt_tga24(uint8_t* out, const uint8_t* indices, uint32_t count, const uint8_t* palette,
               int mode);
/* count bytes of RGB triplets. Mode 1: blue, green, red; other modes: the
 * word (b / 8) + (g / 8) x 32 + (r / 8) x 1024. out may be in. */
void fmt_rgbtga24(uint8_t* out, const uint8_t* rgb, uint32_t count, int mode);

#endif
