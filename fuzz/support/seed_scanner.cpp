#include "seed_scanner.h"

#include <algorithm>
#include <cstdio>

namespace fuzz {

namespace {

constexpr uint8_t ACK = 0x06, CAN = 0x18;

bool complete(const std::string& c) {
    switch (c[0]) {
    case 'M':
        return true;
    case 'A':
        return c.back() == ';';
    case 'B':
        return c.size() >= 2 && c[1] == '0' ? c.size() > 3 && c.back() == ';' : c.size() == 2;
    case 'I':
        return std::count(c.begin(), c.end(), ',') == 3 && c.back() != ',';
    default:
        return c.size() == 2;
    }
}

} // namespace

std::vector<uint8_t> SeedScanner::answer(uint8_t byte) {
    if (transferring_) {
        if (byte == ACK) {
            const int planes = mode_ == '1' ? 3 : 1;
            if (lines_sent_ < planes * frame_height_ * dpi_ / 25)
                return line_reply();
            transferring_ = false;
            return {};
        }
        transferring_ = false;
    }
    if (byte == CAN)
        return {ACK};
    std::vector<uint8_t> out = {ACK};
    command_ += static_cast<char>(byte);
    if (complete(command_) || command_.size() >= 40) {
        command_done(&out);
        command_.clear();
    }
    return out;
}

void SeedScanner::command_done(std::vector<uint8_t>* out) {
    const char kind = command_[0];
    const char arg = command_.size() > 1 ? command_[1] : '\0';
    if (kind == 'M') {
        const char ident[16] = "S jx-100 V1.0B";
        out->insert(out->end(), ident, ident + sizeof ident);
    } else if (kind == 'A') {
        int left = 0, top = 0;
        std::sscanf(command_.c_str() + 2, "%d,%d,%d,%d;", &left, &frame_width_, &top,
                    &frame_height_);
    } else if (kind == 'C') {
        mode_ = arg;
    } else if (kind == 'D') {
        dpi_ = arg == '1' ? 200 : arg == '3' ? 100 : 50;
    } else if (kind == 's') {
        const int width = frame_width_ * dpi_ / 25, height = frame_height_ * dpi_ / 25;
        out->insert(out->end(), {static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                                 static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)});
        transferring_ = true;
        lines_sent_ = 0;
    }
}

std::vector<uint8_t> SeedScanner::line_reply() {
    const int pixels = frame_width_ * dpi_ / 25, rows = frame_height_ * dpi_ / 25;
    const int bytes = mode_ == '4' ? (pixels + 7) / 8 : pixels;
    const int plane = lines_sent_ / std::max(rows, 1), row = lines_sent_ % std::max(rows, 1);
    const char letters[] = {mode_ == '1' ? 'G' : mode_ == '4' ? 'K' : 'Y', 'R', 'B'};
    std::vector<uint8_t> out = {'L', static_cast<uint8_t>(letters[std::min(plane, 2)]),
                                static_cast<uint8_t>(row), static_cast<uint8_t>(row >> 8)};
    uint8_t check = 0;
    for (int i = 0; i < bytes; ++i) {
        const auto v = static_cast<uint8_t>(i * 37 + row * 11 + plane * 80);
        out.push_back(v);
        check ^= v;
    }
    out.push_back(check);
    ++lines_sent_;
    return out;
}

} // namespace fuzz
