// The interface units page end to end: discovery reads SKORVAN_SERIAL_PORTS, which names the
// pseudo-terminals of simulated control and timecode interface units and a silent port; the
// page's detectors, unit models and time-outs run against them on a manual UI thread.
#include "unit_pages/interface_units_page.h"

#include "devices/brannock.h"
#include "devices/terrowin.h"
#include "devices/unit_protocol_mux.h"
#include "clocks/fsk_timecode_mux.h"
#include "clocks/smpte_timecode_mux.h"
#include "model/debug_log.h"
#include "support/brannock_rig.h"
#include "support/manual_wait_clock.h"
#include "support/port_is_free.h"
#include "support/pumped_ui_dispatcher.h"
#include "support/scripted_content_dialog_service.h"
#include "support/unit_simulator/pseudo_terminal.h"
#include "support/unit_simulator/simulated_brannock.h"
#include "support/unit_simulator/simulated_terrowin.h"
#include "support/unit_simulator/unit_simulator.h"
#include "unit_pages/recording_device_page_factory.h"
#include "unit_pages/recording_unit_list_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::port_is_free;
namespace sim_interface = testing::sim_interface;
namespace sim_packet = testing::sim_packet;

constexpr const char* ports_variable = "SKORVAN_SERIAL_PORTS";

// Status requests among the frames a simulator received.
std::size_t status_requests(const std::vector<testing::sim_received_frame>& frames)
{
    std::size_t count = 0;
    for (const auto& frame : frames) {
        for (const auto& unit : frame.units) {
            count += !unit.reply && unit.packet_type == sim_packet::status_get ? 1 : 0;
        }
    }
    return count;
}

class InterfaceUnitsPageTest : public ::testing::Test {
protected:
    ~InterfaceUnitsPageTest() override
    {
        page.reset();
        for (const auto& unit : interface_units) {
            unit->destroy();
        }
        ui.run_until_idle();
        ::unsetenv(ports_variable);
    }

    // What discovery finds from now on, in this order.
    static void use_ports(const std::vector<std::string>& paths)
    {
        std::string listed;
        for (const auto& path : paths) {
            listed += (listed.empty() ? "" : ";") + path;
        }
        ::setenv(ports_variable, listed.c_str(), 1);
    }

    void scan() { view.click(&unit_list_commands::scan_new); }

    // A scan whose detectors listen: each runs its one-second time-out on the UI clock.
    void scan_with_detectors(std::size_t detectors)
    {
        const std::size_t timers = ui.running_timers();
        scan();
        ASSERT_TRUE(ui.run_until([&] { return ui.running_timers() == timers + detectors; })) << "no detectors listen";
    }

    // Runs the UI thread until the page has `count` items.
    void expect_items(std::size_t count)
    {
        ASSERT_TRUE(ui.run_until([&] { return view.item_count() == count; })) << "items: " << view.item_count();
    }

    // The units speak until the page lists `count` items, as real ones report every few hundred
    // milliseconds: a report that reaches a port before its reader has set it raw is lost, and
    // under load a detector's timer can start before that.
    void speak_until_listed(const std::vector<testing::unit_simulator*>& sims, std::size_t count)
    {
        for (int round = 0; round < 25; ++round) {
            for (auto* sim : sims) {
                sim->send_unprompted_status();
            }
            if (ui.run_until([&] { return view.item_count() >= count; }, 200ms)) {
                break;
            }
        }
        expect_items(count);
    }

    // A scan over the given control units' ports, each sending its status: returns with the units
    // listed and the page idle.
    void find_control_units(std::vector<testing::unit_simulator*> sims)
    {
        std::vector<std::string> paths;
        for (auto* sim : sims) {
            paths.push_back(sim->port_path());
        }
        use_ports(paths);
        const std::size_t before = view.item_count();
        scan();
        speak_until_listed(sims, before + sims.size());
        ASSERT_TRUE(ui.run_until([&] { return view.buttons_enabled_now(); }));
    }

    std::shared_ptr<testing::recording_interface_unit_page> made_page(std::size_t index) const
    {
        return pages.interface_pages.at(index).lock();
    }

    debug_log log;
    testing::manual_wait_clock ui_clock;
    testing::pumped_ui_dispatcher ui{ui_clock};
    unit_protocol_mux firing_mux{log};
    // The clocks' pollers are off: a test polls them by hand.
    timecode_clock_options clock_options{&monotonic_time_source::system(), &wall_time_source::system(),
                                         std::chrono::milliseconds(250), false};
    fsk_timecode_mux fsk_clock{log, clock_options};
    smpte_timecode_mux smpte_clock{log, clock_options};
    testing::unit_simulator control_sim{std::make_unique<testing::simulated_brannock>()};
    testing::unit_simulator timecode_sim{std::make_unique<testing::simulated_terrowin>()};
    testing::pseudo_terminal silent_port;  // nothing answers here
    std::optional<testing::unit_simulator> second_control_sim;  // outlives the unit that opens it
    observable_collection<DataModels::interface_unit> interface_units;
    testing::recording_interface_units_view view;
    testing::scripted_content_dialog_service dialogs;
    testing::recording_device_page_factory pages;
    std::unique_ptr<InterfaceUnitsPage> page = std::make_unique<InterfaceUnitsPage>(
        log, firing_mux, fsk_clock, smpte_clock, interface_units, view, unit_list_page_services{ui, dialogs, pages});
};

TEST_F(InterfaceUnitsPageTest, AScanListsEachUnitInVerdictOrderAndEndsWithTheLastVerdict)
{
    use_ports({control_sim.port_path(), timecode_sim.port_path(), silent_port.slave_path()});
    ASSERT_THAT(view.buttons_enabled, ElementsAre(true));
    scan_with_detectors(3);
    EXPECT_THAT(view.buttons_enabled, ElementsAre(true, false));

    // The timecode unit speaks first although its port comes second.
    speak_until_listed({&timecode_sim}, 1);
    speak_until_listed({&control_sim}, 2);
    EXPECT_THAT(view.item_texts(), ElementsAre("TERROWIN", "BRANNOCK"));
    ui.advance(999ms);
    EXPECT_FALSE(view.buttons_enabled_now()) << "the silent port has not been judged yet";
    ui.advance(1ms);
    EXPECT_THAT(view.buttons_enabled, ElementsAre(true, false, true));

    for (const auto& item : view.nav_view().items()) {
        EXPECT_EQ(item.icon_font_family, "Segoe MDL2 Assets");
        EXPECT_EQ(item.icon_glyph, U'\uEC05');
        EXPECT_EQ(item.header, item.text);
    }
    EXPECT_EQ(view.shown_page(), nullptr);
    EXPECT_FALSE(view.header);
    ASSERT_EQ(interface_units.size(), 2U);
    EXPECT_NE(dynamic_cast<DataModels::terrowin*>(interface_units[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<DataModels::brannock*>(interface_units[1].get()), nullptr);
    EXPECT_EQ(made_page(0)->get_interface_unit(), interface_units[0]);
    EXPECT_EQ(made_page(1)->get_interface_unit(), interface_units[1]);
    EXPECT_TRUE(dialogs.shown().empty());

    // The control unit joined the shared multiplexer: firing-unit requests leave through its radio.
    testing::wait_for_extension_echo(control_sim, 1);
    auto request = firing_mux.txAsync(5, COMMS_PACKET_TYPE_STATUS_GET, {}, true, 250, 1, false);
    EXPECT_TRUE(control_sim.wait_until([](const auto& frames) {
        for (const auto& frame : frames) {
            for (const auto& unit : frame.units) {
                if (frame.mask == sim_interface::wireless && unit.address == 5 && !unit.reply) {
                    return true;
                }
            }
        }
        return false;
    }));
    request.wait();
}

TEST_F(InterfaceUnitsPageTest, ATimecodeUnitIsRegisteredWithBothClocksBeforeItsItemShows)
{
    use_ports({timecode_sim.port_path()});
    // A clock's poll makes the unit ask for its status. One request is in flight at a time and
    // polls meanwhile are dropped; one sent before the unit's port has opened is lost and times
    // out. So each clock polls until the simulator has heard one more request.
    const auto poll_until_asked = [&](timecode_fire_clock& clock, std::size_t requests) {
        for (int round = 0; round < 100; ++round) {
            clock.poll_once();
            if (timecode_sim.wait_until([&](const auto& frames) { return status_requests(frames) >= requests; }, 50ms)) {
                return true;
            }
        }
        return false;
    };
    bool fsk_asked = false;
    bool smpte_asked = false;
    view.on_item_inserted = [&](std::size_t, const navigation_item&) {
        fsk_asked = poll_until_asked(fsk_clock, 1);
        smpte_asked = fsk_asked && poll_until_asked(smpte_clock, 2);
    };
    scan();
    speak_until_listed({&timecode_sim}, 1);
    EXPECT_TRUE(fsk_asked) << "the FSK clock did not know the unit when its item showed";
    EXPECT_TRUE(smpte_asked) << "the SMPTE clock did not know the unit when its item showed";
}

TEST_F(InterfaceUnitsPageTest, WithNoPortTheDialogDecidesBetweenTryingAgainAndClosing)
{
    ::unsetenv(ports_variable);
    scan();
    ASSERT_TRUE(ui.run_until([&] { return dialogs.open_count() == 1; }));
    const auto& asked = dialogs.shown().at(0);
    EXPECT_EQ(asked.title, "No interfaces found.");
    EXPECT_EQ(asked.content, "Ensure that an interface unit is connected to a USB port.");
    EXPECT_EQ(asked.primary_button_text, "Try again");
    EXPECT_EQ(asked.secondary_button_text, "");
    EXPECT_EQ(asked.close_button_text, "Close");
    EXPECT_FALSE(view.buttons_enabled_now());

    dialogs.answer_open(content_dialog_result::primary);
    ASSERT_TRUE(ui.run_until([&] { return dialogs.open_count() == 1; }));
    EXPECT_EQ(dialogs.shown().size(), 2U);
    EXPECT_THAT(view.buttons_enabled, ElementsAre(true, false)) << "trying again keeps the buttons disabled";

    dialogs.answer_open(content_dialog_result::none);
    EXPECT_THAT(view.buttons_enabled, ElementsAre(true, false, true));
    EXPECT_EQ(view.item_count(), 0U);
}

TEST_F(InterfaceUnitsPageTest, AScanLeavesOutHeldPortsAndEndsAtOnceWhenEveryPortIsHeld)
{
    find_control_units({&control_sim});
    use_ports({control_sim.port_path(), silent_port.slave_path()});
    scan_with_detectors(1);
    control_sim.send_unprompted_status();  // heard by the listed unit, not by a detector
    ui.advance(1s);
    ASSERT_TRUE(ui.run_until([&] { return view.buttons_enabled_now(); }));
    EXPECT_THAT(view.item_texts(), ElementsAre("BRANNOCK"));

    use_ports({control_sim.port_path()});
    const std::size_t states = view.buttons_enabled.size();
    scan();
    ASSERT_TRUE(ui.run_until([&] { return view.buttons_enabled.size() == states + 2; }))
        << "the scan should end without waiting for a time-out";
    EXPECT_TRUE(view.buttons_enabled_now());
    EXPECT_THAT(view.item_texts(), ElementsAre("BRANNOCK"));
    EXPECT_EQ(interface_units.size(), 1U);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(InterfaceUnitsPageTest, SelectingShowsTheItemsOwnPageAndPassesTopPageSwitchesOn)
{
    second_control_sim.emplace(std::make_unique<testing::simulated_brannock>());
    find_control_units({&control_sim, &*second_control_sim});
    ASSERT_THAT(view.item_texts(), ElementsAre("BRANNOCK", "BRANNOCK"));

    page->Nav_view_SelectionChanged(std::nullopt);
    EXPECT_TRUE(pages.journal.empty()) << "a selection change without an item does nothing";

    view.select(0);
    EXPECT_EQ(view.shown_page(), made_page(0).get());
    EXPECT_EQ(view.content.contract, made_page(0).get());
    EXPECT_EQ(view.header, "BRANNOCK");
    view.select(1);
    EXPECT_EQ(view.shown_page(), made_page(1).get()) << "the second BRANNOCK shows its own page";
    page->becomes_inactive();
    page->becomes_active();
    EXPECT_THAT(pages.journal, ElementsAre("page1.active", "page1.inactive", "page2.active", "page2.inactive", "page2.active"));
    EXPECT_EQ(page->get_display_name(), "");
    EXPECT_EQ(page->get_sort_value(), 0);
    EXPECT_THROW(page->destroy(), std::logic_error);
}

TEST_F(InterfaceUnitsPageTest, DeletingTheShownUnitClearsThePageAndFreesItsPortForTheNextScan)
{
    find_control_units({&control_sim});
    view.click(&unit_list_commands::delete_unit);
    EXPECT_EQ(view.item_count(), 1U) << "nothing is selected";
    EXPECT_EQ(interface_units.size(), 1U);

    view.select(0);
    // The unit left the shared multiplexer before its page went: with no transmit path left, a
    // request without reply fails at once.
    bool unit_destroyed_before_page_freed = false;
    made_page(0)->on_freed = [&] {
        auto request = firing_mux.txAsync(5, COMMS_PACKET_TYPE_STATUS_GET, {}, false, 0, 1, false);
        unit_destroyed_before_page_freed = request.ready() && !request.wait().success;
    };
    view.click(&unit_list_commands::delete_unit);
    EXPECT_EQ(view.item_count(), 0U);
    EXPECT_EQ(view.shown_page(), nullptr);
    EXPECT_EQ(view.content.contract, nullptr);
    EXPECT_FALSE(view.header);
    EXPECT_TRUE(interface_units.empty());
    EXPECT_THAT(pages.journal, ElementsAre("page1.active", "page1.destroy", "page1.freed"));
    EXPECT_TRUE(unit_destroyed_before_page_freed) << "the page went before the unit was destroyed";
    EXPECT_TRUE(port_is_free(control_sim.port_path()));
    EXPECT_TRUE(dialogs.shown().empty());

    find_control_units({&control_sim});
    EXPECT_THAT(view.item_texts(), ElementsAre("BRANNOCK"));
}

TEST_F(InterfaceUnitsPageTest, AUnitReflashingItsFirmwareIsNotDeleted)
{
    find_control_units({&control_sim});
    view.select(0);
    made_page(0)->reflashing = true;
    view.click(&unit_list_commands::delete_unit);
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(dialogs.shown()[0].title, "Delete unit");
    EXPECT_EQ(dialogs.shown()[0].content, "This unit is reflashing its firmware. Wait for the update to finish.");
    EXPECT_EQ(dialogs.shown()[0].close_button_text, "Dismiss");
    EXPECT_EQ(view.item_count(), 1U);
    EXPECT_EQ(interface_units.size(), 1U);
    EXPECT_EQ(view.shown_page(), made_page(0).get());
    dialogs.answer_open(content_dialog_result::none);

    // Before the reflash (an upload, say) the page answers no, and the unit goes.
    made_page(0)->reflashing = false;
    view.click(&unit_list_commands::delete_unit);
    EXPECT_EQ(view.item_count(), 0U);
    EXPECT_TRUE(interface_units.empty());
}

}  // namespace
}  // namespace Skorvan
