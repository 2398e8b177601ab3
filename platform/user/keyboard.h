// The keyboard: which keys are down, and how a raw key event becomes a
// message to the focus window (WM_KEYDOWN/UP; WM_SYSKEYDOWN/UP while Alt is
// down, for F10, and to the active window when no window has the focus).
// The character a key makes travels with its WM_KEYDOWN in the bits where
// the scan code would be (16..23 of lParam), and TranslateMessage posts it
// as WM_CHAR (WM_SYSCHAR with Alt).
#pragma once

#include <array>
#include <cstdint>

#include "user/input_queue.h"

namespace pix {

class Keyboard {
  public:
    static Keyboard& instance();

    bool down(int vk) const { return state(vk) & kDown; }
    bool toggled(int vk) const { return state(vk) & kToggled; }
    // Mouse buttons are keys too (VK_LBUTTON, VK_RBUTTON).
    void set_down(int vk, bool is_down);

    void route(const RawInput& input);

    // Whether Alt went down and up again with no other key between: then
    // letting it go opens the menu bar.
    bool menu_key_alone() const { return menu_key_alone_; }

  private:
    static constexpr uint8_t kDown = 1;
    static constexpr uint8_t kToggled = 2;
    uint8_t state(int vk) const {
        return (vk >= 0 && vk < 256) ? keys_[static_cast<size_t>(vk)] : 0;
    }

    std::array<uint8_t, 256> keys_{};
    bool menu_key_alone_ = false;
};

// The character that the key makes (a US keyboard) with these modifiers;
// 0 for a key that makes none.
uint8_t key_char(int vk, bool shift, bool ctrl, bool caps_lock);

} // namespace pix
