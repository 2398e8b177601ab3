#include "kernel/dossearch.h"

namespace pix {

DosSearches& DosSearches::instance() {
    static DosSearches searches;
    return searches;
}

uint32_t DosSearches::start(std::deque<DosFoundEntry> rest) {
    if (rest.empty())
        return 0;
    std::lock_guard lock(mutex_);
    // The numbers only grow (the map keeps them in order), so the first
    // search of the map is the oldest.
    while (searches_.size() >= kMaxOpen)
        searches_.erase(searches_.begin());
    uint32_t id = next_id_++;
    if (next_id_ == 0)
        next_id_ = 1;
    searches_.emplace(id, std::move(rest));
    return id;
}

std::optional<DosFoundEntry> DosSearches::next(uint32_t id) {
    std::lock_guard lock(mutex_);
    auto it = searches_.find(id);
    if (it == searches_.end())
        return std::nullopt;
    DosFoundEntry entry = it->second.front();
    it->second.pop_front();
    if (it->second.empty())
        searches_.erase(it);
    return entry;
}

void DosSearches::close(uint32_t id) {
    std::lock_guard lock(mutex_);
    searches_.erase(id);
}

size_t DosSearches::open_count() const {
    std::lock_guard lock(mutex_);
    return searches_.size();
}

} // namespace pix
