// skorvan_unit_simulator: simulated units for running the application (or a test by hand)
// without hardware. It plays a control interface unit with firing units behind its radio and a
// timecode interface unit, each interface unit on its own pseudo-terminal, sends each interface
// unit's unprompted status report periodically and answers requests until SIGINT or SIGTERM.
//
//   skorvan_unit_simulator [--firing-units LIST] [--status-period-ms N] [--arming-permitted]
//
//   --firing-units LIST   the firing units behind the control unit: comma-separated
//                         address:model pairs, addresses 0-based as on the wire (shown one
//                         higher), model vantor or quellix; "none" for no firing unit.
//                         Default: 1:vantor,7:quellix
//   --status-period-ms N  the period of the interface units' status reports, in milliseconds
//                         (default 500; detection listens for one second).
//   --arming-permitted    both interface units start with their arm lock open, as after an arm
//                         unlock (the control unit's firmware offers no unlock of its own), so the
//                         firing page can arm.
//
// The first line on standard output is the value for SKORVAN_SERIAL_PORTS, naming both ports
// (control unit first); the lines after it describe the units. For example:
//
//   build/asan/tests/support/skorvan_unit_simulator > /tmp/units.txt &
//   until [ -s /tmp/units.txt ]; do sleep 0.1; done
//   export SKORVAN_SERIAL_PORTS="$(head -n 1 /tmp/units.txt)"
//   scripts/run                      # "Interface units", scan: BRANNOCK and TERROWIN

#include "support/unit_simulator/simulated_brannock.h"
#include "support/unit_simulator/simulated_firing_unit_model.h"
#include "support/unit_simulator/simulated_terrowin.h"
#include "support/unit_simulator/unit_simulator.h"

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace Skorvan::testing;

struct firing_unit_choice {
    std::uint16_t address;
    const sim_firing_unit_kind* kind;
};

struct options {
    std::vector<firing_unit_choice> firing_units{{1, &sim_vantor}, {7, &sim_quellix}};
    std::chrono::milliseconds status_period{500};
    bool arming_permitted = false;
};

constexpr std::uint32_t firing_unit_serial_base = 0x00A10000;

const sim_firing_unit_kind& kind_named(std::string_view name)
{
    if (name == "vantor") {
        return sim_vantor;
    }
    if (name == "quellix") {
        return sim_quellix;
    }
    throw std::invalid_argument("unknown firing unit model \"" + std::string(name) + "\" (vantor or quellix)");
}

std::vector<firing_unit_choice> parse_firing_units(std::string_view list)
{
    std::vector<firing_unit_choice> units;
    if (list == "none") {
        return units;
    }
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        const auto colon = item.find(':');
        if (colon == std::string_view::npos) {
            throw std::invalid_argument("expected address:model, got \"" + std::string(item) + "\"");
        }
        const int address = std::stoi(std::string(item.substr(0, colon)));
        if (address < 0 || address > 255) {
            throw std::invalid_argument("unit address out of 0..255: " + std::to_string(address));
        }
        units.push_back({static_cast<std::uint16_t>(address), &kind_named(item.substr(colon + 1))});
    }
    return units;
}

options parse(int argc, char** argv)
{
    options parsed;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--firing-units" && has_value) {
            parsed.firing_units = parse_firing_units(argv[++i]);
        } else if (arg == "--status-period-ms" && has_value) {
            parsed.status_period = std::chrono::milliseconds(std::stoi(argv[++i]));
            if (parsed.status_period.count() <= 0) {
                throw std::invalid_argument("the status period must be positive");
            }
        } else if (arg == "--arming-permitted") {
            parsed.arming_permitted = true;
        } else {
            throw std::invalid_argument("unknown argument \"" + std::string(arg) + "\"");
        }
    }
    return parsed;
}

// True when SIGINT or SIGTERM arrived within `wait`.
bool stop_requested_within(const sigset_t& stop_signals, std::chrono::milliseconds wait)
{
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(wait.count() / 1000);
    timeout.tv_nsec = static_cast<long>((wait.count() % 1000) * 1'000'000);
    return ::sigtimedwait(&stop_signals, nullptr, &timeout) >= 0;
}

int run(const options& chosen)
{
    // Blocked before the simulators start their threads, so only sigtimedwait takes them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    auto brannock = std::make_unique<simulated_brannock>();
    auto terrowin = std::make_unique<simulated_terrowin>();
    if (chosen.arming_permitted) {
        auto control_status = brannock->status();
        control_status.arm_lock = 1;
        brannock->set_status(control_status);
        auto timecode_status = terrowin->status();
        timecode_status.arm_lock = 1;
        terrowin->set_status(timecode_status);
    }
    unit_simulator control_unit(std::move(brannock));
    for (const auto& unit : chosen.firing_units) {
        control_unit.add_firing_unit(std::make_unique<simulated_firing_unit_model>(
            unit.address, *unit.kind, firing_unit_serial_base + unit.address));
    }
    unit_simulator timecode_unit(std::move(terrowin));

    std::cout << control_unit.port_path() << ';' << timecode_unit.port_path() << '\n';
    std::cout << "control interface unit (BRANNOCK): " << control_unit.port_path() << '\n';
    for (const auto& unit : chosen.firing_units) {
        std::cout << "  firing unit " << unit.kind->name << " at unit address " << unit.address << " (shown as "
                  << unit.address + 1 << ")\n";
    }
    std::cout << "timecode interface unit (TERROWIN): " << timecode_unit.port_path() << '\n' << std::flush;

    do {
        control_unit.send_unprompted_status();
        timecode_unit.send_unprompted_status();
    } while (!stop_requested_within(stop_signals, chosen.status_period));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return run(parse(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << "skorvan_unit_simulator: " << e.what() << '\n';
        return 2;
    }
}
