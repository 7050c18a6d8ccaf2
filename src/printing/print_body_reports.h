/*
 * Binds each kind of report row to its columns; the classes add no behaviour of their own. A
 * constructor hands the view and the columns to print_body_report, which shows a table with
 * headers alone until set_data brings the rows. The base keeps only a span over the columns, so
 * the columns each constructor passes must outlive the body.
 */
#pragma once

// The seven report bodies. The wiring body serves both wiring reports; only the title and the
// row source differ.

#include "printing/print_body_report.h"

#include <memory>
#include <utility>

namespace Skorvan {

class print_body_wiring_report final : public print_body_report<DataModels::wiring_connection> {
public:
    // The body takes over the view: the caller has to move its pointer in and holds nothing
    // afterwards.
    print_body_wiring_report(debug_log& log, std::unique_ptr<print_body_view_interface> view)
        : print_body_report(log, std::move(view), wiring_report_columns())
    {
    }
};

class print_body_pick_list_report final : public print_body_report<DataModels::pick_list_item> {
public:
    print_body_pick_list_report(debug_log& log, std::unique_ptr<print_body_view_interface> view)
        : print_body_report(log, std::move(view), pick_list_report_columns())
    {
    }
};

class print_body_firing_units_report final : public print_body_report<DataModels::wiring_firing_unit> {
public:
    print_body_firing_units_report(debug_log& log, std::unique_ptr<print_body_view_interface> view)
        : print_body_report(log, std::move(view), firing_units_report_columns())
    {
    }
};

// Has the same row type as the cue list report, so one list of cues can fill either; only the
// columns differ.
class print_body_material_position_report final : public print_body_report<DataModels::cue> {
public:
    print_body_material_position_report(debug_log& log, std::unique_ptr<print_body_view_interface> view)
        : print_body_report(log, std::move(view), material_position_report_columns())
    {
    }
};

class print_body_classification_weights_report final : public print_body_report<DataModels::classification_weight> {
public:
    print_body_classification_weights_report(debug_log& log, std::unique_ptr<print_body_view_interface> view)
        : print_body_report(log, std::move(view), classification_weights_report_columns())
    {
    }
};

// The rows are mortar_pick_list_item, so set_data does not accept the list made for the pick list
// report.
class print_body_mortar_pick_list_report final : public print_body_report<DataModels::mortar_pick_list_item> {
public:
    print_body_mortar_pick_list_report(debug_log& log, std::unique_ptr<print_body_view_interface> view)
        : print_body_report(log, std::move(view), mortar_pick_list_report_columns())
    {
    }
};

class print_body_cue_list_report final : public print_body_report<DataModels::cue> {
public:
    print_body_cue_list_report(debug_log& log, std::unique_ptr<print_body_view_interface> view)
        : print_body_report(log, std::move(view), cue_list_report_columns())
    {
    }
};

}  // namespace Skorvan
