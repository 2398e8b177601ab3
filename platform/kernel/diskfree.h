// Free space in the terms DOS reports it in: clusters of 64 sectors of 512
// bytes (32 KiB), at most 65535 of them, so that the product of the three
// figures is at most 2,147,450,880 bytes and 32-bit arithmetic on it cannot
// wrap.
#pragma once

#include <algorithm>
#include <cstdint>

#include "pixplat/kernel.h"

namespace pix {

constexpr WORD kDosBytesPerSector = 512;
constexpr WORD kDosSectorsPerCluster = 64;
constexpr uint64_t kDosClusterBytes = uint64_t{kDosBytesPerSector} * kDosSectorsPerCluster;

constexpr DOSDISKFREE dos_disk_free(uint64_t total_bytes, uint64_t free_bytes) {
    auto clusters = [](uint64_t bytes) {
        return static_cast<WORD>(std::min<uint64_t>(bytes / kDosClusterBytes, 0xFFFF));
    };
    DOSDISKFREE out{};
    out.total_clusters = clusters(total_bytes);
    out.avail_clusters = clusters(free_bytes);
    out.sectors_per_cluster = kDosSectorsPerCluster;
    out.bytes_per_sector = kDosBytesPerSector;
    return out;
}

} // namespace pix
