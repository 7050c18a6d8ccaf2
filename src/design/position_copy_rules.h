#pragma once

// How a position copied from another script (or from this one) lands in a script: whether it is
// refused, which existing position stands for it, and which of this script's safety groups it
// belongs to. The groups of two scripts are matched by name, not by number, because each script
// may name its groups differently.

#include "model/position.h"
#include "model/position_safety_group_item.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Skorvan {

using position_list_view = std::span<const std::shared_ptr<DataModels::position>>;
using position_group_list_view = std::span<const std::shared_ptr<DataModels::position_safety_group_item>>;

// True when the copy would tangle this script's wiring groups: a position here has the source's
// name as its wiring group (exact), or is named like the source's wiring group (ignoring case).
// An empty wiring group never refuses.
bool position_copy_refused(const DataModels::position& source, position_list_view positions);

// The source's safety mask in this script's groups: for each bit j of `mask` with an entry j in
// `source_groups`, every group i here whose name matches that entry's name (ignoring case) sets
// bit i. Bits without a source entry, and groups without a match, are dropped.
std::uint32_t position_safety_mask_translate(std::uint32_t mask, position_group_list_view source_groups,
                                             position_group_list_view target_groups);

}  // namespace Skorvan
