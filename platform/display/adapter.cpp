/*
 * Keeps the framebuffer and the VGA registers behind one mutex and counts changes, so that a
 * reader copies the picture only when the count has moved. Register writers lock, store and then
 * call changed(); snapshot() compares the count with the one kept in the Frame.
 * shown_colour_locked() expects the mutex to be held already, because std::mutex cannot be locked
 * twice by one thread.
 */
#include "display/adapter.h"

#include "display/static_colours.h"

namespace pix {

Adapter::Adapter(const AdapterConfig& config)
    : config_(config), framebuffer_(size_t(config.width) * config.height, 0) {
    reset_vga(vga_, config.kind);
}

uint8_t Adapter::nearest_static(uint8_t r, uint8_t g, uint8_t b) const {
    return nearest_static_index(kind(), r, g, b);
}

uint8_t Adapter::in(uint16_t port) {
    // Reads move indices and flip-flops but change no colour.
    std::lock_guard lock(mutex_);
    return vga_in(vga_, port);
}

void Adapter::out(uint16_t port, uint8_t value) {
    std::lock_guard lock(mutex_);
    vga_out(vga_, port, value);
    // Counts even a write that only moves an index; the price is one needless copy in snapshot().
    changed();
}

void Adapter::set_palette_register(uint8_t reg, uint8_t value) {
    if (reg >= 16)
        return;
    std::lock_guard lock(mutex_);
    vga_.attr.regs[reg] = value & 0x3F;
    changed();
}

uint8_t Adapter::palette_register(uint8_t reg) const {
    if (reg >= 16)
        return 0;
    std::lock_guard lock(mutex_);
    return vga_.attr.regs[reg];
}

void Adapter::set_dac(uint8_t index, std::array<uint8_t, 3> rgb6) {
    std::lock_guard lock(mutex_);
    for (uint8_t& c : rgb6)
        c &= 0x3F;
    vga_.dac.rgb[index] = rgb6;
    changed();
}

std::array<uint8_t, 3> Adapter::dac(uint8_t index) const {
    std::lock_guard lock(mutex_);
    return vga_.dac.rgb[index];
}

uint32_t Adapter::shown_colour_locked(uint8_t pixel) const {
    const auto& rgb = vga_.dac.rgb[dac_entry_of(vga_, kind(), pixel)];
    return uint32_t(rgb6_to_8(rgb[0])) << 16 | uint32_t(rgb6_to_8(rgb[1])) << 8 | rgb6_to_8(rgb[2]);
}

uint32_t Adapter::shown_colour(uint8_t pixel) const {
    std::lock_guard lock(mutex_);
    return shown_colour_locked(pixel);
}

bool Adapter::snapshot(Frame& out) const {
    std::lock_guard lock(mutex_);
    // Read under the lock: register writers and Access both raise the count before they release
    // it, so the number stored in the frame belongs to exactly the pixels and colours copied
    // below.
    uint64_t now = generation();
    if (out.generation == now && out.width == width() && out.height == height())
        return false;
    out.width = width();
    out.height = height();
    out.indices = framebuffer_;
    for (int i = 0; i < 256; ++i)
        out.colours[i] = shown_colour_locked(static_cast<uint8_t>(i));
    out.generation = now;
    return true;
}

Adapter& adapter() {
    static Adapter instance(read_adapter_config());
    return instance;
}

} // namespace pix
