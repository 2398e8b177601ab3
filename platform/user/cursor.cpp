// LoadCursor, SetCursor and ShowCursor.
#include "user/cursor.h"

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "display/cursor.h"
#include "kernel/handles.h"
#include "pixplat/kernel.h"
#include "user/picture.h"
#include "user/screen.h"

namespace pix {

namespace {

// Creates cursor handles on demand and tells the screen which cursor to draw. LoadCursor reuses
// the handle already made for a system shape or resource and otherwise makes one through add();
// SetCursor and ShowCursor change the current handle or the count, then let apply() work out what
// shows. All state sits in the single Cursors instance. Its objects_ list only grows, so the
// object pointers held by the handle table and by shown_ stay valid.
struct CursorObject {
    screen::CursorShape shape = screen::CursorShape::Arrow;
    const PixResource* resource = nullptr; // a module's cursor
    std::optional<CursorImage> image;      // its picture (the arrow when unusable)
};

struct SystemCursor {
    const char* name;
    screen::CursorShape shape;
};
constexpr SystemCursor kSystem[] = {
    {IDC_ARROW, screen::CursorShape::Arrow},
    {IDC_IBEAM, screen::CursorShape::IBeam},
    {IDC_WAIT, screen::CursorShape::Wait},
    {IDC_CROSS, screen::CursorShape::Cross},
};

class Cursors {
  public:
    static Cursors& instance() {
        static Cursors c;
        return c;
    }

    HCURSOR system(const char* name) {
        for (size_t i = 0; i < std::size(kSystem); ++i)
            if (std::strcmp(kSystem[i].name, name) == 0) {
                // Zero marks a slot whose cursor has not been made. If add() fails the slot stays
                // zero, so the next request tries again.
                if (system_[i] == 0)
                    system_[i] = add(CursorObject{kSystem[i].shape, nullptr, std::nullopt});
                return system_[i];
            }
        return 0;
    }

    HCURSOR resource(const PixResource* res) {
        auto it = by_resource_.find(res);
        if (it != by_resource_.end())
            return it->second;
        CursorObject c{screen::CursorShape::Arrow, res, std::nullopt};
        // Without a usable picture, image stays empty and apply() falls back to the Arrow shape
        // set above.
        if (const PixPicture* p = resource_picture(res))
            c.image = CursorImage{p->width, p->height, p->hot_x, p->hot_y, p->rows};
        const HCURSOR h = add(std::move(c));
        if (h != 0)
            by_resource_[res] = h;
        return h;
    }

    HCURSOR set(HCURSOR cursor) {
        const HCURSOR old = current_;
        current_ = cursor;
        apply();
        return old;
    }

    // The count starts at 0 and the cursor shows while it is 0 or more. Two hides bring it to -2,
    // so it takes two shows to make the cursor visible again.
    int show(bool on) {
        count_ += on ? 1 : -1;
        apply();
        return count_;
    }

  private:
    // The arrow shows until a window chooses another cursor.
    Cursors() : current_(system(IDC_ARROW)) {}

    HCURSOR add(CursorObject c) {
        auto obj = std::make_unique<CursorObject>(c);
        const HANDLE h = HandleTable::instance().allocate(HandleKind::Cursor, obj.get());
        if (h != 0)
            objects_.push_back(std::move(obj));
        return h;
    }

    void apply() {
        const auto* c = HandleTable::instance().get<CursorObject>(current_, HandleKind::Cursor);
        if (c == nullptr || count_ < 0)
            c = nullptr;
        // shown_ starts as null, which is also the value for a hidden cursor. Without shown_once_,
        // a hide before anything was drawn would look like no change and be skipped.
        if (c == shown_ && shown_once_)
            return;
        shown_ = c;
        shown_once_ = true;
        if (c == nullptr)
            screen::set_cursor_shape(screen::CursorShape::Hidden);
        else if (c->image)
            screen::set_cursor_picture(&*c->image);
        else
            screen::set_cursor_shape(c->shape);
    }

    std::vector<std::unique_ptr<CursorObject>> objects_;
    HCURSOR system_[std::size(kSystem)] = {};
    std::map<const PixResource*, HCURSOR> by_resource_;
    // Must stay declared after objects_ and system_: the constructor initialises it by calling
    // system(), which uses both, and members are initialised in declaration order.
    HCURSOR current_ = 0;
    int count_ = 0;
    const CursorObject* shown_ = nullptr;
    bool shown_once_ = false;
};

} // namespace

HCURSOR arrow_cursor() {
    return Cursors::instance().system(IDC_ARROW);
}

} // namespace pix

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (name == nullptr)
        return 0;
    if (instance == 0)
        return pix::Cursors::instance().system(name);
    const PixResource* res = PixFindResource(instance, "CURSOR", name);
    return res != nullptr ? pix::Cursors::instance().resource(res) : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
    return pix::Cursors::instance().set(cursor);
}

int ShowCursor(BOOL show) {
    return pix::Cursors::instance().show(show != FALSE);
}
