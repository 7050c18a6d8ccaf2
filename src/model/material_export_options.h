#pragma once

#include "model/material_export_media_export_modes.h"
#include "model/stock_link_id_export_modes.h"

#include <string>

namespace Skorvan::DataModels {

// The choices the user confirmed in the materials page's export dialog; the export reads only
// these. Defaults are the dialog's own.
struct material_export_options {
    bool supplier_from_part_number = false;
    std::string supplier_name;
    bool blank_part_number = false;
    // Blanks `supplier` and `supplier_part_number`, before supplier_from_part_number applies.
    bool blank_supplier = false;
    bool blank_manufacturer = false;
    bool blank_stock_link = false;
    bool blank_unit_price = false;
    bool blank_stock_level = false;
    bool blank_stock_location = false;
    // Empty when the exported materials keep their own stock link.
    std::string stock_link;
    stock_link_id_export_modes stock_link_export_mode = stock_link_id_export_mode_untouched;
    material_export_media_export_modes material_export_media_export_mode = material_export_media_mode_all;
};

}  // namespace Skorvan::DataModels
