#pragma once

#include <cstdint>

namespace Skorvan {

// The print jobs of the application. The pipeline passes the id from the printing page's command
// back to that page's callbacks and never interprets it. The comment names the job title the host
// passes with it.
enum print_helper_print_ids : std::int32_t {
    PRINT_ID_NONE = 0,                            // "Skorvan Firing unit test labels" (settings page)
    PRINT_ID_WIRING_REPORT = 1,                   // "Skorvan Wiring report"
    PRINT_ID_PICK_LIST_REPORT = 2,                // "Skorvan Pick List report"
    PRINT_ID_FIRING_UNITS_REPORT = 3,             // "Skorvan Firing units report"
    PRINT_ID_MATERIAL_POSITION_REPORT = 4,        // "Skorvan Material position report"
    PRINT_ID_OBSOLETE_WIRING_REPORT = 5,          // "Skorvan Obsolete Wiring report"
    PRINT_ID_WIRING_LABELS = 6,                   // "Skorvan Wiring labels"
    PRINT_ID_FIRING_UNIT_LABELS = 7,              // "Skorvan Firing unit labels"
    PRINT_ID_MATERIAL_POSITION_LABELS = 8,        // "Skorvan material positioning labels"
    PRINT_ID_POSITION_LABELS = 9,                 // "Skorvan Position Labels"
    PRINT_ID_CLASSIFICATION_WEIGHTS_REPORT = 10,  // "Skorvan Weights report"
    PRINT_ID_SITE_PLAN = 11,                      // "Skorvan Site Plan"
    PRINT_ID_MORTAR_PICKER_REPORT = 12,           // "Skorvan Mortar Pick List report"
    PRINT_ID_CUE_LIST_REPORT = 13,                // "Skorvan Cues report"
};

}  // namespace Skorvan
