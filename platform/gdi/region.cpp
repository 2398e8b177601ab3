/*
 * Holds an area as a list of disjoint rectangles and does set arithmetic by cutting and clipping
 * them. Subtraction is the base step: uniting cuts the new rectangle out of the list, then appends
 * it whole. Neighbouring pieces are not merged, so the same area can be held as different lists.
 */
#include "gdi/region.h"

#include <algorithm>

namespace pix {

IRect IRect::intersect(const IRect& o) const {
    IRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
    // Rectangles that do not meet give crossed edges, such as left 10 and right 5; these become
    // the all-zero rectangle.
    return r.empty() ? IRect{} : r;
}

Region::Region(const IRect& r) {
    if (!r.empty())
        rects_.push_back(r);
}

IRect Region::bounds() const {
    if (rects_.empty())
        return {};
    // The box starts from a real rectangle because a default one would pull it out to (0, 0).
    IRect b = rects_.front();
    for (const IRect& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::contains(int x, int y) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const IRect& r) { return r.contains(x, y); });
}

void Region::unite(const IRect& r) {
    if (r.empty())
        return;
    subtract(r); // keeps the rectangles disjoint
    rects_.push_back(r);
}

void Region::unite(const Region& r) {
    for (const IRect& piece : r.rects_)
        unite(piece);
}

void Region::subtract(const IRect& cut) {
    if (cut.empty())
        return;
    std::vector<IRect> out;
    out.reserve(rects_.size() + 4);
    for (const IRect& r : rects_) {
        // Only the part of the cut inside r matters, and each remaining piece must avoid the
        // others. Cutting {2, 2, 4, 4} out of {0, 0, 10, 10} leaves {0, 0, 10, 2}, {0, 4, 10, 10},
        // {0, 2, 2, 4} and {4, 2, 10, 4}.
        IRect c = r.intersect(cut);
        if (c.empty()) {
            out.push_back(r);
            continue;
        }
        // Up to four pieces: the bands above and below the cut, then the
        // parts left and right of it within the cut's rows.
        if (r.top < c.top)
            out.push_back({r.left, r.top, r.right, c.top});
        if (c.bottom < r.bottom)
            out.push_back({r.left, c.bottom, r.right, r.bottom});
        if (r.left < c.left)
            out.push_back({r.left, c.top, c.left, c.bottom});
        if (c.right < r.right)
            out.push_back({c.right, c.top, r.right, c.bottom});
    }
    rects_ = std::move(out);
}

void Region::subtract(const Region& r) {
    for (const IRect& piece : r.rects_)
        subtract(piece);
}

void Region::intersect(const IRect& clip) {
    std::vector<IRect> out;
    for (const IRect& r : rects_) {
        IRect c = r.intersect(clip);
        if (!c.empty())
            out.push_back(c);
    }
    rects_ = std::move(out);
}

// Both lists are disjoint, so the overlaps of their pairs are too and can be appended without a
// unite. An empty other region empties this one.
void Region::intersect(const Region& other) {
    std::vector<IRect> out;
    for (const IRect& a : rects_)
        for (const IRect& b : other.rects_) {
            IRect c = a.intersect(b);
            if (!c.empty())
                out.push_back(c);
        }
    rects_ = std::move(out);
}

void Region::offset(int dx, int dy) {
    for (IRect& r : rects_)
        r = r.offset(dx, dy);
}

} // namespace pix
