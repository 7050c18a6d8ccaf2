// The widgets of both unit list pages, offscreen, with their real logic: the controls exist under
// their names, clicks reach the logic and the logic's changes reach the widgets.
#include "unit_pages/qt/unit_list_pages.h"

#include "devices/comms_constants.h"
#include "devices/firing_unit.h"
#include "devices/interface_unit.h"
#include "devices/unit_protocol_mux.h"
#include "clocks/fsk_timecode_mux.h"
#include "clocks/smpte_timecode_mux.h"
#include "model/debug_log.h"
#include "platform_qt/named_child.h"
#include "platform_qt/qt_test_application.h"
#include "support/pumped_ui_dispatcher.h"
#include "support/manual_wait_clock.h"
#include "support/scripted_content_dialog_service.h"
#include "support/scripted_file_picker_service.h"
#include "support/scripted_logic_dialog_service.h"
#include "unit_pages/firing_units_page.h"
#include "unit_pages/qt/qt_plain_device_page_factory.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QStackedWidget>
#include <QToolButton>

#include <memory>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;

// Builds one of the two list pages on scripted services and empty unit collections, then works it
// as a user would and reads the widgets back. A click runs the page's logic, which changes the
// widgets or starts work that reports through ui. That work moves on when a test pumps ui or
// advances clock, so the states in between can be checked one by one. A test has to call one of
// the build functions before it looks up a control, since the lookups start from the page's
// widget.
class UnitListViewsTest : public ::testing::Test {
protected:
    ~UnitListViewsTest() override
    {
        // The page was built without a parent, so the fixture has to delete its widget. It goes
        // first, while the units, the mux and the services its logic works with still exist. The
        // units and the mux follow, and the queued work of both event queues is run last, before
        // the members go.
        delete page.widget;
        for (const auto& unit : firing_units) {
            unit->destroy();
        }
        firing_mux.stop();
        ui.run_until_idle();
        testing::process_posted_events();
    }

    void build_interface_units_page()
    {
        page = make_interface_units_page(nullptr, services, std::make_unique<qt_plain_device_page_factory>(), log, firing_mux,
                                         fsk_clock, smpte_clock, interface_units);
    }
    void build_firing_units_page()
    {
        page = make_firing_units_page(nullptr, services, std::make_unique<qt_plain_device_page_factory>(), log, firing_mux,
                                      firing_units);
    }

    template <class Widget>
    Widget& control(const char* name) const
    {
        return testing::named_child<Widget>(*page.widget, name);
    }
    QToolButton& button(const char* name) const { return control<QToolButton>(name); }
    QListWidget& list() const { return control<QListWidget>("nav_view"); }

    // Qt needs its application object before any widget is made, so this comes first among the
    // members.
    QApplication& qt = testing::qt_test_application();
    debug_log log;
    testing::manual_wait_clock clock;
    testing::pumped_ui_dispatcher ui{clock};
    testing::scripted_content_dialog_service dialogs;
    testing::scripted_file_picker_service pickers;
    testing::scripted_logic_dialog_service logic_dialogs;
    // Refers to the four members above, which therefore have to be declared before it and are
    // destroyed after it.
    page_services services{ui, dialogs, pickers, logic_dialogs};
    // No control unit is registered: every probe goes nowhere and times out on `clock`.
    unit_protocol_mux firing_mux{log, clock};
    timecode_clock_options clock_options{.start_poller = false};
    fsk_timecode_mux fsk_clock{log, clock_options};
    smpte_timecode_mux smpte_clock{log, clock_options};
    observable_collection<DataModels::interface_unit> interface_units;
    observable_collection<DataModels::firing_unit> firing_units;
    navigation_page page;
};

// The click runs the logic before it returns, so the disabled buttons can be checked at once. Both
// are enabled beforehand, even with an empty list.
TEST_F(UnitListViewsTest, TheInterfaceUnitsPageHasItsControlsAndAScanClickReachesTheLogic)
{
    build_interface_units_page();
    ASSERT_NE(page.contract, nullptr);
    for (const char* name : {"iu_scan_new", "iu_delete"}) {
        EXPECT_FALSE(button(name).icon().isNull()) << name;
        EXPECT_EQ(button(name).iconSize(), QSize(30, 30)) << name;
        EXPECT_TRUE(button(name).isEnabled()) << name;
    }
    EXPECT_EQ(list().count(), 0);

    button("iu_scan_new").click();
    EXPECT_FALSE(button("iu_scan_new").isEnabled());
    EXPECT_FALSE(button("iu_delete").isEnabled());
    // Port discovery reports back to the UI thread (and lets go of the log) before the test ends.
    EXPECT_TRUE(ui.wait_for_pending());
}

// Follows one scan through four states: idle, scanning, stopping and ended. A stop is a request
// and not an immediate end, so Stop stays enabled and the panel stays up until the probe in
// progress has run out.
TEST_F(UnitListViewsTest, TheFiringUnitsPageEnablesStopOnlyWhileItScans)
{
    build_firing_units_page();
    for (const char* name : {"fu_scan_new", "fu_scan_stop", "fu_delete"}) {
        EXPECT_FALSE(button(name).icon().isNull()) << name;
        EXPECT_EQ(button(name).iconSize(), QSize(30, 30)) << name;
    }
    auto& panel = control<QWidget>("unit_scan_progress_panel");
    auto& ring = control<QProgressBar>("unit_scan_progress_ring");
    auto& progress = control<QLabel>("unit_scan_progress_textblock");
    // Looked up here for its presence alone; its text is checked once the scan runs.
    control<QLabel>("unit_scan_total_textblock");
    EXPECT_FALSE(button("fu_scan_stop").isEnabled());
    EXPECT_TRUE(panel.isHidden());

    button("fu_scan_new").click();
    EXPECT_TRUE(button("fu_scan_stop").isEnabled());
    EXPECT_FALSE(button("fu_scan_new").isEnabled());
    EXPECT_FALSE(button("fu_delete").isEnabled());
    EXPECT_FALSE(panel.isHidden());
    // A QProgressBar whose minimum and maximum are both 0 shows a moving busy bar, so the maximum
    // tells whether the ring is turning.
    EXPECT_EQ(ring.maximum(), 0) << "busy while scanning";
    // Addresses are shown counted from one: the probe is at address 0 and the text says 1, with
    // 256 as the last.
    EXPECT_EQ(progress.text().toStdString(), "Scanning UA: 1 - 1 of 256");
    EXPECT_EQ(control<QLabel>("unit_scan_total_textblock").text().toStdString(), "Total found: 0");

    button("fu_scan_stop").click();
    EXPECT_EQ(progress.text().toStdString(), "Stopping...");
    EXPECT_NE(ring.maximum(), 0) << "the ring stops";
    EXPECT_TRUE(button("fu_scan_stop").isEnabled()) << "the probe in progress still runs";

    // The probe of address 0 times out three times; then the scan ends.
    for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
        // The clock may be advanced only once the probe is waiting on it, since time that passes
        // before a wait begins does not count towards it. The number is a running total, so
        // attempt 2 waits for the second timed wait. Three steps of 250 ms use up the three tries.
        ASSERT_TRUE(clock.wait_for_timed_waits(attempt, 5s));
        clock.advance(250ms);
    }
    EXPECT_TRUE(ui.run_until([&] { return panel.isHidden(); }));
    EXPECT_FALSE(button("fu_scan_stop").isEnabled());
    EXPECT_TRUE(button("fu_scan_new").isEnabled());
    EXPECT_TRUE(button("fu_delete").isEnabled());
}

// Feeds detections straight into the logic, so no scan and no simulated unit is needed. The higher
// address is found first, which shows that the list is ordered by address and not by the order of
// discovery.
TEST_F(UnitListViewsTest, AFoundUnitIsInsertedAtItsIndexAndItsPageShowsWhenChosen)
{
    build_firing_units_page();
    // The cast to a reference throws if the page's logic is of another type, so the test cannot go
    // on with the wrong one.
    auto& logic = dynamic_cast<FiringUnitsPage&>(*page.contract);
    const auto found = [&](std::uint16_t address) {
        comms_constants::comms_status status;
        status.unit_address = address;
        status.type = comms_constants::COMMS_UNIT_TYPE_VANTOR;
        status.raw_status.assign(20, 0);
        logic.new_unit_detected(status);
    };
    found(7);
    found(2);
    ASSERT_EQ(list().count(), 2);
    // Address 2 is shown as 3 and address 7 as 8, padded with spaces to a width of four so that
    // the colons line up.
    EXPECT_EQ(list().item(0)->text().toStdString(), "   3: VANTOR");
    EXPECT_EQ(list().item(1)->text().toStdString(), "   8: VANTOR");
    EXPECT_FALSE(list().item(0)->icon().isNull());
    EXPECT_TRUE(list().selectedItems().isEmpty());

    // Row 1 is the unit at address 7. Nothing was selected until now, so the header and content
    // below come from this choice and not from the insertion.
    list().setCurrentRow(1);
    auto& content = control<QStackedWidget>("nav_view_content");
    // The plain page factory supplies a label in place of a device page. The cast gives null for
    // any other widget, which the check catches before the label is read.
    auto* shown = qobject_cast<QLabel*>(content.currentWidget());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text().toStdString(), "The page \"8: VANTOR\" is not available yet.");
    EXPECT_EQ(control<QLabel>("nav_view_header").text().toStdString(), "   8: VANTOR");

    // Deletes the chosen unit, not the first in the list. It has to leave both the widget list and
    // the shared collection, and the header is hidden because the page it named is gone.
    button("fu_delete").click();
    ASSERT_EQ(list().count(), 1);
    EXPECT_EQ(list().item(0)->text().toStdString(), "   3: VANTOR");
    EXPECT_EQ(firing_units.size(), 1U);
    EXPECT_TRUE(control<QLabel>("nav_view_header").isHidden());
}

}  // namespace
}  // namespace Skorvan
