// One raw input event from a user (through the SDL2 backend) or from the
// automation, which drives the program through the same path.
#pragma once

#include <cstdint>

namespace pix {

struct InputEvent {
    enum class Kind : uint8_t {
        MouseMove,
        ButtonDown,
        ButtonUp,
        KeyDown, // vk: the virtual key
        KeyUp,
        Char, // ch: the character typed (Latin-1)
        Quit, // the host window was closed
    };
    Kind kind = Kind::MouseMove;
    int x = 0, y = 0; // screen pixels (mouse events)
    int button = 0;   // 0 left, 1 right
    int vk = 0;
    uint8_t ch = 0;
};

} // namespace pix
