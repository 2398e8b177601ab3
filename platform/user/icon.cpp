// LoadIcon and DrawIcon. The system's icons are simple built-in pictures,
// each with its sign; a module's "ICON" resource is drawn from its picture
// (as the picture of an application window when it cannot be used).
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "kernel/handles.h"
#include "pixplat/kernel.h"
#include "pixplat/window.h"
#include "user/metrics.h"
#include "user/picture.h"
#include "user/syscolor.h"

namespace pix {

namespace {

enum class Picture { Application, Hand, Question, Exclamation, Asterisk };

struct IconObject {
    Picture picture = Picture::Application;
    // When null, the built-in picture is drawn instead.
    const PixPicture* own = nullptr; // a module's picture
};

struct SystemIcon {
    const char* name;
    Picture picture;
};
constexpr SystemIcon kSystem[] = {
    {IDI_APPLICATION, Picture::Application}, {IDI_HAND, Picture::Hand},
    {IDI_QUESTION, Picture::Question},       {IDI_EXCLAMATION, Picture::Exclamation},
    {IDI_ASTERISK, Picture::Asterisk},
};

// Hands out icon handles and owns the objects behind them. Nothing here removes an icon, so a
// handle given out once can be given out again for the same name or resource.
class Icons {
  public:
    static Icons& instance() {
        static Icons i;
        return i;
    }

    HICON system(const char* name) {
        for (size_t i = 0; i < std::size(kSystem); ++i)
            if (std::strcmp(kSystem[i].name, name) == 0) {
                // Made on first request and reused after that. If no handle could be allocated the
                // slot stays 0, and the next request tries again.
                if (system_[i] == 0)
                    system_[i] = add(IconObject{kSystem[i].picture, nullptr});
                return system_[i];
            }
        return 0;
    }

    HICON resource(const PixResource* res) {
        auto it = by_resource_.find(res);
        if (it != by_resource_.end())
            return it->second;
        // A resource whose picture cannot be used gives a null own, and the icon then draws as
        // Application. It still gets a handle, and that is cached like the others.
        const HICON h = add(IconObject{Picture::Application, resource_picture(res)});
        if (h != 0)
            by_resource_[res] = h;
        return h;
    }

  private:
    HICON add(IconObject o) {
        auto obj = std::make_unique<IconObject>(o);
        // The table holds the bare address while objects_ owns the object; moving the unique_ptr
        // or growing the vector does not move the object itself. If allocation fails, obj frees it
        // on return.
        const HANDLE h = HandleTable::instance().allocate(HandleKind::Icon, obj.get());
        if (h != 0)
            objects_.push_back(std::move(obj));
        return h;
    }

    std::vector<std::unique_ptr<IconObject>> objects_;
    HICON system_[std::size(kSystem)] = {};
    std::map<const PixResource*, HICON> by_resource_;
};

void fill(HDC dc, int left, int top, int right, int bottom, int colour) {
    // RECT has 16-bit fields here, hence the casts from int.
    const RECT r{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                 static_cast<int16_t>(bottom)};
    FillRect(dc, &r, syscolor_brush(colour));
}

void sign(HDC dc, int x, int y, const char* text) {
    RECT r{static_cast<int16_t>(x), static_cast<int16_t>(y),
           static_cast<int16_t>(x + metrics::kIcon), static_cast<int16_t>(y + metrics::kIcon)};
    // Only the strokes of the sign are drawn, so the window colour filled in before shows around
    // them.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Whether a pixel of a picture's colour is drawn white: the picture is drawn
// in black and white only, the two entries that no image's palette
// changes, its colours as an ordered halftone of their lightness (the 4 x 4
// threshold matrix, from the picture's corner), so that it reads the same
// in every palette state.
bool halftone_white(COLORREF colour, int col, int row) {
    static constexpr int kThreshold[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int lightness =
        (GetRValue(colour) * 299 + GetGValue(colour) * 587 + GetBValue(colour) * 114) / 1000;
    return lightness > kThreshold[row % 4][col % 4] * 16 + 8;
}

void draw_own_picture(HDC dc, int x, int y, const PixPicture& p) {
    for (int row = 0; row < p.height; ++row)
        for (int col = 0; col < p.width; ++col)
            if (COLORREF colour; picture_colour(p.rows[row][col], &colour))
                SetPixel(dc, x + col, y + row,
                         halftone_white(colour, col, row) ? RGB(255, 255, 255) : RGB(0, 0, 0));
}

void draw_picture(HDC dc, int x, int y, Picture p) {
    const int s = metrics::kIcon;
    // The whole square is painted first, so unlike a module's picture a built-in one covers what
    // was underneath.
    fill(dc, x, y, x + s, y + s, COLOR_WINDOW);
    const RECT frame{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + s),
                     static_cast<int16_t>(y + s)};
    FrameRect(dc, &frame, syscolor_brush(COLOR_WINDOWFRAME));
    switch (p) {
    case Picture::Application: {
        // A small window: frame and caption bar.
        const RECT w{static_cast<int16_t>(x + 5), static_cast<int16_t>(y + 6),
                     static_cast<int16_t>(x + s - 5), static_cast<int16_t>(y + s - 6)};
        FrameRect(dc, &w, syscolor_brush(COLOR_WINDOWFRAME));
        // The caption bar is the top five rows of the small window, y + 6 to y + 10, since the
        // bottom edge is not painted.
        fill(dc, x + 5, y + 6, x + s - 5, y + 11, COLOR_WINDOWFRAME);
        break;
    }
    case Picture::Hand:
        // A black disc-like block with a white cross.
        fill(dc, x + 6, y + 6, x + s - 6, y + s - 6, COLOR_WINDOWFRAME);
        // Each step paints a 2 by 2 square on both diagonals. For an s of 32, i runs from 0 to 15:
        // one diagonal covers columns 8 to 24, the other 23 down to 7, both within the block's 6
        // to 25.
        for (int i = 0; i < s - 16; ++i) {
            fill(dc, x + 8 + i, y + 8 + i, x + 10 + i, y + 10 + i, COLOR_WINDOW);
            fill(dc, x + s - 10 - i, y + 8 + i, x + s - 8 - i, y + 10 + i, COLOR_WINDOW);
        }
        break;
    case Picture::Question:
        sign(dc, x, y, "?");
        break;
    case Picture::Exclamation:
        sign(dc, x, y, "!");
        break;
    case Picture::Asterisk:
        sign(dc, x, y, "i");
        break;
    }
}

} // namespace

} // namespace pix

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (name == nullptr)
        return 0;
    // Without an instance the name is looked up among the system icons, by its text; with one,
    // among that module's "ICON" resources. An unknown name gives 0 either way.
    if (instance == 0)
        return pix::Icons::instance().system(name);
    const PixResource* res = PixFindResource(instance, "ICON", name);
    return res != nullptr ? pix::Icons::instance().resource(res) : 0;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    const auto* obj =
        pix::HandleTable::instance().get<pix::IconObject>(icon, pix::HandleKind::Icon);
    // A handle with no icon behind it draws nothing and returns FALSE.
    if (obj == nullptr)
        return FALSE;
    if (obj->own != nullptr)
        pix::draw_own_picture(dc, x, y, *obj->own);
    else
        pix::draw_picture(dc, x, y, obj->picture);
    return TRUE;
}
