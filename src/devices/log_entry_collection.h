#pragma once

#include "devices/unit_log_entry.h"

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace Skorvan {

// The records of one log, keyed by log number, in the order they were added. A second entry with
// a number already held is refused. Not locked: its owner serialises access.
class log_entry_collection {
public:
    // False (and nothing added) when the number is already held.
    bool add(unit_log_entry entry);
    bool contains(std::uint32_t log_number) const { return numbers_.contains(log_number); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<unit_log_entry>& entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<unit_log_entry> entries_;
    std::unordered_set<std::uint32_t> numbers_;
};

}  // namespace Skorvan
