/*
 * Claims the log number in the set before appending, so a duplicate never reaches the vector.
 */
#include "devices/log_entry_collection.h"

#include <utility>

namespace Skorvan {

bool log_entry_collection::add(unit_log_entry entry)
{
    if (!numbers_.insert(entry.log_number).second) {
        return false;
    }
    entries_.push_back(std::move(entry));
    return true;
}

}  // namespace Skorvan
