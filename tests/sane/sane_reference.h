// What scanimage must write for a scan of the emulator's document: the
// emulator's sampling (scan_reference.h) in SANE's frame layouts, and a
// reader of the PNM files scanimage writes.
#pragma once

#include <cstdint>
#include <string>

#include "scan_reference.h"

namespace sane_ref {

using scan_ref::Bytes;

enum class Kind { Color, Gray, Lineart };

struct Settings {
    Kind kind;
    scan_ref::Window window; // 1/25 inch, dpi
    bool gamma;
    int threshold;
    bool negative;
};

// The frame as sane_read delivers it: RGB triples, gray bytes, or
// Lineart bits packed most significant first with 1 for black and the
// bits past the last pixel 0.
inline Bytes Frame(const scan_ref::Picture& p, const Settings& s) {
    const scan_ref::Window& w = s.window;
    const auto sample = [&](uint8_t v) { return s.gamma ? scan_ref::Gamma(v) : v; };
    Bytes out;
    for (int y = 0; y < w.lines(); ++y) {
        if (s.kind == Kind::Lineart) {
            Bytes row(static_cast<size_t>((w.pixels() + 7) / 8), 0);
            for (int x = 0; x < w.pixels(); ++x) {
                const bool dark = scan_ref::Luma(scan_ref::Sample(p, w, x, y)) < s.threshold;
                if (dark != s.negative)
                    row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
            out.insert(out.end(), row.begin(), row.end());
            continue;
        }
        for (int x = 0; x < w.pixels(); ++x) {
            const uint8_t* rgb = scan_ref::Sample(p, w, x, y);
            if (s.kind == Kind::Color)
                for (int c = 0; c < 3; ++c)
                    out.push_back(sample(rgb[c]));
            else
                out.push_back(sample(scan_ref::Luma(rgb)));
        }
    }
    return out;
}

struct Pnm {
    std::string magic; // "P4", "P5", "P6"
    int width = 0;
    int height = 0;
    Bytes data;
};

// Reads one binary PNM image from text at pos; false when it is not one.
// pos moves past the image.
inline bool ReadPnm(const std::string& text, size_t& pos, Pnm& out) {
    const auto token = [&]() {
        std::string t;
        while (pos < text.size()) {
            const char c = text[pos];
            if (c == '#') {
                while (pos < text.size() && text[pos] != '\n')
                    ++pos;
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                if (!t.empty())
                    break;
                ++pos;
            } else {
                t += c;
                ++pos;
            }
        }
        return t;
    };
    out = Pnm{};
    out.magic = token();
    if (out.magic != "P4" && out.magic != "P5" && out.magic != "P6")
        return false;
    out.width = std::atoi(token().c_str());
    out.height = std::atoi(token().c_str());
    if (out.magic != "P4" && token() != "255")
        return false;
    ++pos; // the one white-space byte before the data
    const size_t row = out.magic == "P4"   ? static_cast<size_t>((out.width + 7) / 8)
                       : out.magic == "P5" ? static_cast<size_t>(out.width)
                                           : static_cast<size_t>(out.width) * 3;
    const size_t size = row * static_cast<size_t>(out.height);
    if (out.width <= 0 || out.height <= 0 || pos + size > text.size())
        return false;
    out.data.assign(text.begin() + static_cast<std::ptrdiff_t>(pos),
                    text.begin() + static_cast<std::ptrdiff_t>(pos + size));
    pos += size;
    return true;
}

} // namespace sane_ref
