#include "devices/unit_log.h"

#include "model/debug_log.h"

namespace Skorvan {

unit_log::unit_log(const debug_log& dbg_log, std::int32_t unit_type, std::string unit_display_name,
                   std::uint32_t unit_serial_number)
    : dbg_log_(dbg_log), unit_type_(unit_type), unit_display_name_(std::move(unit_display_name)),
      unit_serial_number_(unit_serial_number)
{
}

completion<void> unit_log::retrieve_log(unit_log_retrieve_event_handler& event_handler, std::stop_token, unit_protocol_mux&,
                                        std::uint16_t, std::uint32_t, std::uint32_t, std::uint16_t)
{
    dbg_log_.log("unit_log: retrieval is not available in this build: " + unit_display_name_);
    event_handler.retrieve_update(retrieve_status_no_answer);
    return completion<void>::from_value({});
}

completion<bool> unit_log::clear_log(unit_protocol_mux&, std::uint16_t, std::uint32_t, std::uint32_t, std::uint16_t)
{
    dbg_log_.log("unit_log: clearing is not available in this build: " + unit_display_name_);
    return completion<bool>::from_value(false);
}

}  // namespace Skorvan
