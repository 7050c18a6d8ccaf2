#pragma once

#include "platform/page_services.h"
#include "unit_pages/device_page_factory.h"
#include "unit_pages/qt/qt_plain_device_page_factory.h"

namespace Skorvan {

class debug_log;
class random_source;

namespace DataModels {
class calibration_activation;
}

// Makes each unit's device page with its widgets: the control and timecode interface unit pages
// and the vantor and quellix firing unit pages; a unit of any other model gets the plain page.
// The widgets have no parent until the list page's navigation view takes them. Whichever of the
// page and its widget goes first, the page stops talking to the widget: the list page destroys the
// page before its widget goes, and a widget that goes first destroys its page.
class qt_device_page_factory final : public device_page_factory {
public:
    // Everything given lives as long as the pages made.
    qt_device_page_factory(const debug_log& dbg_log, DataModels::calibration_activation& calib_activation,
                           page_services services, random_source& random);

    made_interface_unit_page make_interface_unit_page(std::shared_ptr<DataModels::interface_unit> unit) override;
    made_firing_unit_page make_firing_unit_page(std::shared_ptr<DataModels::firing_unit> unit) override;

private:
    const debug_log& dbg_log_;
    DataModels::calibration_activation& calib_activation_;
    page_services services_;
    random_source& random_;
    qt_plain_device_page_factory plain_pages_;
};

}  // namespace Skorvan
