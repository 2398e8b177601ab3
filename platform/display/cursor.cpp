/*
 * Holds the process's one cursor state under a mutex and paints a cursor into a picture. The
 * setters pass through change(), while cursor_state() hands out a copy, so drawing from it needs
 * no lock here.
 */
#include "display/cursor.h"

#include <mutex>

namespace pix {

namespace {

std::mutex cursor_mutex;
CursorState state;

// Runs f with the mutex held, so f must not call this file's locking functions. The generation
// rises only if a field really differs; setting the same position twice leaves it alone.
template <class F> void change(F f) {
    std::lock_guard lock(cursor_mutex);
    CursorState before = state;
    f(state);
    if (before.shape != state.shape || before.image != state.image || before.x != state.x ||
        before.y != state.y || before.visible != state.visible)
        ++state.generation;
}

} // namespace

void set_cursor_shape(CursorShape shape) {
    change([&](CursorState& s) {
        s.shape = shape;
        // draw_cursor() prefers an image over the shape, so a leftover one would hide the new
        // shape.
        s.image = nullptr;
    });
}

void set_cursor_image(const CursorImage* image) {
    change([&](CursorState& s) { s.image = image; });
}

void set_cursor_visible(bool visible) {
    change([&](CursorState& s) { s.visible = visible; });
}

void set_cursor_position(int x, int y) {
    change([&](CursorState& s) {
        s.x = x;
        s.y = y;
    });
}

CursorState cursor_state() {
    std::lock_guard lock(cursor_mutex);
    return state;
}

void draw_cursor(uint32_t* pixels, int width, int height, const CursorState& cursor) {
    if (!cursor.visible)
        return;
    const CursorImage& image = cursor.image != nullptr ? *cursor.image : cursor_image(cursor.shape);
    for (int row = 0; row < image.height; ++row) {
        int y = cursor.y - image.hot_y + row;
        if (y < 0 || y >= height)
            continue;
        const char* text = image.rows[row];
        for (int col = 0; col < image.width && text[col] != '\0'; ++col) {
            int x = cursor.x - image.hot_x + col;
            if (x < 0 || x >= width)
                continue;
            if (text[col] == 'X')
                pixels[size_t(y) * width + x] = 0x000000;
            else if (text[col] == 'o')
                pixels[size_t(y) * width + x] = 0xFFFFFF;
        }
    }
}

} // namespace pix
