// The transcript: one line for every event a user would have seen (message
// boxes, beeps, windows, console output of started programs). The lines are
// kept in memory for tests and, when PIXORA_TRANSCRIPT names a file, appended
// to that file as they happen. The line format is described in
// TRANSCRIPT.md beside this file.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pix {

class Transcript {
  public:
    // At most this many lines stay in memory; older ones are dropped.
    static constexpr size_t kMaxLines = 65536;

    static Transcript& instance();

    // Adds one line (without its line end). Thread-safe.
    void write(std::string line);
    std::vector<std::string> lines() const;
    void clear();

    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;
    ~Transcript();

  private:
    Transcript();
    // Opens the file that PIXORA_TRANSCRIPT names now, when it is not the
    // one already open; a file is emptied the first time only. Called with
    // mutex_ held.
    void follow_setting();

    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
    std::string file_name_;
    int fd_ = -1;
    std::set<std::string> started_; // files emptied by this process
};

// A text as a transcript value: in double quotes, with '"' and '\' escaped
// by a backslash, line ends and tabs as \n, \r, \t and other control bytes
// as \xHH. Every other byte, blanks included, is kept as it is.
std::string transcript_quote(std::string_view text);

} // namespace pix
