/*
 * Keeps the event lines in a bounded queue and copies each one to the file named by the
 * environment. A single instance, created during static initialisation, holds the queue, the file
 * descriptor and the mutex that guards them. write checks the setting again for each line, so a
 * changed name takes effect with the next line. A file that cannot be opened or written does not
 * stop the lines in memory.
 */
#include "automation/transcript.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "kernel/env.h"
#include "pixplat/testing.h"

namespace pix {

namespace {

// Writes all of the bytes; false when the file refuses them.
bool write_all(int fd, const char* data, size_t size) {
    // A write may take only part of the bytes, so the loop goes on from where it stopped; EINTR
    // means a signal came first and the call is repeated.
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The transcript file of a run starts empty, even when the run shows nothing.
const bool opened_at_start = [] {
    Transcript::instance();
    return true;
}();

} // namespace

Transcript& Transcript::instance() {
    static Transcript transcript;
    return transcript;
}

Transcript::Transcript() {
    std::lock_guard lock(mutex_);
    follow_setting();
}

Transcript::~Transcript() {
    if (fd_ >= 0)
        ::close(fd_);
}

void Transcript::follow_setting() {
    std::string wanted = env_string("PIXORA_TRANSCRIPT").value_or("");
    // Also true when no file is named at the start, as both are empty.
    if (wanted == file_name_)
        return;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // Stored before the open, so a name that fails is not tried again for each line.
    file_name_ = wanted;
    if (wanted.empty())
        return;
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    // insert reports true only for a new name. Switching from a to b and back to a therefore
    // appends to a and keeps its earlier lines.
    if (started_.insert(wanted).second)
        flags |= O_TRUNC;
    fd_ = ::open(wanted.c_str(), flags, 0644);
    if (fd_ < 0)
        std::fprintf(stderr, "pixplat: cannot write the transcript %s: %s\n", wanted.c_str(),
                     std::strerror(errno));
}

void Transcript::write(std::string line) {
    std::lock_guard lock(mutex_);
    follow_setting();
    if (fd_ >= 0) {
        // Line and line end go out from one buffer, normally in a single write.
        std::string out = line + '\n';
        if (!write_all(fd_, out.data(), out.size())) {
            std::fprintf(stderr, "pixplat: writing the transcript %s failed: %s\n",
                         file_name_.c_str(), std::strerror(errno));
            ::close(fd_);
            fd_ = -1; // file_name_ stays, so a failed file is not reopened
        }
    }
    if (lines_.size() == kMaxLines)
        lines_.pop_front();
    lines_.push_back(std::move(line));
}

std::vector<std::string> Transcript::lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

// Empties the memory only; the file keeps its lines.
void Transcript::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

std::string transcript_quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        // char may be signed, and a byte such as 0xC3 would then be negative and pass the test for
        // control bytes below.
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                // Room for backslash, x, two digits and the closing zero: byte 7 becomes \x07.
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", byte);
                out += hex;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

} // namespace pix

std::vector<std::string> PixTest_Transcript(void) {
    return pix::Transcript::instance().lines();
}

void PixTest_ClearTranscript(void) {
    pix::Transcript::instance().clear();
}
