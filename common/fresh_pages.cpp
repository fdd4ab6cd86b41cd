#include "common/fresh_pages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void FillFreshPages(const void* start, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    constexpr std::size_t kLeastBytes = std::size_t{1} << 20;
    if (bytes < kLeastBytes)
        return;
    // Only whole pages inside the range: the pages at its ends may hold
    // other data, which filling leaves as it is anyway.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) / page * page;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)bytes;
#endif
}
