/*
 * Splits raw output into transcript lines and keeps a bounded tail of the text. All public methods
 * lock the mutex, which emit_line expects to be held already. The partial line and a trailing
 * carriage return carry over between feed calls, and finish flushes what is left.
 */
#include "kernel/console_output.h"

#include "automation/transcript.h"

namespace pix {

void ConsoleOutput::emit_line() {
    Transcript::instance().write("console program=" + transcript_quote(program_) +
                                 " text=" + transcript_quote(line_));
    line_.clear();
}

void ConsoleOutput::feed(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    text_.append(bytes);
    if (text_.size() > kMaxText)
        text_.erase(0, text_.size() - kMaxText);
    for (char c : bytes) {
        bool was_cr = after_cr_;
        after_cr_ = (c == '\r');
        if (c == '\n' && was_cr)
            continue; // the "\n" of a "\r\n" ended nothing new
        if (c == '\n' || c == '\r') {
            emit_line();
            continue;
        }
        // Tested before the append, so exactly 4096 characters followed by a newline give one
        // transcript line, without an extra empty one.
        if (line_.size() == kMaxLine)
            emit_line();
        line_ += c;
    }
}

void ConsoleOutput::finish() {
    std::lock_guard lock(mutex_);
    if (!line_.empty())
        emit_line();
    after_cr_ = false;
}

std::string ConsoleOutput::text() const {
    std::lock_guard lock(mutex_);
    return text_;
}

} // namespace pix
