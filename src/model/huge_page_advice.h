#pragma once

#include <cstddef>

namespace Skorvan {

// Asks the system to back the whole huge pages inside a large buffer not yet written with huge
// pages as they are first touched. A large show's text and parse take tens of thousands of page
// faults in small pages, which cost its load more than the reading does. Buffers under a few
// megabytes, and systems that do not offer it, are left as they are; only a hint, never a failure.
void advise_huge_pages(void* data, std::size_t size) noexcept;

}  // namespace Skorvan
