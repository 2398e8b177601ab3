// The console output of a started program: each line becomes a transcript
// line, and the latest output is kept for the program's console window.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace pix {

class ConsoleOutput {
  public:
    // The console window keeps this much of the latest output.
    static constexpr size_t kMaxText = 64 * 1024;
    // A longer line is cut into transcript lines of this length.
    static constexpr size_t kMaxLine = 4096;

    explicit ConsoleOutput(std::string program) : program_(std::move(program)) {}

    // Bytes as the program wrote them. A line ends at "\n", "\r\n" or a
    // lone "\r".
    void feed(std::string_view bytes);
    // The program has ended: an unfinished last line is a line too.
    void finish();
    std::string text() const;

  private:
    void emit_line();

    const std::string program_;
    mutable std::mutex mutex_;
    std::string text_;
    std::string line_;
    bool after_cr_ = false;
};

} // namespace pix
