// The emulated display adapter, one per process, made on first use from
// the settings (display/adapter_config.h): a framebuffer of colour indices
// and the VGA registers that decide what each index shows. GDI draws into
// the framebuffer; the application programs the registers through the port
// and BIOS calls; backends and screenshots copy a Frame of it.
//
// Thread-safe: the presenter thread of a backend copies frames while the
// application's thread draws and programs the DAC.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "display/adapter_config.h"
#include "display/frame.h"
#include "display/vga.h"

namespace pix {

class Adapter {
  public:
    explicit Adapter(const AdapterConfig& config);
    Adapter(const Adapter&) = delete;
    Adapter& operator=(const Adapter&) = delete;

    AdapterKind kind() const { return config_.kind; }
    int width() const { return config_.width; }
    int height() const { return config_.height; }
    // The bits a framebuffer index has: FFh, or 0Fh on ega16. The last index
    // (white) equals the mask.
    uint8_t index_mask() const { return kind() == AdapterKind::Ega16 ? 0x0F : 0xFF; }
    int colour_count() const { return index_mask() + 1; }
    uint8_t nearest_static(uint8_t r, uint8_t g, uint8_t b) const;

    // Port I/O.
    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t value);

    // The video BIOS palette services. Register numbers past 15 are ignored
    // (read as 0).
    void set_palette_register(uint8_t reg, uint8_t value);
    uint8_t palette_register(uint8_t reg) const;
    // DAC entries, 6 bits per component.
    void set_dac(uint8_t index, std::array<uint8_t, 3> rgb6);
    std::array<uint8_t, 3> dac(uint8_t index) const;

    // Exclusive access to the framebuffer and the registers while one
    // drawing call runs. The picture counts as changed when it ends.
    class Access {
      public:
        explicit Access(Adapter& adapter) : adapter_(adapter), lock_(adapter.mutex_) {}
        ~Access() { adapter_.generation_.fetch_add(1, std::memory_order_relaxed); }
        Access(const Access&) = delete;
        Access& operator=(const Access&) = delete;

        uint8_t* row(int y) { return adapter_.framebuffer_.data() + size_t(y) * adapter_.width(); }
        const VgaRegisters& vga() const { return adapter_.vga_; }
        uint32_t shown_colour(uint8_t pixel) const { return adapter_.shown_colour_locked(pixel); }

      private:
        Adapter& adapter_;
        std::lock_guard<std::mutex> lock_;
    };

    // The colour (0x00RRGGBB) that a framebuffer value shows now.
    uint32_t shown_colour(uint8_t pixel) const;

    // Copies the picture (skipped, returning false, when nothing changed
    // since the frame's generation).
    bool snapshot(Frame& out) const;
    uint64_t generation() const { return generation_.load(std::memory_order_relaxed); }

  private:
    uint32_t shown_colour_locked(uint8_t pixel) const;
    void changed() { generation_.fetch_add(1, std::memory_order_relaxed); }

    AdapterConfig config_;
    mutable std::mutex mutex_;
    std::vector<uint8_t> framebuffer_;
    VgaRegisters vga_;
    // Starts at 1 so that a fresh Frame (generation 0) is always filled.
    std::atomic<uint64_t> generation_{1};
};

// The process's adapter, made from the settings on first use.
Adapter& adapter();

} // namespace pix
