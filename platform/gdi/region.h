// Rectangles and regions in whole pixels for clipping and invalidation. A
// region is a set of non-overlapping rectangles; the window manager keeps
// visible and invalid areas as regions and hands them to device contexts.
#pragma once

#include <vector>

namespace pix {

// left and top inclusive, right and bottom exclusive.
struct IRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    IRect intersect(const IRect& o) const;
    IRect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const IRect&) const = default;
};

class Region {
  public:
    Region() = default;
    explicit Region(const IRect& r);

    bool empty() const { return rects_.empty(); }
    const std::vector<IRect>& rects() const { return rects_; }
    IRect bounds() const;
    bool contains(int x, int y) const;

    void unite(const IRect& r);
    void unite(const Region& r);
    void subtract(const IRect& r);
    void subtract(const Region& r);
    void intersect(const IRect& r);
    void intersect(const Region& r);
    void offset(int dx, int dy);
    void clear() { rects_.clear(); }

  private:
    std::vector<IRect> rects_;
};

} // namespace pix
