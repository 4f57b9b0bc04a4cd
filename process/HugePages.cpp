/*
 * Rounds the start up and the end down to 2 MiB boundaries; e.g. a buffer starting at 1 MiB and 5
 * MiB long advises 2–6 MiB.
 */
#include "HugePages.h"

#include <sys/mman.h>

#include <cstdint>

void HugePages(const void *data, std::size_t bytes) {
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t from = (start + kHuge - 1) & ~(kHuge - 1), to = (start + bytes) & ~(kHuge - 1);
    if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
}
