// The widgets of the four device pages, offscreen, made by the application's device page factory
// with their real logic on simulated units: the controls exist under their names, clicks reach the
// logic, and what the logic shows (texts, lamp, glyphs and their colours, service mode) reaches the
// widgets. A widget that goes before its page leaves a page that touches it no more.
#include "unit_pages/qt/qt_device_page_factory.h"

#include "devices/quellix.h"
#include "devices/unit_protocol_mux.h"
#include "devices/vantor.h"
#include "model/debug_log.h"
#include "platform/random_source.h"
#include "platform_qt/qt_test_application.h"
#include "unit_pages/calibration_activation.h"
#include "support/brannock_rig.h"
#include "support/manual_wait_clock.h"
#include "support/pumped_ui_dispatcher.h"
#include "support/scripted_content_dialog_service.h"
#include "support/scripted_file_picker_service.h"
#include "support/scripted_logic_dialog_service.h"
#include "support/terrowin_rig.h"
#include "support/unit_simulator/simulated_firing_unit_model.h"
#include "unit_pages/qt/unit_page_view.h"
#include "unit_pages/unit_page.h"
#include "unit_pages/unit_page_controls.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
namespace controls = unit_page_controls;

// The display-name tests at the end expect this address as "   5": it counts from zero and is
// shown one higher, padded to four characters.
constexpr std::uint16_t firing_unit_address = 4;

// The deleter does nothing, so the returned pointer shares no ownership: the unit still belongs to
// its kind, which must outlive every page made from it. The fixture ensures this by declaring the
// kind before the page's contract.
template <class Model>
std::shared_ptr<Model> borrowed(Model& unit)
{
    return std::shared_ptr<Model>(&unit, [](Model*) {});
}

// Both interface units report in byte 20 whether arming is permitted.
template <class SimulatedUnit>
void permit_arming(SimulatedUnit& unit, bool permitted)
{
    // The status is read, changed in one field and written back, so whatever else the simulator
    // reports stays as it was.
    auto status = unit.status();
    status.arm_lock = permitted ? 1 : 0;
    unit.set_status(status);
}

// Each unit kind on its simulator, with the page's UI thread and the names of its own controls.
struct control_unit_kind {
    // The link comes up here because the fixture makes the page in its own constructor, with the
    // kind already complete.
    control_unit_kind() { rig.link_up(); }
    made_interface_unit_page make(device_page_factory& pages) { return pages.make_interface_unit_page(borrowed(*rig.unit)); }
    testing::pumped_ui_dispatcher& ui() { return rig.ui; }
    void set_arm_lock_permitted(bool permitted) { permit_arming(rig.sim_unit(), permitted); }

    static constexpr const char* object_name = "brannock_page";
    static std::vector<std::string_view> own_controls()
    {
        return {controls::radio_state_text_block, controls::join_op_text_block, controls::extension_state_text_block,
                controls::join_new_unit,          controls::set_security_key,   controls::save_security_key,
                controls::password_set,           controls::arm_unlock_set,     controls::calibrate_boost_volts_adjustment,
                controls::calibrate_boost_ext_volts_adjustment, controls::calibrate_boost_volts};
    }

    // Declaration order matters: the mux is built on the log and the rig on the mux, and they are
    // destroyed in reverse.
    debug_log log;
    unit_protocol_mux firing_mux{log};
    testing::brannock_rig rig{firing_mux};
};

struct timecode_unit_kind {
    timecode_unit_kind() { rig.link_up(); }
    made_interface_unit_page make(device_page_factory& pages) { return pages.make_interface_unit_page(borrowed(*rig.unit)); }
    // This kind hands out its own dispatcher, where the others hand out their rig's. Tests must go
    // through ui() to move the page's time on.
    testing::pumped_ui_dispatcher& ui() { return ui_thread; }
    void set_arm_lock_permitted(bool permitted) { permit_arming(rig.sim_unit(), permitted); }

    static constexpr const char* object_name = "terrowin_page";
    static std::vector<std::string_view> own_controls()
    {
        return {controls::smpte_carrier_present_text_block,
                controls::smpte_timecode_quality_text_block,
                controls::smpte_time_text_block,
                controls::smpte_frame_rate_text_block,
                controls::smpte_drop_frame_text_block,
                controls::fsk_carrier_present_text_block,
                controls::fsk_timecode_quality_text_block,
                controls::fsk_time_text_block,
                controls::fsk_timecode_firing_file_id_text_block,
                controls::smpte_received_good,
                controls::fsk_time_rate,
                controls::password_set,
                controls::arm_unlock_set};
    }

    testing::terrowin_rig rig;
    // Declared before ui_thread, which is constructed with it.
    testing::manual_wait_clock ui_clock;
    testing::pumped_ui_dispatcher ui_thread{ui_clock};
};

// A firing unit is reached through a control unit: the simulated unit joins the brannock rig at
// firing_unit_address, and the model under test talks to that address over the same firing_mux.
// The page therefore gets a real model with a simulated far end.
template <class Model>
struct firing_unit_kind {
    firing_unit_kind()
    {
        rig.link_up();
        // The rig takes over the simulated unit by unique_ptr, so sim only borrows it. The cast
        // gives back the concrete type whose status the tests set, and throws if the rig returned
        // another.
        sim = &dynamic_cast<testing::simulated_firing_unit_model&>(rig.sim.add_firing_unit(
            std::make_unique<testing::simulated_firing_unit_model>(firing_unit_address, sim_kind(), 0x00A1B2C3, 7)));
        // The address and the mux must match those of the simulated unit and the rig, or the first
        // status update below gets no answer.
        unit = std::make_unique<Model>(log, firing_unit_address, firing_mux, rig.ui, rig.ui_clock);
        // The address scan passes the unit's first status before the page is made.
        EXPECT_TRUE(rig.run(unit->status_update()));
    }
    // This body runs while every member still exists, so the model is destroyed with its mux,
    // dispatcher and clock alive. As the last member, unit is also the first to be freed.
    ~firing_unit_kind() { unit->destroy(); }

    made_firing_unit_page make(device_page_factory& pages) { return pages.make_firing_unit_page(borrowed(*unit)); }
    testing::pumped_ui_dispatcher& ui() { return rig.ui; }
    void set_arm_lock_permitted(bool permitted)
    {
        auto status = sim->status();
        // The sense is the reverse of the interface units' byte: here 0 permits arming and 1
        // refuses it. permit_arming() must not be used for these units.
        status.arm_lock = permitted ? 0 : 1;
        sim->set_status(status);
    }

    static const testing::sim_firing_unit_kind& sim_kind()
    {
        // Any model other than quellix falls through to the vantor simulator, and object_name does
        // the same. A third model needs its own case in both.
        return std::is_same_v<Model, DataModels::quellix> ? testing::sim_quellix : testing::sim_vantor;
    }
    static constexpr const char* object_name = std::is_same_v<Model, DataModels::quellix> ? "quellix_page" : "vantor_page";
    static std::vector<std::string_view> own_controls()
    {
        // Of the offsets, only indexes 0 and 15 are looked up; those between them are not checked
        // here.
        return {controls::radio_signal_quality_text_block, controls::pivot,          controls::log_pivot_item,
                controls::load_resistor_adjustment,        controls::cue_zoffsets[0], controls::cue_zoffsets[15],
                controls::high_ohms_limit,                 controls::arm_volts_textblock};
    }

    debug_log log;
    // The mux has a clock of its own, while the model is given rig.ui_clock.
    testing::manual_wait_clock mux_clock;
    unit_protocol_mux firing_mux{log, mux_clock};
    testing::brannock_rig rig{firing_mux};
    testing::simulated_firing_unit_model* sim = nullptr;
    std::unique_ptr<Model> unit;
};

using vantor_kind = firing_unit_kind<DataModels::vantor>;
using quellix_kind = firing_unit_kind<DataModels::quellix>;

// Makes one page per test on the given kind and holds its two halves apart: the contract, which is
// the page's logic, and the widget. Tests act on one side, often through the simulator or a click,
// and check the other.
template <class Kind>
class UnitPageViews : public ::testing::Test {
protected:
    UnitPageViews()
    {
        auto made = kind.make(factory);
        contract = made.contract;
        widget = made.widget;
    }
    ~UnitPageViews() override
    {
        // The widget goes first, then the contract, and only then are both queues drained, so work
        // left behind by either runs while the kind and its dispatcher still exist. A test that
        // deleted the widget itself has set it to null, which makes this delete harmless.
        delete widget;
        contract.reset();
        kind.ui().run_until_idle();
        testing::process_posted_events();
    }

    // Needs a living widget, so it must not be called once a test has deleted it.
    unit_page_view& view() const { return dynamic_cast<unit_page_view&>(*widget); }
    template <class Widget>
    Widget& control(std::string_view name) const
    {
        // A missing name and a widget of the wrong type both give null here and end in the same
        // exception. It throws because a fatal gtest assertion cannot be used in a function that
        // returns a value.
        auto* found = qobject_cast<Widget*>(view().control(name));
        if (found == nullptr) {
            throw std::runtime_error("no control " + std::string(name));
        }
        return *found;
    }

    // Shows the page and lets one poll tick come and its answer be shown.
    void poll()
    {
        // The page is activated on the first call only; later calls rely on the poll timer that is
        // already running.
        if (!shown) {
            contract->becomes_active();
            shown = true;
        }
        auto& serial = control<QLabel>(controls::serial_number_text_block);
        // Emptied so that text in it can only come from a new answer. Otherwise a second poll()
        // would see the old serial number and return before the new status was shown.
        serial.clear();
        kind.ui().advance(unit_page::status_poll_interval);
        EXPECT_TRUE(kind.ui().run_until([&] { return !serial.text().isEmpty(); })) << "the poll was not answered";
    }

    // First of the members, because Qt needs its application object before any widget is made.
    QApplication& qt = testing::qt_test_application();
    // Declared ahead of the factory, which takes kind.ui(), and ahead of the contract, so it
    // outlives the page.
    Kind kind;
    testing::scripted_content_dialog_service dialogs;
    testing::scripted_file_picker_service pickers;
    testing::scripted_logic_dialog_service logic_dialogs;
    DataModels::calibration_activation calib_activation;
    debug_log log;
    qt_device_page_factory factory{log, calib_activation,
                                   page_services{kind.ui(), dialogs, pickers, logic_dialogs}, random_source::system()};
    std::shared_ptr<ui_interface> contract;
    // Owned by the fixture through a plain pointer: a test that deletes it must also set it to
    // null.
    QWidget* widget = nullptr;
    bool shown = false;
};

using page_kinds = ::testing::Types<control_unit_kind, timecode_unit_kind, vantor_kind, quellix_kind>;
// Each TYPED_TEST runs once per kind, so the five below make twenty runs.
TYPED_TEST_SUITE(UnitPageViews, page_kinds);

TYPED_TEST(UnitPageViews, TheWidgetsHaveTheNamesTheLogicUses)
{
    EXPECT_EQ(this->widget->objectName(), TypeParam::object_name);
    std::vector<std::string_view> names{
        controls::comms_activity_lamp,  controls::comms_quality_text_block, controls::serial_number_text_block,
        controls::firmware_version_text_block, controls::arm_lock_state_text_block, controls::power_supply_text_block,
        controls::firmware_upgrade_state_text_block, controls::reprogram_button, controls::stop_reprogram,
        controls::log_web_view, controls::log_status_text_block, controls::retrieve_log, controls::stop_retrieve_log,
        controls::save_log, controls::load_log, controls::clear_log, controls::calibration_area, controls::calib_get,
        controls::calib_set, controls::calibrate_serial_number};
    const auto own = TypeParam::own_controls();
    names.insert(names.end(), own.begin(), own.end());
    // EXPECT rather than ASSERT, so one run reports every missing name.
    for (const auto name : names) {
        EXPECT_NE(this->view().control(name), nullptr) << name;
    }
}

TYPED_TEST(UnitPageViews, TheLampLinkTextAndArmLockReachTheWidgets)
{
    auto& lamp = this->template control<QLabel>(controls::comms_activity_lamp);
    // No poll has run yet, so these are the page's initial texts and lamp.
    EXPECT_EQ(this->template control<QLabel>(controls::comms_quality_text_block).text(), "Please wait..");
    EXPECT_EQ(lamp.property("lamp_image").toString(), "Assets/grey_200_200.png");
    EXPECT_FALSE(lamp.pixmap().isNull()) << "the lamp images are compiled in";

    auto& arm_lock = this->template control<QLabel>(controls::arm_lock_state_text_block);
    this->kind.set_arm_lock_permitted(true);
    this->poll();
    EXPECT_EQ(lamp.property("lamp_image").toString(), "Assets/green_200_200.png");
    EXPECT_FALSE(this->template control<QLabel>(controls::firmware_version_text_block).text().isEmpty());
    EXPECT_EQ(arm_lock.property("glyphs").toString(), QString(QChar(0xE785)));
    // The kinds encode the arm lock in opposite ways, yet a permitted unit must look the same on
    // all four pages: red when arming is permitted, black when it is not.
    EXPECT_EQ(arm_lock.property("glyph_colour").toUInt(), unit_page_look::red);
    EXPECT_FALSE(arm_lock.pixmap().isNull());

    this->kind.set_arm_lock_permitted(false);
    this->poll();
    EXPECT_EQ(arm_lock.property("glyphs").toString(), QString(QChar(0xE72E)));
    EXPECT_EQ(arm_lock.property("glyph_colour").toUInt(), unit_page_look::black);
}

TYPED_TEST(UnitPageViews, AClickReachesTheLogic)
{
    auto& reprogram = this->template control<QPushButton>(controls::reprogram_button);
    EXPECT_EQ(reprogram.property("glyphs").toString(), QString(QChar(0xE99A)) + QChar(0xE898));
    EXPECT_FALSE(reprogram.icon().isNull());
    EXPECT_FALSE(this->template control<QPushButton>(controls::stop_reprogram).isEnabled());

    // An empty answer stands for a cancelled picker. It is scripted before the click because the
    // click leads to the request.
    this->pickers.script_open(std::nullopt);
    reprogram.click();
    this->kind.ui().run_until_idle();
    ASSERT_EQ(this->pickers.open_requests().size(), 1U);
    EXPECT_TRUE(reprogram.isEnabled()) << "a cancelled picker changes no button";
}

TYPED_TEST(UnitPageViews, ServiceModeOpensTheCalibrationArea)
{
    auto& area = *this->view().control(controls::calibration_area);
    // isHidden() tells whether the area itself was hidden. isVisible() would be false in either
    // state, since the page's window is not shown in this test.
    EXPECT_TRUE(area.isHidden());
    // The dispatcher is not run in between, so the change must reach the widget within the call,
    // in both directions.
    this->calib_activation.set_activated(true);
    EXPECT_FALSE(area.isHidden());
    this->calib_activation.set_activated(false);
    EXPECT_TRUE(area.isHidden());
}

TYPED_TEST(UnitPageViews, AWidgetGoneFirstLeavesAPageThatTouchesItNoMore)
{
    this->poll();
    // The unit's own timers run on the same UI thread; the page's poll timer is one more.
    const std::size_t timers_while_shown = this->kind.ui().running_timers();
    delete this->widget;
    this->widget = nullptr;
    // With N timers while the page polls, N - 1 must remain: only the page's own has stopped.
    EXPECT_EQ(this->kind.ui().running_timers(), timers_while_shown - 1) << "the poll stops with the widget";
    this->kind.ui().advance(unit_page::status_poll_interval);
    this->kind.ui().run_until_idle();
    // The contract is still held, so activating it and switching service mode are still possible.
    // Neither may touch the deleted widget or start the poll again, hence the same N - 1 at the
    // end.
    this->contract->becomes_active();
    this->calib_activation.set_activated(true);
    this->kind.ui().advance(unit_page::status_poll_interval);
    this->kind.ui().run_until_idle();
    EXPECT_EQ(this->kind.ui().running_timers(), timers_while_shown - 1);
}

using ControlUnitPageView = UnitPageViews<control_unit_kind>;

TEST_F(ControlUnitPageView, RevealBoxesAndAClosingFlyoutReachTheLogic)
{
    auto& existing = control<QLineEdit>(controls::existing_password);
    EXPECT_EQ(existing.echoMode(), QLineEdit::Password);
    control<QCheckBox>(controls::existing_password_reveal_checkbox).click();
    EXPECT_EQ(existing.echoMode(), QLineEdit::Normal);

    auto& flyout = *view().control(controls::password_set_flyout);
    EXPECT_TRUE(flyout.windowFlags().testFlag(Qt::Popup));
    // Shown first, so that the hide() below is a real closing, which is what clears the fields.
    flyout.show();
    existing.setText("hunter2");
    control<QLineEdit>(controls::new_password).setText("hunter3");
    flyout.hide();
    EXPECT_TRUE(existing.text().isEmpty()) << "closing the flyout clears its fields";
    EXPECT_TRUE(control<QLineEdit>(controls::new_password).text().isEmpty());
}

TEST_F(ControlUnitPageView, AMismatchIsToldInsideTheOpenFlyoutWhichKeepsWhatWasTyped)
{
    auto& flyout = *view().control(controls::password_set_flyout);
    flyout.show();
    control<QLineEdit>(controls::existing_password).setText("0000");
    control<QLineEdit>(controls::new_password).setText("Abcd1234");
    // Differs from the new password in its last character only, 5 against 4.
    control<QLineEdit>(controls::retype_new_password).setText("Abcd1235");
    control<QPushButton>(controls::password_set_confirm).click();

    EXPECT_TRUE(flyout.isVisible());
    auto& reason = control<QLabel>(controls::password_set_result);
    EXPECT_TRUE(reason.isVisible());
    EXPECT_EQ(reason.text(), QStringLiteral("Mismatch on new password"));
    EXPECT_EQ(control<QLineEdit>(controls::new_password).text(), QStringLiteral("Abcd1234"));
    EXPECT_GE(flyout.width(), reason.sizeHint().width()) << "the flyout grows to hold the whole reason";
    flyout.hide();
    // The reason goes with the closing, so the next opening does not start with an old message.
    EXPECT_TRUE(reason.text().isEmpty());
}

TEST_F(ControlUnitPageView, PasswordButtonsFollowTheFirmware)
{
    auto& password = control<QPushButton>(controls::password_set);
    // 9 and 10 are the two sides of the limit: the button is hidden at 9 and offered from 10. Each
    // change needs a poll() before the page shows it.
    kind.rig.poll_with_firmware(9);
    poll();
    EXPECT_TRUE(password.isHidden());
    kind.rig.poll_with_firmware(10);
    poll();
    EXPECT_FALSE(password.isHidden());
}

using VantorPageView = UnitPageViews<vantor_kind>;
using QuellixPageView = UnitPageViews<quellix_kind>;

TEST_F(VantorPageView, TheLogTabComesWithServiceMode)
{
    EXPECT_EQ(contract->get_display_name(), "   5: VANTOR");
    auto& pivot = control<QTabWidget>(controls::pivot);
    // The tab's page is found by name even while it is not in the tab widget, where indexOf()
    // gives -1. The same pointer serves throughout, as taking a tab out does not delete its page.
    QWidget* log_tab = view().control(controls::log_pivot_item);
    EXPECT_EQ(pivot.indexOf(log_tab), -1);
    calib_activation.set_activated(true);
    EXPECT_EQ(pivot.indexOf(log_tab), 1);
    EXPECT_EQ(pivot.tabText(1), "Log");
    calib_activation.set_activated(false);
    EXPECT_EQ(pivot.indexOf(log_tab), -1);
}

TEST_F(QuellixPageView, TheLogTabIsAlwaysThere)
{
    EXPECT_EQ(contract->get_display_name(), "   5: QUELLIX");
    // Service mode has not been switched on here, yet the log is already the second tab, the index
    // it takes on the VANTOR page only in service mode.
    EXPECT_EQ(control<QTabWidget>(controls::pivot).indexOf(view().control(controls::log_pivot_item)), 1);
}

}  // namespace
}  // namespace Skorvan
