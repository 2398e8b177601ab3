/*
 * Keeps one queue of button codes for the whole process, guarded by a mutex. Codes are added at
 * the back and taken from the front, so they are used in the order given. The PixTest functions
 * reach the same queue from outside.
 */
#include "automation/msgbox_answers.h"

#include "pixplat/testing.h"

namespace pix {

MessageBoxAnswers& MessageBoxAnswers::instance() {
    static MessageBoxAnswers answers;
    return answers;
}

void MessageBoxAnswers::push(int answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(answer);
}

std::optional<int> MessageBoxAnswers::take() {
    std::lock_guard lock(mutex_);
    if (answers_.empty())
        return std::nullopt;
    int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void MessageBoxAnswers::clear() {
    std::lock_guard lock(mutex_);
    answers_.clear();
}

} // namespace pix

void PixTest_QueueMessageBoxAnswer(int answer) {
    pix::MessageBoxAnswers::instance().push(answer);
}

void PixTest_ClearMessageBoxAnswers(void) {
    pix::MessageBoxAnswers::instance().clear();
}
