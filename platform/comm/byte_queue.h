// A fixed-size ring of bytes: the input queue of a serial port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pix {

class ByteQueue {
  public:
    // Allocates the whole capacity at once; throws std::bad_alloc.
    explicit ByteQueue(size_t capacity);

    size_t capacity() const { return storage_.size(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == storage_.size(); }

    // The free space that follows the queued bytes without wrapping; fill
    // part of it and pass the count to commit.
    std::span<uint8_t> free_span();
    void commit(size_t count);

    // Moves up to out.size() bytes, oldest first, into out; returns the
    // number moved.
    size_t take(std::span<uint8_t> out);
    void clear();

  private:
    std::vector<uint8_t> storage_;
    size_t head_ = 0; // index of the oldest byte
    size_t size_ = 0;
};

} // namespace pix
