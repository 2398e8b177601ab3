// Answers waiting for the next message boxes, queued by tests and scripted
// runs. A box takes the oldest answer; with none queued it takes its default
// button.
#pragma once

#include <deque>
#include <mutex>
#include <optional>

namespace pix {

class MessageBoxAnswers {
  public:
    static MessageBoxAnswers& instance();

    void push(int answer);
    // The oldest queued answer, removed from the queue; nothing when empty.
    std::optional<int> take();
    void clear();

  private:
    std::mutex mutex_;
    std::deque<int> answers_;
};

} // namespace pix
