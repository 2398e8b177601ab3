/*
 * Turns text from the environment and WIN.INI into an AdapterConfig. Reading starts from the
 * struct's defaults and overwrites only what parsed, so a bad screen size leaves the choice of
 * adapter untouched. The parsers stay silent and return nullopt on failure; the functions that
 * fetched the text print the message, since they know which setting it came from.
 */
#include "display/adapter_config.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>

#include "kernel/env.h"
#include "pixplat/kernel.h"

namespace pix {

namespace {

bool equal_no_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The casts matter: std::tolower is undefined for a negative char other than EOF.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<int> parse_dimension(std::string_view text) {
    int value = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is not a digit, so the end check is what
    // rejects "768px"; a number too large for int sets err. A minus sign does parse, and "-5" is
    // turned down later by the range check.
    if (text.empty() || err != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<AdapterKind> configured_kind() {
    if (auto text = env_string("PIXORA_ADAPTER")) {
        if (auto kind = parse_adapter_kind(*text))
            return kind;
        std::fprintf(stderr,
                     "pixora: PIXORA_ADAPTER \"%s\" is not vga256, 8514 or ega16; ignored\n",
                     text->c_str());
    }
    char buf[32] = {};
    int n = GetProfileString("display", "adapter", "", buf, sizeof buf);
    if (n <= 0)
        return std::nullopt;
    if (auto kind = parse_adapter_kind(std::string_view(buf, static_cast<size_t>(n))))
        return kind;
    std::fprintf(stderr,
                 "pixora: WIN.INI [display] adapter=\"%s\" is not vga256, 8514 or ega16; "
                 "using vga256\n",
                 buf);
    return std::nullopt;
}

} // namespace

std::optional<AdapterKind> parse_adapter_kind(std::string_view text) {
    if (equal_no_case(text, "vga256"))
        return AdapterKind::Vga256;
    if (equal_no_case(text, "8514"))
        return AdapterKind::Ibm8514;
    if (equal_no_case(text, "ega16"))
        return AdapterKind::Ega16;
    return std::nullopt;
}

std::optional<AdapterConfig> parse_screen_size(std::string_view text) {
    // Splits at the first x only: "800x600" gives 800 and 600, while "800x600x2" leaves "600x2" as
    // the height, which parse_dimension refuses.
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    auto w = parse_dimension(text.substr(0, x));
    auto h = parse_dimension(text.substr(x + 1));
    if (!w || !h || *w < kMinScreenWidth || *w > kMaxScreenWidth || *h < kMinScreenHeight ||
        *h > kMaxScreenHeight)
        return std::nullopt;
    // Only the size is meaningful here; kind keeps its default, so callers must copy width and
    // height rather than the whole struct.
    AdapterConfig config;
    config.width = *w;
    config.height = *h;
    return config;
}

const char* adapter_kind_name(AdapterKind kind) {
    switch (kind) {
    case AdapterKind::Vga256:
        return "vga256";
    case AdapterKind::Ibm8514:
        return "8514";
    case AdapterKind::Ega16:
        return "ega16";
    }
    return "?";
}

AdapterConfig read_adapter_config() {
    AdapterConfig config;
    if (auto text = env_string("PIXORA_SCREEN")) {
        if (auto size = parse_screen_size(*text)) {
            config.width = size->width;
            config.height = size->height;
        } else {
            std::fprintf(stderr,
                         "pixora: PIXORA_SCREEN \"%s\" is not a size from %dx%d to %dx%d; "
                         "using %dx%d\n",
                         text->c_str(), kMinScreenWidth, kMinScreenHeight, kMaxScreenWidth,
                         kMaxScreenHeight, config.width, config.height);
        }
    }
    if (auto kind = configured_kind())
        config.kind = *kind;
    return config;
}

} // namespace pix
