// The system fonts, rendered by FreeType without anti-aliasing: the system
// font from DejaVu Sans and the fixed-pitch one from DejaVu Sans Mono, both
// sized for VGA-like metrics (16 pixels high, about 7 pixels average
// width). Characters are Latin-1; control characters have no width.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/gdi_objects.h"
#include "pixplat/gdi.h"

namespace pix {

struct Glyph {
    int advance = 0;
    int left = 0;  // from the pen position to the first column
    int top = 0;   // from the baseline up to the first row
    int width = 0; // of the bitmap
    int rows = 0;
    std::vector<uint8_t> bits; // width * rows, 1 where ink is
};

class SystemFont {
  public:
    // The font for a face, loaded on first use. When the font file cannot
    // be loaded, one line goes to stderr and text keeps its metrics but
    // draws nothing.
    static SystemFont& of(FontFace face);
    ~SystemFont();

    const TEXTMETRIC& metrics() const { return metrics_; }
    // A glyph is rendered once and then never changes, so the reference
    // stays good.
    const Glyph& glyph(uint8_t ch);
    int text_width(std::string_view text);

  private:
    struct Impl;
    SystemFont(const char* path, int pixel_size);
    std::optional<Glyph> render(uint8_t ch);

    std::unique_ptr<Impl> impl_;
    std::mutex mutex_;
    std::array<std::optional<Glyph>, 256> cache_;
    TEXTMETRIC metrics_{};
};

} // namespace pix
