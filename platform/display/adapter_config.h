// Which display adapter the process emulates and how large its screen is:
// PIXORA_ADAPTER, else WIN.INI [display] adapter=, else vga256; the screen
// size from PIXORA_SCREEN ("WxH"), else 1024x768.
#pragma once

#include <optional>
#include <string_view>

namespace pix {

enum class AdapterKind : unsigned char {
    Vga256,  // VGA in a 256-colour mode: the DAC through the VGA ports
    Ibm8514, // 8514/A: 256 colours, its palette through the Adapter Interface
    Ega16,   // 16 colours: palette registers select DAC entries
};

struct AdapterConfig {
    AdapterKind kind = AdapterKind::Vga256;
    int width = 1024;
    int height = 768;
};

// Screen sizes accepted from PIXORA_SCREEN.
constexpr int kMinScreenWidth = 640;
constexpr int kMinScreenHeight = 480;
constexpr int kMaxScreenWidth = 2048;
constexpr int kMaxScreenHeight = 1536;

// "vga256", "8514" or "ega16", without regard to case; nothing otherwise.
std::optional<AdapterKind> parse_adapter_kind(std::string_view text);
// "WxH" (or "WXH") within the limits above; nothing otherwise.
std::optional<AdapterConfig> parse_screen_size(std::string_view text);
const char* adapter_kind_name(AdapterKind kind);

// Reads the settings now. A value that is not understood is reported with
// one line on stderr and the default is used.
AdapterConfig read_adapter_config();

} // namespace pix
