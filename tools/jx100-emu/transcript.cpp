/*
 * Writes session events to a text file one line at a time, and formats raw bytes as printable text
 * for such lines. Until a file has been opened, writing a line does nothing.
 */
#include "transcript.h"

namespace jx100 {

bool Transcript::open(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "w"));
    return file_ != nullptr;
}

void Transcript::line(std::string_view text) {
    if (!file_)
        return;
    // The view need not end in NUL, so its length decides what is written.
    std::fwrite(text.data(), 1, text.size(), file_.get());
    std::fputc('\n', file_.get());
    std::fflush(file_.get());
}

std::string quoted(std::string_view bytes) {
    std::string out = "\"";
    for (const char ch : bytes) {
        // Without this cast a signed char of 0xE9 would be negative and print as \xFFFFFFE9.
        const auto b = static_cast<uint8_t>(ch);
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
            out.push_back(ch);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    out.push_back('"');
    return out;
}

std::string byte_text(uint8_t b) {
    char buf[16];
    if (b == 0x06)
        return "06 ACK";
    if (b == 0x15)
        return "15 NAK";
    if (b == 0x18)
        return "18 CAN";
    if (b >= 0x20 && b < 0x7F)
        std::snprintf(buf, sizeof buf, "%02X '%c'", b, b);
    else
        std::snprintf(buf, sizeof buf, "%02X", b);
    return buf;
}

} // namespace jx100
