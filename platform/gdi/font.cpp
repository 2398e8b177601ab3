/*
 * Turns Latin-1 characters into glyphs of one byte per pixel and measures text with them. The
 * constructor opens the font file through the FreeType table and then calls glyph for its width
 * metrics, which already fills much of the cache. render does the FreeType work and runs under
 * glyph's lock. Without a face the same path yields empty glyphs of a fixed width, so text can
 * still be laid out.
 */
#include "gdi/font.h"

#include "gdi/freetype_api.h"

#include <algorithm>
#include <cstdio>

namespace pix {

namespace {

constexpr const char* kSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kMonoPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The em size in pixels, and the cell it is set in: 13 pixels above the
// baseline and 3 below, as the VGA system font has.
constexpr int kPixelSize = 13;
constexpr int kAscent = 13;
constexpr int kDescent = 3;
// Average width when no font file can be read.
constexpr int kFallbackWidth = 7;

} // namespace

// The face goes before the library, because Done_FreeType also frees the faces still open. With ft
// null both pointers stay null, so the destructor does not touch ft.
struct SystemFont::Impl {
    const FreeTypeApi* ft = freetype_api();
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Impl() {
        if (face != nullptr)
            ft->Done_Face(face);
        if (library != nullptr)
            ft->Done_FreeType(library);
    }
};

// The first call loads both fonts, whichever face it asks for.
SystemFont& SystemFont::of(FontFace face) {
    static SystemFont sans(kSansPath, kPixelSize);
    static SystemFont mono(kMonoPath, kPixelSize);
    return face == FontFace::Fixed ? mono : sans;
}

SystemFont::SystemFont(const char* path, int pixel_size) : impl_(std::make_unique<Impl>()) {
    const FreeTypeApi* ft = impl_->ft;
    if (ft == nullptr || ft->Init_FreeType(&impl_->library) != 0 ||
        ft->New_Face(impl_->library, path, 0, &impl_->face) != 0 ||
        ft->Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
        std::fprintf(stderr, "pixora: cannot load the font %s; text will not show\n", path);
        // Set when the file opened but the size call failed; it is cleared below so that ~Impl
        // does not close it twice and render sees no face.
        if (impl_->face != nullptr)
            ft->Done_Face(impl_->face);
        impl_->face = nullptr;
    }

    metrics_.tmHeight = kAscent + kDescent;
    metrics_.tmAscent = kAscent;
    metrics_.tmDescent = kDescent;
    metrics_.tmInternalLeading = kAscent + kDescent - pixel_size;
    metrics_.tmExternalLeading = 0;
    // The average width is that of the lower-case letters; the widest
    // character of the Latin-1 set gives the maximum.
    int sum = 0, widest = 0;
    // tmAveCharWidth is still 0 here, so a letter that fails to render counts as kFallbackWidth.
    for (int c = 'a'; c <= 'z'; ++c)
        sum += glyph(static_cast<uint8_t>(c)).advance;
    for (int c = 0x20; c <= 0xFF; ++c)
        widest = std::max(widest, glyph(static_cast<uint8_t>(c)).advance);
    // Adding half of 26 rounds to nearest: with no face the sum is 26 x 7 = 182, and 195 / 26
    // gives 7.
    metrics_.tmAveCharWidth = (sum + 13) / 26;
    metrics_.tmMaxCharWidth = widest;
}

SystemFont::~SystemFont() = default;

std::optional<Glyph> SystemFont::render(uint8_t ch) {
    Glyph g;
    if (ch < 0x20 || ch == 0x7F)
        return g;
    if (impl_->face == nullptr) {
        g.advance = kFallbackWidth;
        return g;
    }
    if (impl_->ft->Load_Char(impl_->face, ch,
                             FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
        return std::nullopt;
    FT_GlyphSlot slot = impl_->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // advance.x is in 64ths of a pixel: 480, or 7.5 pixels, becomes 512 >> 6 = 8.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.bits.assign(size_t(g.width) * g.rows, 0);
    for (int y = 0; y < g.rows; ++y) {
        const unsigned char* line = bm.buffer + ptrdiff_t(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            // Mono rows pack eight pixels to a byte, the leftmost in the high bit: x = 10 is byte
            // 1, shifted by 5.
            bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (line[x >> 3] >> (7 - (x & 7))) & 1
                                                           : line[x] >= 128;
            g.bits[size_t(y) * g.width + x] = ink ? 1 : 0;
        }
    }
    return g;
}

// The lock also covers render, since Load_Char overwrites the face's one glyph slot.
const Glyph& SystemFont::glyph(uint8_t ch) {
    std::lock_guard lock(mutex_);
    if (!cache_[ch]) {
        cache_[ch] = render(ch);
        if (!cache_[ch]) { // a character the font cannot render is a blank
            Glyph blank;
            blank.advance = metrics_.tmAveCharWidth > 0 ? metrics_.tmAveCharWidth : kFallbackWidth;
            cache_[ch] = blank;
        }
    }
    return *cache_[ch];
}

int SystemFont::text_width(std::string_view text) {
    int width = 0;
    for (char c : text)
        width += glyph(static_cast<uint8_t>(c)).advance;
    return width;
}

} // namespace pix
