// SPDX-License-Identifier: MIT
#include "store/file/LargePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace quelta::store {

void reserveInLargePages(std::string& content, std::size_t size) {
    constexpr std::size_t largePage = std::size_t{2} << 20;
    content.reserve(size);
    if (size < 2 * largePage)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(content.data());
    const std::uintptr_t first = (start + largePage - 1) & ~(largePage - 1);
    const std::uintptr_t last = (start + content.capacity()) & ~(largePage - 1);
    if (last > first) // only a hint: without large pages the memory works as well
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

} // namespace quelta::store
