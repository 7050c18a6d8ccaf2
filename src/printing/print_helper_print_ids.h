#pragma once

#include <cstdint>

namespace Skorvan {

// The print jobs of the system. The pipeline passes the id from the printing page's command back to
// that page's callbacks and never reads it itself.
enum print_helper_print_ids : std::int32_t {
    PRINT_ID_NONE = 0,  // the settings page's test label sheet
    PRINT_ID_WIRING_REPORT = 1,
    PRINT_ID_PICK_LIST_REPORT = 2,
    PRINT_ID_FIRING_UNITS_REPORT = 3,
    PRINT_ID_MATERIAL_POSITION_REPORT = 4,
    PRINT_ID_OBSOLETE_WIRING_REPORT = 5,
    PRINT_ID_WIRING_LABELS = 6,
    PRINT_ID_FIRING_UNIT_LABELS = 7,
    PRINT_ID_MATERIAL_POSITION_LABELS = 8,
    PRINT_ID_POSITION_LABELS = 9,
    PRINT_ID_CLASSIFICATION_WEIGHTS_REPORT = 10,
    PRINT_ID_SITE_PLAN = 11,
    PRINT_ID_MORTAR_PICKER_REPORT = 12,
    PRINT_ID_CUE_LIST_REPORT = 13,
};

}  // namespace Skorvan
