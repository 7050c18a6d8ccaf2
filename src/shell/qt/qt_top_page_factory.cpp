/*
 * Builds the application's top pages as Qt widgets and returns each as a navigation_page, which
 * pairs the page's contract with its widget. The build methods put a page's services together from
 * three sources: the services_ given at construction, objects this factory owns, and the shared
 * clocks, random source and thread pool. Pages receive references or pointers to the owned
 * objects, so the factory has to outlive the pages it makes.
 */
#include "shell/qt/qt_top_page_factory.h"

#include "design/qt/script_editing_page_view.h"
#include "design/qt/trajectory_dialog_views.h"
#include "firing/qt/firing_page_view.h"
#include "firing/qt/timecode_options_dialog.h"
#include "firing/timecode_options_dialog_state.h"
#include "materials/qt/material_option_dialog_views.h"
#include "model/time_source.h"
#include "platform/qt/qt_audio_graph.h"
#include "platform/qt/qt_display_request.h"
#include "platform/qt/qt_logic_dialog_service.h"
#include "placement_surface/qt/qt_site_plan_dialog_views.h"
#include "printing/qt/qt_print_label_content_dialog_view.h"
#include "platform/qt/qt_media_type_service.h"
#include "platform/random_source.h"
#include "platform/waitable_time_source.h"
#include "platform/thread_pool.h"
#include "shell/qt/not_available_page.h"
#include "shell/qt/app_settings_page_view.h"
#include "unit_pages/qt/qt_device_page_factory.h"
#include "unit_pages/qt/unit_list_pages.h"

#include <utility>

namespace Skorvan {

// The services are copied into services_ and not moved, because log_viewers_ reads the dispatcher
// from the parameter afterwards. The header declares services_ ahead of pictures_, whose
// initializer there reads services_.dispatcher; members are initialized in declaration order, so
// moving pictures_ above services_ would read a member not yet set.
qt_top_page_factory::qt_top_page_factory(QWidget* owner, page_services services, qt_logic_dialog_service* qt_logic_dialogs)
    : owner_(owner), services_(services), log_viewers_(owner, services.dispatcher, thread_pool::shared()),
      qt_logic_dialogs_(qt_logic_dialogs), media_types_(std::make_unique<qt_media_type_service>()),
      audio_graphs_(std::make_unique<qt_audio_graph_factory>()),
      display_requests_(std::make_unique<qt_display_request_factory>())
{
}

// Defined here because the header only forward-declares the types behind several unique_ptr
// members, and deleting them needs the complete types included above.
qt_top_page_factory::~qt_top_page_factory() = default;

navigation_page qt_top_page_factory::not_available(const char* title, std::string display_name)
{
    auto* page = new not_available_page(QString::fromUtf8(title), std::move(display_name), owner_);
    // The same object fills both fields, once as the page's contract and once as the widget, since
    // not_available_page derives from both.
    return navigation_page{page, page};
}

// The one place that chooses how the list pages make their units' device pages.
std::unique_ptr<device_page_factory> qt_top_page_factory::make_device_page_factory(debug_log& dbg_log,
                                                                                   DataModels::calibration_activation& calib_activation)
{
    // Each call makes a new factory, which the caller passes on to its list page; the interface
    // units page and the firing units page therefore do not share one.
    return std::make_unique<qt_device_page_factory>(dbg_log, calib_activation, services_, random_source::system());
}

navigation_page qt_top_page_factory::build_interface_units_page(debug_log& dbg_log,
                                                                DataModels::calibration_activation& calib_activation,
                                                                unit_protocol_mux& firing_units_mux, fsk_timecode_mux& fsk_mux,
                                                                smpte_timecode_mux& smpte_mux,
                                                                interface_unit_list& interface_units)
{
    return make_interface_units_page(owner_, services_, make_device_page_factory(dbg_log, calib_activation), dbg_log,
                                     firing_units_mux, fsk_mux, smpte_mux, interface_units);
}

navigation_page qt_top_page_factory::build_firing_units_page(debug_log& dbg_log,
                                                             DataModels::calibration_activation& calib_activation,
                                                             unit_protocol_mux& firing_units_mux,
                                                             firing_unit_list& firing_units)
{
    return make_firing_units_page(owner_, services_, make_device_page_factory(dbg_log, calib_activation), dbg_log,
                                  firing_units_mux, firing_units);
}

navigation_page qt_top_page_factory::build_script_editing_page(
    debug_log& dbg_log, observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults,
    observable_collection<DataModels::position_safety_group_item>& position_safety_group_defaults,
    DataModels::material_db& material, DataModels::application_settings& app_settings, clipboard_list& clipboard)
{
    // The views are registered before the page is built, so they are in place by the time the page
    // can open a dialog. With a null service the registration is skipped and the page is still
    // built.
    if (qt_logic_dialogs_ != nullptr) {
        register_material_option_dialog_views(*qt_logic_dialogs_);
        qt_logic_dialogs_->register_view<print_label_content_dialog, qt_print_label_content_dialog_view>();
        register_trajectory_dialog_views(*qt_logic_dialogs_);
        qt_logic_dialogs_->register_view<timecode_options_dialog_state, timecode_options_dialog>();
        register_site_plan_dialog_views(*qt_logic_dialogs_);
    }
    // Values are matched to fields by position, so a change to the struct's field order has to be
    // repeated here. The media type service is passed as the object owned by this factory.
    const materials_page_services materials_services{services_.dispatcher,   services_.dialogs,      services_.pickers,
                                                     services_.logic_dialogs, *media_types_,          wall_time_source::system(),
                                                     thread_pool::shared()};
    // Also filled by position. The audio graph, picture, report and label entries are pointers to
    // members of this factory, not copies. The font families are listed anew on each call, so a
    // font installed later is not in a list already handed to a page.
    script_page_services script_services{services_,
                                         monotonic_time_source::system(),
                                         thread_pool::shared(),
                                         random_source::system(),
                                         audio_graphs_.get(),
                                         &pictures_,
                                         &report_views_,
                                         &label_views_,
                                         installed_font_families()};
    auto* area = new script_editing_page_view(dbg_log, material_safety_group_defaults, position_safety_group_defaults,
                                              material, app_settings, clipboard, materials_services,
                                              std::move(script_services), owner_);
    // Here the contract is a separate object reached through the view, unlike the placeholder
    // page, which is its own contract.
    return navigation_page{&area->contract(), area};
}

// The application settings parameter is unnamed because nothing here passes it on to the firing
// page.
navigation_page qt_top_page_factory::build_firing_page(debug_log& dbg_log, DataModels::application_settings&,
                                                       unit_protocol_mux& firing_units_mux, firing_unit_list& firing_units,
                                                       interface_unit_list& interface_units, fsk_timecode_mux& fsk_mux,
                                                       smpte_timecode_mux& smpte_mux)
{
    // The page opens its logic dialogs itself, non-modal, so none of them can hide DISARM.
    auto* view = new firing_page_view(
        [&](content_dialog_service& page_dialogs) {
            // The view calls this function with a dialog service of its own choosing, and that one
            // goes to the page in place of services_.dialogs. Three clocks go in as well,
            // waitable, monotonic and wall time, and are not interchangeable. The empty braces and
            // the nullptr hold their positions in the list, so removing either would shift or drop
            // a field.
            return firing_page_services{dbg_log,
                                        firing_units_mux,
                                        firing_units,
                                        interface_units,
                                        fsk_mux,
                                        smpte_mux,
                                        services_.dispatcher,
                                        page_dialogs,
                                        waitable_time_source::system(),
                                        monotonic_time_source::system(),
                                        wall_time_source::system(),
                                        audio_graphs_.get(),
                                        display_requests_.get(),
                                        {},
                                        &services_.pickers,
                                        &thread_pool::shared(),
                                        nullptr};
        },
        owner_);
    // The contract comes from the view's page(), so the page object has to exist once the view's
    // constructor returns.
    return navigation_page{&view->page(), view};
}

navigation_page qt_top_page_factory::build_app_settings_page(debug_log& dbg_log,
                                                             DataModels::calibration_activation& calib_activation,
                                                             DataModels::application_settings& app_settings)
{
    // The test print support goes in as a pointer to the member, so settings pages built by this
    // factory share its canvas. That canvas was made with a null host page, as the member is set
    // up before there is any page to host it.
    const app_settings_page_services page_services{services_.dispatcher, services_.dialogs,       services_.pickers,
                                                   services_.printing,   &test_prints_,           log_viewers_,
                                                   wall_time_source::system(), thread_pool::shared()};
    auto* view = new app_settings_page_view(dbg_log, calib_activation, app_settings, page_services, owner_);
    // Taking page() right after construction relies on the view making its logic in the
    // constructor. The view owns that logic, so the contract pointer is valid only as long as the
    // widget lives.
    return navigation_page{&view->page(), view};
}

}  // namespace Skorvan
