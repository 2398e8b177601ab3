// The session's transcript: one line per event, flushed as written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace jx100 {

class Transcript {
  public:
    Transcript() = default;
    // False when the file cannot be created.
    bool open(const std::string& path);
    void line(std::string_view text);
    bool active() const { return file_ != nullptr; }

  private:
    struct Closer {
        void operator()(FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<FILE, Closer> file_;
};

// Text between double quotes, printable ASCII as it is, '"' and '\' and
// every other byte as \xNN.
std::string quoted(std::string_view bytes);
// One byte as two hex digits, with a name for the control bytes of the
// protocol ("06 ACK") or the character it is ("4D 'M'").
std::string byte_text(uint8_t b);

} // namespace jx100
