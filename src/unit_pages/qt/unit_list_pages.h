#pragma once

// Builds the two unit list pages for the main page: the widgets, the page's logic on them and the
// factory of its device pages, all owned by the page's widget from then on.

#include "model/observable_collection.h"
#include "platform/navigation_host.h"
#include "platform/page_services.h"
#include "unit_pages/device_page_factory.h"

#include <memory>

class QWidget;

namespace Skorvan {

class debug_log;
class fsk_timecode_mux;
class smpte_timecode_mux;
class unit_protocol_mux;

namespace DataModels {
class firing_unit;
class interface_unit;
}  // namespace DataModels

navigation_page make_interface_units_page(QWidget* parent, const page_services& services,
                                          std::unique_ptr<device_page_factory> device_pages, const debug_log& dbg_log,
                                          unit_protocol_mux& firing_units_mux, fsk_timecode_mux& fsk_mux,
                                          smpte_timecode_mux& smpte_mux,
                                          observable_collection<DataModels::interface_unit>& interface_units);

navigation_page make_firing_units_page(QWidget* parent, const page_services& services,
                                       std::unique_ptr<device_page_factory> device_pages, const debug_log& dbg_log,
                                       unit_protocol_mux& firing_units_mux,
                                       observable_collection<DataModels::firing_unit>& firing_units);

}  // namespace Skorvan
