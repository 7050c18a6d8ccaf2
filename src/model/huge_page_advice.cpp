/*
 * Rounds a large buffer inward to 2 MiB boundaries and passes the whole huge pages between them to
 * madvise, whose result is ignored.
 */
#include "model/huge_page_advice.h"

#include <cstdint>
#include <sys/mman.h>

namespace Skorvan {
namespace {

constexpr std::uintptr_t huge_page_bytes = std::uintptr_t{2} << 20;
// Smaller buffers come from memory the allocator keeps, already mapped.
constexpr std::size_t advised_from_bytes = std::size_t{8} << 20;

}  // namespace

void advise_huge_pages(void* data, std::size_t size) noexcept
{
    if (data == nullptr || size < advised_from_bytes) {
        return;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // The start rounds up and the end down, keeping neighbouring memory out: 9 MiB starting at 3
    // MiB advises 4 to 12 MiB.
    const std::uintptr_t first = (begin + huge_page_bytes - 1) & ~(huge_page_bytes - 1);
    const std::uintptr_t last = (begin + size) & ~(huge_page_bytes - 1);
    if (last > first) {
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

}  // namespace Skorvan
