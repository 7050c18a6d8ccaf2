#pragma once

// A unit's event log as the computer holds it. This build keeps the identity of the unit and
// offers retrieval and clearing, which do not reach the unit yet: both report failure.

#include "platform/completion.h"

#include <cstdint>
#include <stop_token>
#include <string>

namespace Skorvan {

class debug_log;
class unit_protocol_mux;

// Progress of a retrieval: 0 to 100 percent, or a negative status (-1 no usable answer, -2 busy,
// -3 the unit reported a failure, -4 cancelled, -5 to -7 file problems). Called on the thread
// that runs the operation.
class unit_log_retrieve_event_handler {
public:
    virtual ~unit_log_retrieve_event_handler() = default;
    virtual void retrieve_update(std::int32_t status) = 0;
};

class unit_log {
public:
    static constexpr std::int32_t retrieve_status_no_answer = -1;

    unit_log(const debug_log& dbg_log, std::int32_t unit_type, std::string unit_display_name, std::uint32_t unit_serial_number);

    std::int32_t unit_type() const { return unit_type_; }
    const std::string& unit_display_name() const { return unit_display_name_; }
    std::uint32_t unit_serial_number() const { return unit_serial_number_; }

    completion<void> retrieve_log(unit_log_retrieve_event_handler& event_handler, std::stop_token cancellation_token,
                                  unit_protocol_mux& mux, std::uint16_t addressed_target, std::uint32_t log_base_address,
                                  std::uint32_t log_size_bytes, std::uint16_t log_page_size);
    completion<bool> clear_log(unit_protocol_mux& firing_unit_mux, std::uint16_t unit_address, std::uint32_t log_base_address,
                               std::uint32_t log_size, std::uint16_t eeprom_page_size);

private:
    const debug_log& dbg_log_;
    std::int32_t unit_type_;
    std::string unit_display_name_;
    std::uint32_t unit_serial_number_;
};

}  // namespace Skorvan
