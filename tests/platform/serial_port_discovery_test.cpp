/*
 * Checks which serial ports are chosen for probing and how a user's own list of ports is read.
 * Candidates are filtered by name, enabled state and repeated id, while ports the user listed pass
 * whatever their name. The last test runs the whole discovery, directly and on the pool, with the
 * list supplied through the environment.
 */
#include "platform/serial_port_discovery.h"
#include "model/debug_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace Skorvan {
namespace {

using candidate = serial_port_discovery::candidate;

std::vector<std::string> ids(const serial_ports_collection& ports)
{
    std::vector<std::string> result;
    for (const auto& port : ports) {
        result.push_back(port.id);
    }
    return result;
}

TEST(serial_port_discovery, probes_only_enabled_skorvan_ports_once_each_and_every_listed_port)
{
    debug_log log;
    // The last flag marks a port listed by the user. Dropped are USB0 for its name, USB2 as
    // disabled, the second USB1 as a repeat and ACM0 because the name is compared with its capital
    // S. "/dev/pts/7" stays in spite of its name, and the order of the candidates is kept.
    const std::vector<candidate> found{
        {{"/dev/ttyUSB0", "FT232R USB UART", true}, false},
        {{"/dev/ttyUSB1", "Skorvan_Brannock", true}, false},
        {{"/dev/ttyUSB2", "Skorvan Terrowin", false}, false},
        {{"/dev/ttyUSB1", "Skorvan_Brannock", true}, false},
        {{"/dev/ttyACM0", "skorvan lower case", true}, false},
        {{"/dev/pts/7", "anything", true}, true},
        {{"/dev/ttyUSB3", "Skorvan", true}, false},
    };
    EXPECT_EQ(ids(serial_port_discovery::select(log, found)),
              (std::vector<std::string>{"/dev/ttyUSB1", "/dev/pts/7", "/dev/ttyUSB3"}));
}

TEST(serial_port_discovery, reads_the_listed_ports_with_optional_names)
{
    // Entries are split at semicolons only, so the colons in the by-path name stay part of the
    // path. The empty entry and "=nameless", which has no path, are left out, so three remain.
    const auto listed = serial_port_discovery::parse_listed_ports(
        "/dev/pts/3;;/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0=Bench unit;=nameless;/tmp/x=");
    ASSERT_EQ(listed.size(), 3U);
    // Without an equals sign the path doubles as the name. "/tmp/x=" does have the sign, so its
    // name is empty.
    EXPECT_EQ(listed[0].info, (serial_port_device_info{"/dev/pts/3", "/dev/pts/3", true}));
    EXPECT_EQ(listed[1].info,
              (serial_port_device_info{"/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", "Bench unit", true}));
    EXPECT_EQ(listed[2].info, (serial_port_device_info{"/tmp/x", "", true}));
    for (const auto& port : listed) {
        EXPECT_TRUE(port.listed_by_user);
    }
}

TEST(serial_port_discovery, the_environment_adds_ports_to_what_udev_finds)
{
    debug_log log;
    ::setenv("SKORVAN_SERIAL_PORTS", "/tmp/skorvan-unit-a;/tmp/skorvan-unit-b=Bench;/tmp/skorvan-unit-a", 1);
    const auto direct = serial_port_discovery::discover_serial_ports(log);
    // Waiting here keeps the variable set until the pooled search has ended.
    const auto pooled = serial_port_discovery::discover_serial_portsAsync(log).wait();
    ::unsetenv("SKORVAN_SERIAL_PORTS");
    for (const auto* ports : {&direct, &pooled}) {
        const auto all = ids(*ports);
        // The machine may have ports of its own, so only the listed ids are counted, not the whole
        // result. The first path is listed twice and must come out once.
        EXPECT_EQ(std::count(all.begin(), all.end(), "/tmp/skorvan-unit-a"), 1);
        EXPECT_EQ(std::count(all.begin(), all.end(), "/tmp/skorvan-unit-b"), 1);
    }
}

}  // namespace
}  // namespace Skorvan
