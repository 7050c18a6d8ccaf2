#pragma once

#include <cstdint>

namespace Skorvan::DataModels {

// What a materials export writes into each exported material's stock link id.
enum stock_link_id_export_modes : std::int32_t {
    stock_link_id_export_mode_untouched = 0,
    stock_link_id_export_mode_part_number = 1,
    stock_link_id_export_mode_supplier_part_number = 2,
    stock_link_id_export_mode_guid = 3,
};

}  // namespace Skorvan::DataModels
