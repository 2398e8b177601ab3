// GDI objects (pens, brushes, fonts, bitmaps) behind their handles of kind
// GdiObject. An object selected into a device context cannot be deleted;
// a bitmap can be selected into one memory context at a time. Stock
// objects are never deleted and may be selected anywhere.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <variant>

#include "gdi/bitmap.h"
#include "pixplat/gdi.h"

namespace pix {

struct Pen {
    int style = PS_SOLID; // dashed and dotted pens draw solid
    COLORREF colour = 0;
};

struct Brush {
    enum class Kind : uint8_t { Solid, Null, Pattern, Halftone };
    Kind kind = Kind::Solid;
    COLORREF colour = 0; // Halftone: the ink
    COLORREF paper = 0;  // Halftone: the paper
    // Pattern brushes: the top-left 8x8 pixels of the bitmap, as indices of
    // its format (Mono: 0 draws the text colour, 1 the background colour;
    // a colour bitmap's pixels become black and white, see
    // CreatePatternBrush).
    std::array<uint8_t, 64> tile{};
    BitmapFormat tile_format = BitmapFormat::Indexed8;
};

enum class FontFace : uint8_t { System, Fixed };
struct Font {
    FontFace face = FontFace::System;
};

struct GdiObject {
    std::variant<Pen, Brush, Font, Bitmap> value;
    bool stock = false;
    int selections = 0; // device contexts that have it selected
};

class GdiObjects {
  public:
    static GdiObjects& instance();

    // Returns the new handle, 0 when none is left.
    HGDIOBJ add(std::variant<Pen, Brush, Font, Bitmap> value);
    GdiObject* find(HGDIOBJ h);
    template <class T> T* get(HGDIOBJ h) {
        GdiObject* o = find(h);
        return o ? std::get_if<T>(&o->value) : nullptr;
    }
    // False for a handle that is not an object or is selected somewhere;
    // true (and nothing done) for a stock object.
    bool remove(HGDIOBJ h);

    // The stock object of a GetStockObject index, 0 for another index.
    HGDIOBJ stock(int index);
    // The 1x1 monochrome bitmap that a new memory context holds.
    HBITMAP default_bitmap();

  private:
    GdiObjects() = default;
    void make_stock();
    HGDIOBJ add_locked(std::variant<Pen, Brush, Font, Bitmap> value, bool stock);

    std::recursive_mutex mutex_;
    std::unordered_map<HGDIOBJ, std::unique_ptr<GdiObject>> objects_;
    bool stock_made_ = false;
    std::array<HGDIOBJ, 17> stock_{};
    HBITMAP default_bitmap_ = 0;
};

} // namespace pix
