// What one GDI call draws on: the pixels of the screen or of a memory
// context's bitmap, their index mask, and the clip rectangles in the
// target's own pixels (screen pixels, or bitmap pixels). A screen canvas
// holds the adapter's lock while it lives, so a frame is never copied
// half-drawn.
#pragma once

#include <memory>
#include <vector>

#include "display/adapter.h"
#include "gdi/dc.h"
#include "gdi/region.h"

namespace pix {

class Bitmap;

// The colour a colour index stands for: the static colour, or what the DAC
// shows for it. Takes the adapter's lock, so it is not for use while a
// screen canvas lives (Canvas::colour_of is).
COLORREF colour_of_index(uint8_t index);

class Canvas {
  public:
    explicit Canvas(DeviceContext& dc);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // False when the context has nothing to draw on.
    bool valid() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t mask() const { return mask_; }
    bool mono() const { return mono_; }
    bool is_screen() const { return access_ != nullptr; }
    // Context coordinates plus these give target coordinates.
    int ox() const { return ox_; }
    int oy() const { return oy_; }

    uint8_t* row(int y) { return pixels_ + size_t(y) * width_; }
    const std::vector<IRect>& clip() const { return clip_; }
    bool visible(int x, int y) const;
    // Narrows the clip to r (target coordinates) for the rest of the call.
    void restrict(const IRect& r);

    // The index that draws a colour here: the nearest static colour, or
    // black (0) or white (1) on a monochrome bitmap.
    uint8_t index_of(COLORREF colour) const;
    // The colour an index stands for here: the static colour, or what the
    // DAC shows for it.
    COLORREF colour_of(uint8_t index) const;

    // Calls f(pixel) for the pixel at target coordinates when it is visible.
    template <class F> void plot(int x, int y, F&& f) {
        if (visible(x, y))
            f(row(y)[x]);
    }
    // Calls f(x, y, pixel) for every visible pixel of r (target
    // coordinates), row by row within each clip rectangle.
    template <class F> void fill(const IRect& r, F&& f) {
        for (const IRect& c : clip_) {
            IRect part = r.intersect(c);
            for (int y = part.top; y < part.bottom; ++y) {
                uint8_t* line = row(y);
                for (int x = part.left; x < part.right; ++x)
                    f(x, y, line[x]);
            }
        }
    }

  private:
    std::unique_ptr<Adapter::Access> access_;
    uint8_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
    uint8_t mask_ = 0xFF;
    bool mono_ = false;
    int ox_ = 0, oy_ = 0;
    std::vector<IRect> clip_;
};

} // namespace pix
