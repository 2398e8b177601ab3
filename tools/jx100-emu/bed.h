// The document on the scanner bed: a 4.0 x 6.4 inch grid of 200-dpi
// samples, and the scan lines cut from it.
#pragma once

#include <cstdint>
#include <vector>

#include "picture.h"

namespace jx100 {

// Bed size in 1/25 inch, the scanner's step, and in 200-dpi samples.
constexpr int kBedWidthSteps = 100;
constexpr int kBedHeightSteps = 160;
constexpr int kGridW = 800;
constexpr int kGridH = 1280;
constexpr int kGridPerStep = kGridW / kBedWidthSteps; // 8 samples per 1/25 inch

enum class ScanMode { Color, Gray, BlackWhite };
enum class Plane { Green, Red, Blue, Gray, BlackWhite };

const char* plane_name(Plane p);

// The scan window and mode as the scanner holds them.
struct ScanWindow {
    int left = 0; // 1/25 inch
    int width = kBedWidthSteps;
    int top = 0;
    int height = kBedHeightSteps;
    int dpi = 50; // 50, 100 or 200
    ScanMode mode = ScanMode::Gray;
    int threshold = 128;  // black and white: gray >= threshold is a 1 pixel
    bool positive = true; // false: every pixel bit flipped

    // Grid samples between two scan samples.
    int stride() const { return 200 / dpi; }
    // Samples per line and lines per plane.
    int pixels() const { return width * kGridPerStep / stride(); }
    int lines() const { return height * kGridPerStep / stride(); }
    // Data bytes of one line reply.
    int line_bytes() const { return mode == ScanMode::BlackWhite ? (pixels() + 7) / 8 : pixels(); }
    int planes() const { return mode == ScanMode::Color ? 3 : 1; }
};

class Bed {
  public:
    // The picture scaled onto the grid by nearest neighbour: grid sample
    // (X, Y) is picture pixel (X * W / 800, Y * H / 1280).
    explicit Bed(const Picture& picture);

    // The grid as a picture of 800 x 1280.
    const Picture& grid() const { return grid_; }

    // Luminance of a grid sample: (299 R + 587 G + 114 B + 500) / 1000.
    uint8_t gray(int x, int y) const;

    // The data of line y (0-based) of a plane for a window inside the bed.
    std::vector<uint8_t> line(const ScanWindow& w, Plane plane, int y) const;

  private:
    Picture grid_;
};

} // namespace jx100
