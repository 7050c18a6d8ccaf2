/*
 * Builds a script page and its view as a pair. The page is created first, from the shared objects
 * and the given file, then the view over it, and last the page is told of its view. Both are
 * handed back together.
 */
#include "design/qt/qt_script_page_factory.h"

#include "design/qt/script_page_view.h"

#include <memory>
#include <utility>

namespace Skorvan {

qt_script_page_factory::qt_script_page_factory(
    debug_log& dbg_log, observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults,
    observable_collection<DataModels::position_safety_group_item>& position_safety_group_defaults,
    DataModels::material_db& material, DataModels::application_settings& app_settings, clipboard_list& clipboard,
    const script_page_services& services)
    : dbg_log_(dbg_log), material_safety_group_defaults_(material_safety_group_defaults),
      position_safety_group_defaults_(position_safety_group_defaults), material_(material), app_settings_(app_settings),
      clipboard_(clipboard), services_(services)
{
}

made_script_page qt_script_page_factory::make_script_page(script_events& events,
                                                          std::optional<DataModels::script_file> file)
{
    // The events object and the file belong to this one page; the other arguments are the same for
    // each page made here.
    auto page = std::make_shared<script_page>(dbg_log_, events, material_safety_group_defaults_,
                                              position_safety_group_defaults_, material_, app_settings_,
                                              std::move(file), clipboard_, services_);
    // The view has no parent yet, so whoever receives the pair must place it in a widget tree or
    // delete it.
    auto* view = new script_page_view(page, dbg_log_);
    // The page is loaded each time its view is shown.
    page->attach_view(view);
    return made_script_page{page, view};
}

}  // namespace Skorvan
