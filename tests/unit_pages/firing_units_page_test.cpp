// The firing units page end to end: a control interface unit model on a pseudo-terminal relays
// the scan to simulated vantor and quellix units behind its radio. The shared multiplexer runs on
// a manual clock, so each silent address's three probes time out when the test says, and a full
// scan of 256 addresses costs no real time.
#include "unit_pages/firing_units_page.h"

#include "devices/brannock.h"
#include "devices/quellix.h"
#include "devices/unit_protocol_mux.h"
#include "devices/vantor.h"
#include "model/debug_log.h"
#include "support/brannock_rig.h"
#include "support/manual_wait_clock.h"
#include "support/pumped_ui_dispatcher.h"
#include "support/scripted_content_dialog_service.h"
#include "support/unit_simulator/simulated_brannock.h"
#include "support/unit_simulator/simulated_firing_unit_model.h"
#include "support/unit_simulator/unit_simulator.h"
#include "unit_pages/recording_device_page_factory.h"
#include "unit_pages/recording_unit_list_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::sim_quellix;
using testing::sim_vantor;
using testing::simulated_firing_unit_model;
namespace sim_interface = testing::sim_interface;
namespace sim_packet = testing::sim_packet;

// These two have to match the attempts and the reply time-out of the scan itself. With 2 here, the
// third wait for a silent address would never run out and the scan would stall.
constexpr std::size_t probe_attempts = 3;
constexpr auto probe_timeout = 250ms;

// Runs a scan on its way to the end. Each time the page announces the next address, the probe
// count of the multiplexer's clock is noted; an address where no unit answers then gets its three
// time-outs one after the other, an answering one just its reply.
class scan_driver {
public:
    // The view's hook captures this object's address, so the driver must stay where it was built
    // and must exist for as long as the page can still write progress texts.
    scan_driver(testing::pumped_ui_dispatcher& ui, testing::manual_wait_clock& mux_clock,
                testing::recording_firing_units_view& view)
        : ui_(ui), mux_clock_(mux_clock), view_(view)
    {
        view_.on_progress_text = [this](const std::string& text) {
            // "Scanning UA: 8 - 8 of 256" gives address 7: the number conversion stops at the
            // first character that is not a digit, and the shown number is one above the address.
            // Other progress texts, such as "Stopping...", lack the prefix and are passed over.
            const std::string prefix = "Scanning UA: ";
            if (text.starts_with(prefix)) {
                const auto address = static_cast<std::uint16_t>(std::stoi(text.substr(prefix.size())) - 1);
                // The count has to be noted at the announcement. Taken later, it could already
                // include this address's first wait, and time_out() would then look for one wait
                // too many.
                probes_.push_back({address, mux_clock_.timed_waits()});
            }
        };
    }

    // Until the page is idle again. `on_probe` runs as each address's probe starts.
    void run(const std::set<std::uint16_t>& answering, const std::function<void(std::uint16_t)>& on_probe = {})
    {
        // The scan must have been started before, since a hidden panel ends the loop at once.
        while (view_.panel_visible) {
            // Waiting for the panel as well is needed at the end: after the last address no
            // further announcement comes, and the panel's closing is then the only sign.
            ASSERT_TRUE(ui_.run_until([&] { return probes_.size() > handled_ || !view_.panel_visible; }))
                << "the scan stalled after " << handled_ << " probes";
            while (handled_ < probes_.size()) {
                // The entry is copied, not referenced, because the vector may grow while this
                // address is being handled.
                const auto [address, waits_before] = probes_[handled_++];
                if (on_probe) {
                    // Runs ahead of the time-outs, so a click made in the callback reaches the
                    // page while the probe is still open.
                    on_probe(address);
                }
                // An answering address needs no clock step, as its reply ends the wait. One that
                // is named as answering but stays silent would leave the scan stalled.
                if (!answering.contains(address)) {
                    time_out(waits_before);
                }
            }
        }
    }

    // Addresses in the order they were announced, over all scans of this driver, so a second full
    // run begins after the entries of the first.
    std::vector<std::uint16_t> probed() const
    {
        std::vector<std::uint16_t> addresses;
        for (const auto& probe : probes_) {
            addresses.push_back(probe.address);
        }
        return addresses;
    }

private:
    struct probe {
        std::uint16_t address;
        std::size_t waits_before;
    };

    // Each step waits until the next reply wait has begun and only then moves the clock by one
    // time-out. Time moved earlier would be lost, because a wait begun afterwards still has its
    // full length to run. With 12 waits noted before, the steps look for the 13th, 14th and 15th,
    // and the clock moves by 750 ms in total.
    void time_out(std::size_t waits_before)
    {
        for (std::size_t attempt = 1; attempt <= probe_attempts; ++attempt) {
            ASSERT_TRUE(mux_clock_.wait_for_timed_waits(waits_before + attempt, 5s)) << "no reply wait began";
            mux_clock_.advance(probe_timeout);
        }
    }

    testing::pumped_ui_dispatcher& ui_;
    testing::manual_wait_clock& mux_clock_;
    testing::recording_firing_units_view& view_;
    // Filled by the view's hook and used up by run(). Entries from handled_ onwards are still to
    // be dealt with; neither is reset between scans, so a second run() carries on where the first
    // one ended.
    std::vector<probe> probes_;
    std::size_t handled_ = 0;
};

std::vector<std::uint16_t> every_address_but(const std::set<std::uint16_t>& left_out)
{
    std::vector<std::uint16_t> addresses;
    // The counter is wider than a byte on purpose: an 8-bit one would wrap from 255 to 0 and never
    // reach 256. The result is ascending, the order in which a scan goes through the addresses.
    for (std::uint16_t address = 0; address < 256; ++address) {
        if (!left_out.contains(address)) {
            addresses.push_back(address);
        }
    }
    return addresses;
}

// Builds a scan result by hand, all zeros but for the type in the first byte, so a test can give
// it to the page without any radio traffic. The length must be at least 1 for that byte to exist.
comms_constants::comms_status scan_status(std::uint16_t address, std::int32_t type, std::size_t length)
{
    comms_constants::comms_status status;
    status.unit_address = address;
    status.type = type;
    status.raw_status.assign(length, 0);
    status.raw_status[0] = static_cast<std::uint8_t>(type);
    return status;
}

class FiringUnitsPageTest : public ::testing::Test {
protected:
    FiringUnitsPageTest()
    {
        // Addresses 1 and 7 appear in the list as 2 and 8. Units added later by a test get an
        // address between them to check the order of insertion.
        add_sim_unit(1, sim_vantor, 1001);
        add_sim_unit(7, sim_quellix, 7007);
        testing::wait_for_extension_echo(*sim, 1);
    }

    ~FiringUnitsPageTest() override
    {
        // The page goes first because it works on the units, the view and the multiplexer. The
        // units and the control unit follow while the multiplexer still runs, and only then is it
        // stopped. The last step runs what is still queued on the dispatcher while the members it
        // may use exist.
        page.reset();
        for (const auto& unit : firing_units) {
            unit->destroy();
        }
        control_unit->destroy();
        firing_mux.stop();
        ui.run_until_idle();
    }

    simulated_firing_unit_model& add_sim_unit(std::uint16_t address, const testing::sim_firing_unit_kind& kind,
                                              std::uint32_t serial)
    {
        // The simulator takes ownership, so the returned reference is good only while it keeps the
        // unit. A cast to a reference throws if the type does not fit, so no null can come back.
        auto& unit = sim->add_firing_unit(std::make_unique<simulated_firing_unit_model>(address, kind, serial));
        return dynamic_cast<simulated_firing_unit_model&>(unit);
    }

    void scan() { view.click(&unit_list_commands::scan_new); }
    // `answering` names the units that reply in this scan. Addresses that already have a page are
    // not probed and need not be listed.
    void scan_to_end(const std::set<std::uint16_t>& answering)
    {
        scan();
        driver.run(answering);
    }

    // The addresses the simulator was asked, once each, after `count` probes have arrived.
    std::set<std::uint16_t> addresses_probed_at_simulator(std::size_t count) const
    {
        // Counts every wireless request, repeats included: three silent addresses and one
        // answering make 3 * 3 + 1 = 10. The wait is needed because the simulator may still be
        // taking in frames when the page has finished. The set below then folds the repeats into
        // one entry for each address.
        EXPECT_TRUE(sim->wait_until([&](const auto& frames) {
            std::size_t n = 0;
            for (const auto& frame : frames) {
                n += frame.mask == sim_interface::wireless ? frame.units.size() : 0;
            }
            return n >= count;
        }));
        std::set<std::uint16_t> addresses;
        for (const auto& [at, frame] : sim->unit_frames(sim_interface::wireless, sim_packet::status_get)) {
            addresses.insert(frame.address);
        }
        return addresses;
    }

    // The index is the order in which pages were made, not their place in the list: a unit
    // inserted between two others still gets the next index. The factory keeps weak references, so
    // the result is null once a page is gone.
    std::shared_ptr<testing::recording_firing_unit_page> made_page(std::size_t index) const
    {
        return pages.firing_pages.at(index).lock();
    }

    debug_log log;
    // Declaration order matters from here on: each member is built from earlier ones and destroyed
    // before them. There are two clocks so that timing out probes on mux_clock does not move the
    // time that the dispatcher and the simulator run on.
    testing::manual_wait_clock ui_clock;
    testing::pumped_ui_dispatcher ui{ui_clock};
    testing::manual_wait_clock mux_clock;
    unit_protocol_mux firing_mux{log, mux_clock};
    std::unique_ptr<testing::unit_simulator> sim =
        std::make_unique<testing::unit_simulator>(std::make_unique<testing::simulated_brannock>(), ui_clock);
    std::optional<testing::port_number_hold> gone_port;  // outlives the control unit's port
    // Opens the simulator's port by its path, so the simulator has to exist first.
    std::unique_ptr<DataModels::brannock> control_unit = std::make_unique<DataModels::brannock>(
        log, serial_port_device_info{sim->port_path(), "Skorvan CIU", true}, firing_mux, ui);
    observable_collection<DataModels::firing_unit> firing_units;
    testing::recording_firing_units_view view;
    testing::scripted_content_dialog_service dialogs;
    testing::recording_device_page_factory pages;
    std::unique_ptr<FiringUnitsPage> page = std::make_unique<FiringUnitsPage>(log, firing_mux, firing_units, view,
                                                                             unit_list_page_services{ui, dialogs, pages});
    // Built before any scan starts, so that its hook sees the first announcement.
    scan_driver driver{ui, mux_clock, view};
};

TEST_F(FiringUnitsPageTest, AScanShowsHowFarItHasComeAndTheUnitsFoundSoFar)
{
    EXPECT_TRUE(view.idle());
    scan();
    EXPECT_FALSE(view.scan_new_enabled);
    EXPECT_FALSE(view.delete_enabled);
    EXPECT_TRUE(view.scan_stop_enabled);
    EXPECT_TRUE(view.panel_visible);
    EXPECT_TRUE(view.ring_active);
    driver.run({1, 7});
    EXPECT_TRUE(view.idle());
    EXPECT_FALSE(view.ring_active);

    // One opening text and then two for each of the 256 addresses, 513 in all. The exact
    // comparison also fails on a text that is missing, doubled or out of order.
    std::vector<std::string> expected{"progress: Beginning scan..."};
    for (int address = 0; address < 256; ++address) {
        expected.push_back("progress: Scanning UA: " + std::to_string(address + 1) + " - " + std::to_string(address + 1) +
                           " of 256");
        // Address 1 answers during the second probe; from the third on the list holds it.
        expected.push_back(std::string("total: Total found: ") + (address <= 1 ? "0" : address <= 7 ? "1" : "2"));
    }
    EXPECT_THAT(view.texts, ElementsAreArray(expected));

    // A second scan probes only the addresses without a page, and counts them; the total keeps
    // the units already listed.
    view.texts.clear();
    // With both units taken away, every address probed in the second scan is silent, hence the
    // empty set given to the driver below. Their pages stay, which leaves 256 - 2 = 254 addresses
    // to probe.
    sim->remove_firing_unit(1);
    sim->remove_firing_unit(7);
    scan();
    // Must stop the test if it fails, as the range built next would otherwise run past the end of
    // the texts.
    ASSERT_GE(view.texts.size(), 3U);
    EXPECT_THAT(std::vector<std::string>(view.texts.begin(), view.texts.begin() + 3),
                ElementsAre("progress: Beginning scan...", "progress: Scanning UA: 1 - 1 of 254", "total: Total found: 2"));
    driver.run({});
    // Second from the end, because a total follows each progress text. The address and the running
    // count differ here, as the two listed addresses were skipped and not counted.
    EXPECT_EQ(view.texts[view.texts.size() - 2], "progress: Scanning UA: 256 - 254 of 254");
}

TEST_F(FiringUnitsPageTest, EachUnitFoundIsAModelOfItsStatusTypeListedInAddressOrder)
{
    scan_to_end({1, 7});
    // Stops the test before the two elements are read.
    ASSERT_EQ(firing_units.size(), 2U);
    const auto& vantor_unit = firing_units[0];
    const auto& quellix_unit = firing_units[1];
    EXPECT_NE(dynamic_cast<DataModels::vantor*>(vantor_unit.get()), nullptr);
    EXPECT_NE(dynamic_cast<DataModels::quellix*>(quellix_unit.get()), nullptr);
    EXPECT_EQ(vantor_unit->unit_address(), 1);
    EXPECT_EQ(quellix_unit->unit_address(), 7);
    // Known from the scan's status, before any poll.
    EXPECT_EQ(vantor_unit->serial_number(), 1001U);
    EXPECT_EQ(quellix_unit->serial_number(), 7007U);

    EXPECT_THAT(view.item_texts(), ElementsAre("   2: VANTOR", "   8: QUELLIX"));
    for (const auto& item : view.nav_view().items()) {
        EXPECT_EQ(item.icon_font_family, "Segoe MDL2 Assets");
        EXPECT_EQ(item.icon_glyph, U'\uEC05');
        EXPECT_EQ(item.header, item.text);
    }
    // The page has to work on the same object that the list holds, not on a second model for that
    // address.
    EXPECT_EQ(made_page(0)->get_firing_unit(), vantor_unit);
    EXPECT_EQ(view.shown_page(), nullptr) << "finding a unit selects nothing";
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(FiringUnitsPageTest, ASecondScanProbesOnlyAddressesWithoutAPageAndInsertsInAddressOrder)
{
    scan_to_end({1, 7});
    add_sim_unit(2, sim_vantor, 2002);
    // The shown entry is at index 1 and moves to 2 when the new unit goes in before it, so a
    // selection kept by index alone would end up on the wrong page.
    view.select(1);  // the QUELLIX page is shown
    // Drops the first scan's requests, so that the count below covers the second scan alone.
    sim->clear_received();
    scan_to_end({2});

    EXPECT_THAT(view.item_texts(), ElementsAre("   2: VANTOR", "   3: VANTOR", "   8: QUELLIX"));
    EXPECT_EQ(view.shown_page(), made_page(1).get()) << "the insertion moved the selection";
    EXPECT_THAT(firing_units.items(), ::testing::SizeIs(3));
    // Silent addresses get three probes each, the new unit one.
    const std::size_t probes = 3 * (256 - 3) + 1;
    const auto expected = every_address_but({1, 7});
    EXPECT_EQ(addresses_probed_at_simulator(probes), std::set<std::uint16_t>(expected.begin(), expected.end()));
    const auto probed = driver.probed();
    // The driver's list still begins with the 256 addresses of the first scan, so the comparison
    // starts after them.
    EXPECT_EQ(std::vector<std::uint16_t>(probed.begin() + 256, probed.end()), expected);
}

TEST_F(FiringUnitsPageTest, WithEveryAddressListedAScanEndsAtOnce)
{
    // Fills the list by calling the page directly, which takes no probes at all.
    for (std::uint16_t address = 0; address < 256; ++address) {
        page->new_unit_detected(scan_status(address, comms_constants::COMMS_UNIT_TYPE_VANTOR, 20));
    }
    ASSERT_EQ(view.item_count(), 256U);
    scan();
    // The driver is not run: the scan has to be over when the click returns, with the panel never
    // opened, no text written and nothing left on the dispatcher.
    EXPECT_TRUE(view.idle());
    EXPECT_EQ(view.panel_shown_count, 0);
    EXPECT_TRUE(view.texts.empty());
    EXPECT_EQ(ui.pending(), 0U);
}

TEST_F(FiringUnitsPageTest, RepliesThatCannotMakeAUsablePageAddNothing)
{
    // A unit of the other model already at the address (put there without a page).
    auto listed = std::make_shared<DataModels::quellix>(log, 3, firing_mux, ui);
    firing_units.add(listed);
    // Address 3 is held by a unit of the other model. The reply must neither give that unit a page
    // nor put a second model at the same address.
    page->new_unit_detected(scan_status(3, comms_constants::COMMS_UNIT_TYPE_VANTOR, sim_vantor.status_length));
    // An interface unit's type.
    page->new_unit_detected(scan_status(4, comms_constants::COMMS_UNIT_TYPE_BRANNOCK, 34));
    EXPECT_EQ(view.item_count(), 0U);
    EXPECT_THAT(firing_units.items(), ElementsAre(listed));

    // The listed unit of the same model gets a page, and no second model.
    page->new_unit_detected(scan_status(3, comms_constants::COMMS_UNIT_TYPE_QUELLIX, sim_quellix.status_length));
    EXPECT_THAT(view.item_texts(), ElementsAre("   4: QUELLIX"));
    // The page is tied to the model that was already in the list, so other holders of that model
    // and the page see the same unit.
    EXPECT_EQ(made_page(0)->get_firing_unit(), listed);
    EXPECT_THAT(firing_units.items(), ElementsAre(listed));

    // A status too short for its model is still added; its page fills on the first full poll.
    page->new_unit_detected(scan_status(9, comms_constants::COMMS_UNIT_TYPE_VANTOR, 20));
    EXPECT_THAT(view.item_texts(), ElementsAre("   4: QUELLIX", "  10: VANTOR"));
    EXPECT_EQ(firing_units.size(), 2U);
    EXPECT_TRUE(dialogs.shown().empty());
    listed->destroy();
}

TEST_F(FiringUnitsPageTest, StoppingLetsTheProbeInProgressFinishAndThenReturnsToIdle)
{
    scan();
    // Noted inside the callback because these states last only while the probe is open; when run()
    // returns, the page is idle again.
    bool stopping_while_probing = false;
    driver.run({1, 7}, [&](std::uint16_t address) {
        // Address 3 has no unit, so its probe is still waiting for the first time-out when the
        // stop arrives.
        if (address != 3) {
            return;
        }
        view.click(&unit_list_commands::scan_stop);
        stopping_while_probing = view.progress_text == "Stopping..." && !view.ring_active && view.panel_visible;
    });
    EXPECT_TRUE(stopping_while_probing) << "\"Stopping...\" with the ring stopped while the probe runs";
    EXPECT_TRUE(view.idle());
    EXPECT_THAT(driver.probed(), ElementsAre(0, 1, 2, 3));
    // Addresses 0, 2 and 3 are silent and get three requests each, address 1 gets one. All three
    // for address 3 are expected, so a stop does not cut short the attempts under way.
    EXPECT_EQ(addresses_probed_at_simulator(3 * 3 + 1), (std::set<std::uint16_t>{0, 1, 2, 3}));
    // The unit at address 7 is missing because the scan ended before its turn.
    EXPECT_THAT(view.item_texts(), ElementsAre("   2: VANTOR"));

    // Stop outside a scan does nothing.
    view.texts.clear();
    view.click(&unit_list_commands::scan_stop);
    EXPECT_TRUE(view.texts.empty());
}

TEST_F(FiringUnitsPageTest, SelectingShowsTheEntrysPageAndPassesTopPageSwitchesOn)
{
    scan_to_end({1, 7});
    // An empty selection before anything is shown must be harmless; it leaves no entry in the
    // journal checked below.
    page->Nav_view_SelectionChanged(std::nullopt);
    view.select(0);
    EXPECT_EQ(view.header, "   2: VANTOR");
    view.select(1);
    EXPECT_EQ(view.content.contract, made_page(1).get());
    EXPECT_EQ(view.header, "   8: QUELLIX");
    // Only the page being shown is told. The journal also fixes the order of a change: the old
    // page turns inactive before the new one turns active.
    page->becomes_inactive();
    page->becomes_active();
    EXPECT_THAT(pages.journal, ElementsAre("page1.active", "page1.inactive", "page2.active", "page2.inactive", "page2.active"));
    EXPECT_EQ(page->get_display_name(), "");
    EXPECT_EQ(page->get_sort_value(), 0);
    EXPECT_THROW(page->destroy(), std::logic_error);
}

TEST_F(FiringUnitsPageTest, DeletingTheShownEntryClearsItAndDeletingAnotherLeavesItShown)
{
    scan_to_end({1, 7});
    view.click(&unit_list_commands::delete_unit);
    EXPECT_EQ(view.item_count(), 2U) << "nothing is selected";

    view.select(1);
    view.click(&unit_list_commands::delete_unit);
    EXPECT_THAT(view.item_texts(), ElementsAre("   2: VANTOR"));
    EXPECT_EQ(view.content.contract, nullptr);
    EXPECT_FALSE(view.header);
    ASSERT_EQ(firing_units.size(), 1U);
    EXPECT_EQ(firing_units[0]->unit_address(), 1);
    // Deleting the shown page destroys it without an inactive call first, and it is freed
    // afterwards, so neither the view nor the page list holds on to it.
    EXPECT_THAT(pages.journal, ElementsAre("page2.active", "page2.destroy", "page2.freed"));

    // The selection on another entry while the shown page stays: deleting it leaves the content.
    add_sim_unit(2, sim_vantor, 2002);
    // The deleted unit is still on the simulator and answers again, so 7 has to be named next to
    // the new address 2.
    scan_to_end({2, 7});
    ASSERT_THAT(view.item_texts(), ElementsAre("   2: VANTOR", "   3: VANTOR", "   8: QUELLIX"));
    view.select(0);
    // Sets the index directly instead of using select(), so the selection moves to entry 1 while
    // the page of entry 0 stays on show.
    view.selected = 1;
    view.click(&unit_list_commands::delete_unit);
    EXPECT_THAT(view.item_texts(), ElementsAre("   2: VANTOR", "   8: QUELLIX"));
    EXPECT_EQ(view.content.contract, made_page(0).get());
    EXPECT_EQ(view.header, "   2: VANTOR");
    EXPECT_EQ(firing_units.size(), 2U);
}

TEST_F(FiringUnitsPageTest, AUnitReflashingItsFirmwareIsNotDeleted)
{
    scan_to_end({1, 7});
    view.select(0);
    // Only the page's own flag is set; the delete command has to ask the page before it removes
    // anything.
    made_page(0)->reflashing = true;
    view.click(&unit_list_commands::delete_unit);
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(dialogs.shown()[0].title, "Delete unit");
    EXPECT_EQ(dialogs.shown()[0].content, "This unit is reflashing its firmware. Wait for the update to finish.");
    EXPECT_EQ(dialogs.shown()[0].close_button_text, "Dismiss");
    EXPECT_EQ(view.item_count(), 2U);
    EXPECT_EQ(firing_units.size(), 2U);

    // The same selection and the same click now succeed, so the refusal depends on the flag at
    // that moment and leaves nothing behind.
    made_page(0)->reflashing = false;
    view.click(&unit_list_commands::delete_unit);
    EXPECT_THAT(view.item_texts(), ElementsAre("   8: QUELLIX"));
}

TEST_F(FiringUnitsPageTest, UnitsThatFallSilentStayListedOrAreSkipped)
{
    sim->remove_firing_unit(7);  // silent before its address comes up
    // Address 7 now times out like an empty one, so it is left out of the answering set.
    scan_to_end({1});
    EXPECT_THAT(view.item_texts(), ElementsAre("   2: VANTOR"));

    sim->remove_firing_unit(1);  // silent once listed
    view.select(0);
    // A listed unit keeps its page when it no longer replies, and the page can still be opened.
    EXPECT_EQ(view.content.contract, made_page(0).get());
    EXPECT_EQ(firing_units.size(), 1U);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(FiringUnitsPageTest, WithTheControlUnitsSimulatorGoneAScanFindsNothingAndEnds)
{
    // Has to be taken from the simulator before the next line destroys it.
    gone_port.emplace(sim->hold_port_number());
    sim.reset();
    scan_to_end({});
    EXPECT_TRUE(view.idle());
    EXPECT_EQ(view.item_count(), 0U);
    EXPECT_TRUE(firing_units.empty());
    // The scan does not give up early when nothing replies: it goes through all 256 addresses and
    // lets each one time out, without a dialog.
    EXPECT_EQ(driver.probed().size(), 256U);
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
}  // namespace Skorvan
