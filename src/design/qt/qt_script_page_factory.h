/*
 * Declares the factory that supplies script pages through the script_page_factory interface, so
 * that its caller needs no knowledge of the widgets. What all pages share is given once to the
 * constructor; what differs per page is given to each call.
 */
#pragma once

#include "design/script_page.h"
#include "design/script_page_factory.h"

namespace Skorvan {

// Makes each script page with its widgets, over the shared objects every open script uses.
class qt_script_page_factory final : public script_page_factory {
public:
    qt_script_page_factory(debug_log& dbg_log,
                           observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults,
                           observable_collection<DataModels::position_safety_group_item>& position_safety_group_defaults,
                           DataModels::material_db& material, DataModels::application_settings& app_settings,
                           clipboard_list& clipboard, const script_page_services& services);

    made_script_page make_script_page(script_events& events, std::optional<DataModels::script_file> file) override;

private:
    // All members are references, the services included, so the objects behind them must outlive
    // the factory and a temporary must not be passed.
    debug_log& dbg_log_;
    observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults_;
    observable_collection<DataModels::position_safety_group_item>& position_safety_group_defaults_;
    DataModels::material_db& material_;
    DataModels::application_settings& app_settings_;
    clipboard_list& clipboard_;
    const script_page_services& services_;
};

}  // namespace Skorvan
