// Status and reply parsers: the replies interface units and firing units send to requests, each
// parsed by the code the system runs on it. The first byte picks the parser, the rest is the
// reply payload as the multiplexer hands it over. Calibration records, which the system also
// writes, must come back unchanged through their writer and parser.
#include "devices/brannock.h"
#include "devices/brannock_calibration_data.h"
#include "devices/interface_unit_password.h"
#include "devices/quellix.h"
#include "devices/terrowin_calibration_data.h"
#include "devices/terrowin_status.h"
#include "devices/unit_detector.h"
#include "devices/unit_protocol_mux.h"
#include "devices/vantor.h"
#include "devices/vantor_calibration_data.h"
#include "fuzz_input.h"
#include "model/debug_log.h"
#include "support/manual_ui_dispatcher.h"
#include "support/manual_wait_clock.h"

#include <algorithm>
#include <vector>

namespace Skorvan::fuzzing {
namespace {

using bytes = std::vector<std::uint8_t>;

// The unit models whose status parsers run, made once: a control unit on a port that is never
// there (its reopen waits on a clock that never moves) and both firing-unit models.
struct unit_models {
    debug_log log;
    testing::manual_wait_clock clock;
    testing::manual_ui_dispatcher ui{clock};
    unit_protocol_mux firing_units_mux{log, clock};
    DataModels::brannock control{log, serial_port_device_info{"/nonexistent/skorvan-fuzz-port", "fuzz", true},
                                 firing_units_mux, ui, clock};
    DataModels::vantor vantor{log, 1, firing_units_mux, ui};
    DataModels::quellix quellix{log, 2, firing_units_mux, ui};
};

unit_models& models()
{
    static unit_models* made = new unit_models;  // never destroyed: the fuzzer exits without unwinding
    return *made;
}

// Written and read back, a record read from the wire stays what it was.
template <class Record>
void check_calibration_round_trip(std::span<const std::uint8_t> reply, std::size_t read_length)
{
    const auto first = Record::from_wire(reply);
    check(first.has_value() == (reply.size() >= read_length), "a calibration reply reads exactly when long enough");
    if (!first) {
        return;
    }
    const auto wire = first->to_wire();
    bytes again(wire.begin(), wire.end());
    // What the writer leaves out (a firing unit's measured battery ohms) comes from the reply.
    again.insert(again.end(), reply.begin() + static_cast<std::ptrdiff_t>(again.size()),
                 reply.begin() + static_cast<std::ptrdiff_t>(read_length));
    const auto second = Record::from_wire(again);
    check(second.has_value() && second->to_wire() == wire, "a calibration record survives writing and reading");
}

}  // namespace
}  // namespace Skorvan::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Skorvan;
    using namespace Skorvan::fuzzing;
    auto& units = models();
    fuzz_input in(data, size);
    const std::uint8_t parser = in.byte();
    const std::uint16_t address = in.u16();
    const auto reply = in.rest();

    switch (parser % 9) {
    case 0:
        units.control.status_update(reply);
        break;
    case 1: {
        const auto status = terrowin_status::parse(reply);
        check(status.has_value() == (reply.size() >= terrowin_status::length), "a timecode status reads exactly when whole");
        break;
    }
    case 2:
        check(units.vantor.status_update(reply) == (reply.size() >= DataModels::vantor_status_layout.length),
              "a vantor status applies exactly when whole");
        break;
    case 3:
        check(units.quellix.status_update(reply) == (reply.size() >= DataModels::quellix_status_layout.length),
              "a quellix status applies exactly when whole");
        break;
    case 4:
        check_calibration_round_trip<brannock_calibration_data>(reply, brannock_calibration_data::wire_length);
        break;
    case 5:
        check_calibration_round_trip<terrowin_calibration_data>(reply, terrowin_calibration_data::wire_length);
        break;
    case 6:
        check_calibration_round_trip<vantor_calibration_data>(reply, vantor_calibration_data::read_length);
        break;
    case 7: {
        const std::int32_t verdict = interface_unit_password::judge_reply((address & 1) != 0, bytes(reply.begin(), reply.end()));
        check(verdict == interface_unit_password::accepted || verdict == interface_unit_password::no_reply ||
                  verdict == interface_unit_password::refused_by_unit,
              "a password reply gets one of its three verdicts");
        break;
    }
    default: {
        const auto status = unit_detector::status_from_reply(address, reply);
        check(!status || status->raw_status.size() == reply.size(), "a scan record keeps the whole reply");
        break;
    }
    }
    return 0;
}
