#pragma once

#include "platform/page_services.h"
#include "platform/qt/qt_picture_reader.h"
#include "printing/qt/qt_label_view_factory.h"
#include "printing/qt/qt_print_report_view_factory.h"
#include "shell/qt/qt_test_print_support.h"
#include "shell/top_page_factory.h"
#include "unit_pages/qt/qt_unit_log_view_page_factory.h"

#include <memory>

class QWidget;

namespace Skorvan {

class device_page_factory;
class qt_logic_dialog_service;
class qt_media_type_service;
class qt_audio_graph_factory;
class qt_display_request_factory;

// The application's top pages. A page whose subsystem is not part of the build yet is a plain
// page saying it is not available; each page joins here with the constructor arguments it is
// given. Pages are made as children of `owner` until the navigation view takes them; they reach
// the event loop, dialogs and pickers through `services`. `qt_logic_dialogs` is the Qt service
// behind `services.logic_dialogs` when it is one (the pages register their dialog views with it);
// none when a test answers the logic dialogs itself.
class qt_top_page_factory final : public top_page_factory {
public:
    qt_top_page_factory(QWidget* owner, page_services services, qt_logic_dialog_service* qt_logic_dialogs = nullptr);
    ~qt_top_page_factory() override;

    navigation_page build_interface_units_page(debug_log& dbg_log, DataModels::calibration_activation& calib_activation,
                                               unit_protocol_mux& firing_units_mux, fsk_timecode_mux& fsk_mux,
                                               smpte_timecode_mux& smpte_mux, interface_unit_list& interface_units) override;
    navigation_page build_firing_units_page(debug_log& dbg_log, DataModels::calibration_activation& calib_activation,
                                            unit_protocol_mux& firing_units_mux, firing_unit_list& firing_units) override;
    navigation_page build_script_editing_page(
        debug_log& dbg_log, observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults,
        observable_collection<DataModels::position_safety_group_item>& position_safety_group_defaults,
        DataModels::material_db& material, DataModels::application_settings& app_settings, clipboard_list& clipboard) override;
    navigation_page build_firing_page(debug_log& dbg_log, DataModels::application_settings& app_settings,
                                      unit_protocol_mux& firing_units_mux, firing_unit_list& firing_units,
                                      interface_unit_list& interface_units, fsk_timecode_mux& fsk_mux,
                                      smpte_timecode_mux& smpte_mux) override;
    navigation_page build_app_settings_page(debug_log& dbg_log, DataModels::calibration_activation& calib_activation,
                                            DataModels::application_settings& app_settings) override;

private:
    navigation_page not_available(const char* title, std::string display_name);
    // How the list pages make the device page of each unit they find; each list page owns its own.
    std::unique_ptr<device_page_factory> make_device_page_factory(debug_log& dbg_log,
                                                                  DataModels::calibration_activation& calib_activation);

    QWidget* owner_;
    page_services services_;
    qt_unit_log_view_page_factory log_viewers_;
    qt_logic_dialog_service* qt_logic_dialogs_;
    std::unique_ptr<qt_media_type_service> media_types_;
    // The firing page's show audio and keep-awake request.
    std::unique_ptr<qt_audio_graph_factory> audio_graphs_;
    std::unique_ptr<qt_display_request_factory> display_requests_;
    // The settings page's test print; outlives the pages, which go with the window first.
    qt_test_print_support test_prints_{nullptr};
    // What the script pages print and the site plan's pictures.
    qt_print_report_view_factory report_views_;
    qt_label_view_factory label_views_;
    qt_picture_reader pictures_{services_.dispatcher};
};

}  // namespace Skorvan
