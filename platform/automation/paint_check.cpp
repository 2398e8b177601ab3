/*
 * Compares the screen as painted so far with the same screen painted afresh. check_painting()
 * takes a snapshot, repaints everything and takes another; a difference gives a message and three
 * pictures, while an empty string means no difference or no check made. The adapter's change count
 * is kept between calls, so a screen that has not changed since the last comparison is not
 * repainted again unless the caller forces it.
 */
#include "automation/paint_check.h"

#include <algorithm>
#include <cstdio>

#include "display/adapter.h"
#include "display/screenshot.h"
#include "gdi/region.h"
#include "kernel/env.h"
#include "pixplat/automation.h"
#include "pixplat/window.h"
#include "user/paint.h"

namespace pix {

namespace {

// The adapter's change count after the last comparison: the screen then
// showed what painting afresh gives.
uint64_t checked_generation = 0;

bool button_held() {
    // The high bit of GetKeyState says that the button is down.
    for (int vk : {VK_LBUTTON, VK_RBUTTON})
        if ((GetKeyState(vk) & 0x8000) != 0)
            return true;
    return false;
}

struct Difference {
    IRect bounds;
    size_t pixels = 0;
};

// Whether a pixel differs: in its index, or in the colour the index shows
// (a paint that loads another palette).
bool differs(const Frame& painted, const Frame& fresh, size_t i) {
    const uint8_t a = painted.indices[i], b = fresh.indices[i];
    return a != b || painted.colours[a] != fresh.colours[b];
}

Difference compare(const Frame& painted, const Frame& fresh) {
    Difference d;
    if (painted.indices == fresh.indices && painted.colours == fresh.colours)
        return d;
    // The edges start inside out, so the first differing pixel sets all four. Right and bottom lie
    // one past the last pixel: a single one at 5,7 gives 5,7-6,8, which is 1x1.
    int left = painted.width, top = painted.height, right = 0, bottom = 0;
    for (int y = 0; y < painted.height; ++y) {
        const size_t row = size_t(y) * painted.width;
        for (int x = 0; x < painted.width; ++x) {
            if (!differs(painted, fresh, row + x))
                continue;
            ++d.pixels;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    // Frames can be unequal with no pixel differing, when only colours that no pixel uses have
    // changed.
    if (d.pixels > 0)
        d.bounds = IRect{left, top, right, bottom};
    return d;
}

// The fresh screen, pale, with the differing pixels in red.
std::vector<uint8_t> difference_picture(const Frame& painted, const Frame& fresh) {
    std::vector<uint8_t> rgb = fresh.to_rgb24();
    for (size_t i = 0; i < fresh.indices.size(); ++i) {
        uint8_t* p = &rgb[3 * i];
        if (differs(painted, fresh, i)) {
            p[0] = 0xFF;
            p[1] = p[2] = 0;
        } else {
            // A quarter of the colour on a base of 0xC0 stays within a byte: 0 gives 192 and 255
            // gives 255.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(0xC0 + p[c] / 4);
        }
    }
    return rgb;
}

std::string describe(const Difference& d) {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "painting check: the screen as painted differs from the screen painted "
                  "afresh in %d,%d-%d,%d (%dx%d, %zu pixels)",
                  d.bounds.left, d.bounds.top, d.bounds.right, d.bounds.bottom, d.bounds.width(),
                  d.bounds.height(), d.pixels);
    return buf;
}

} // namespace

bool paint_check_on() {
    // Read once, at the first call; later changes to the variable have no effect.
    static const bool on = env_string("PIXORA_CHECK_PAINT").value_or("") == "1";
    return on;
}

std::string check_painting(const std::string& picture_prefix, bool forced) {
    // Checked even when forced: a paint still due would show up as a difference.
    if (button_held() || anything_to_paint())
        return {};
    if (!forced && adapter().generation() == checked_generation)
        return {};
    Frame painted;
    adapter().snapshot(painted);
    repaint_everything();
    Frame fresh;
    adapter().snapshot(fresh);
    // Taken after the repaint, so that changes made by the repaint itself do not set off another
    // check.
    checked_generation = adapter().generation();
    const Difference d = compare(painted, fresh);
    if (d.pixels == 0)
        return {};
    std::string failure = describe(d);
    const std::string names[] = {picture_prefix + "-painted.png", picture_prefix + "-fresh.png",
                                 picture_prefix + "-diff.png"};
    // The chain stops at the first failure, so earlier pictures may exist even when the message
    // reports that writing failed.
    const bool written =
        write_png(painted, names[0]) && write_png(fresh, names[1]) &&
        write_png_rgb(fresh.width, fresh.height, difference_picture(painted, fresh), names[2]);
    if (written)
        failure += "; pictures " + names[0] + ", " + names[1] + ", " + names[2];
    else
        failure += "; the pictures could not be written to " + picture_prefix + "-*.png";
    return failure;
}

} // namespace pix

namespace pixauto {

bool paint_check_on(void) {
    return pix::paint_check_on();
}

std::string check_painting(const std::string& picture_prefix, bool forced) {
    return pix::check_painting(picture_prefix, forced);
}

} // namespace pixauto
