// The mouse cursor as the backend draws it on top of the picture. The
// window manager chooses the shape and shows or hides it; the position is
// the platform's cursor position, which the window manager sets
// (SetCursorPos, clipping) and the backend moves as the host pointer moves,
// as a mouse driver would, even while the application is busy.
#pragma once

#include <cstdint>

namespace pix {

enum class CursorShape : uint8_t {
    Arrow,
    Hourglass,
    IBeam,
    Cross,
};

struct CursorImage;

struct CursorState {
    CursorShape shape = CursorShape::Arrow;
    const CursorImage* image = nullptr; // a module's own picture instead of the shape
    int x = 0, y = 0;                   // screen pixels
    bool visible = true;                // false hides it (ShowCursor, a hidden shape)
    uint64_t generation = 0;            // changes with every change of the above
};

void set_cursor_shape(CursorShape shape);
// A module's picture (it must outlive its use); null goes back to the shape.
void set_cursor_image(const CursorImage* image);
void set_cursor_visible(bool visible);
void set_cursor_position(int x, int y);
CursorState cursor_state();

// A shape as rows of text: 'X' black, 'o' white, anything else transparent.
struct CursorImage {
    int width, height;
    int hot_x, hot_y;
    const char* const* rows;
};
const CursorImage& cursor_image(CursorShape shape);

// Draws the cursor, when visible, into 0x00RRGGBB pixels of a screen-sized
// picture, clipped to its edges.
void draw_cursor(uint32_t* pixels, int width, int height, const CursorState& cursor);

} // namespace pix
