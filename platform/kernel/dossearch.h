// The directory searches in progress. DosFindFirst takes its whole listing
// at once; the caller's DOSFINDDATA carries only the number of its search
// here. A search is dropped when its last entry has been handed out or it is
// closed, and the oldest are dropped when too many are left open, so an
// abandoned search cannot pile up.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include "pixplat/kernel.h"

namespace pix {

// One entry of a listing, as DOSFINDDATA gives it.
struct DosFoundEntry {
    BYTE attrib = 0;
    WORD wr_time = 0;
    WORD wr_date = 0;
    DWORD size = 0;
    char name[13] = {};
};

class DosSearches {
  public:
    static constexpr size_t kMaxOpen = 64;

    static DosSearches& instance();

    // Keeps the entries that follow the one handed out first; returns the
    // search's number (never 0), or 0 when there are none.
    uint32_t start(std::deque<DosFoundEntry> rest);
    // The next entry of a search; nothing when it has ended.
    std::optional<DosFoundEntry> next(uint32_t id);
    void close(uint32_t id);
    size_t open_count() const;

  private:
    mutable std::mutex mutex_;
    std::map<uint32_t, std::deque<DosFoundEntry>> searches_;
    uint32_t next_id_ = 1;
};

} // namespace pix
