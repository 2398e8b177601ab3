#include "comm/byte_queue.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace pix {

ByteQueue::ByteQueue(size_t capacity) : storage_(capacity) {}

std::span<uint8_t> ByteQueue::free_span() {
    const size_t cap = storage_.size();
    if (size_ == cap)
        return {};
    const size_t tail = (head_ + size_) % cap;
    // Free space runs from the tail to the end of the storage, or, once the
    // queued bytes wrap, up to the head.
    const size_t end = tail >= head_ ? cap : head_;
    return {storage_.data() + tail, end - tail};
}

void ByteQueue::commit(size_t count) {
    assert(count <= storage_.size() - size_);
    size_ += count;
}

size_t ByteQueue::take(std::span<uint8_t> out) {
    const size_t cap = storage_.size();
    size_t moved = 0;
    while (moved < out.size() && size_ > 0) {
        const size_t run = std::min({out.size() - moved, size_, cap - head_});
        std::memcpy(out.data() + moved, storage_.data() + head_, run);
        moved += run;
        size_ -= run;
        head_ = (head_ + run) % cap;
    }
    if (size_ == 0)
        head_ = 0;
    return moved;
}

void ByteQueue::clear() {
    head_ = 0;
    size_ = 0;
}

} // namespace pix
