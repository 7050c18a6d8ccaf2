// The real firing page and its widgets over the firing bench, driven by clicks as the crew would:
// open a show, test the cues, arm, fire by hand with Enter, disarm. The units must hear the
// firing core's order: nothing that fires before arming completes, the manual entry before the
// DISARMs, and no ARM after them.

#include "clocks/fsk_timecode_mux.h"
#include "firing/qt/firing_page_view.h"
#include "clocks/smpte_timecode_mux.h"
#include "model/fire_file_utils.h"
#include "platform/qt/qt_content_dialog_service.h"
#include "platform_qt/qt_test_application.h"
#include "platform_qt/widget_input.h"
#include "support/firing_rig.h"
#include "support/manual_executor.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;
using testing::firing_frame;
using testing::firing_rig;
namespace sim_fu_packet = testing::sim_fu_packet;

// Builds a show with a single cue at 20 s. Address and cue number are zero-based in the file, so
// address 0 with cue 0 is what the operator types as 1.1. The collection has to be set before a
// cue can be added through cues().
std::shared_ptr<DataModels::fire_file> show_on_unit_one()
{
    auto file = std::make_shared<DataModels::fire_file>();
    file->firing_pulse = 0.05;
    file->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
    auto content = std::make_shared<DataModels::fire_file_cue_content>();
    content->set_firing_address(0);
    content->set_cue(0);
    content->cue_time = 20.0;
    file->cues()->add(std::make_shared<DataModels::fire_file_cue>(content));
    return file;
}

TEST(firing_page_on_rig_by_clicks, open_test_arm_fire_by_enter_and_disarm_in_the_firing_core_order)
{
    testing::qt_test_application();
    firing_rig rig;
    testing::manual_wait_clock tick_clock;
    testing::manual_executor background;
    testing::temporary_folder folder;
    observable_collection<DataModels::interface_unit> interface_units;
    // The rig keeps ownership of the control unit. The empty deleter lets the collection hold a
    // shared_ptr to it without destroying it a second time when the last copy goes.
    interface_units.add(std::shared_ptr<DataModels::interface_unit>(rig.ciu.unit.get(), [](DataModels::interface_unit*) {}));
    fsk_timecode_mux fsk{rig.log};
    smpte_timecode_mux smpte{rig.log};
    auto ciu_status = rig.ciu.sim_unit().status();
    ciu_status.arm_lock = 1;
    rig.ciu.sim_unit().set_status(ciu_status);
    // The lambda captures by reference, so everything it hands out is declared above the view and
    // outlives it. The empty script prompt leaves that question to the view's own dialog.
    auto view = std::make_unique<firing_page_view>([&](content_dialog_service& page_dialogs) {
        return firing_page_services{rig.log,   rig.mux,  rig.firing_units, interface_units, fsk,         smpte,
                                    rig.ui(),  page_dialogs, tick_clock,   rig.monotonic,   rig.wall,    &rig.audio,
                                    nullptr,   {},       &rig.pickers,     &background};
    });
    view->show();
    auto& page = view->page();
    rig.add_vantor(0, 0);
    const auto button = [&](const char* name) { return view->findChild<QPushButton*>(QString::fromLatin1(name)); };
    // Answers every question of the page with its close button ("Ignore").
    const auto ignore_questions = [&] {
        // The open dialog is looked up again on each pass because answering one question can bring
        // up the next. A failing ASSERT leaves just this lambda, not the test.
        while (QDialog* open = view->page_dialogs().open_dialog()) {
            auto* ignore = open->findChild<QPushButton*>(QStringLiteral("close_button"));
            ASSERT_NE(ignore, nullptr);
            ignore->click();
            rig.ui().run_until_idle();
        }
    };

    // 1. Open a show.
    const auto path = folder.path() / "show.skf";
    ASSERT_EQ(DataModels::fire_file_utils::save_fire_file(*show_on_unit_one(), path), 0);
    rig.pickers.script_open(path);
    testing::left_click(*button("open_firing_file"));
    ASSERT_EQ(rig.pickers.open_requests().size(), 1U);
    // Background work waits in a manual executor, so the condition itself has to run it. It also
    // stops on a dialog, so that a failed load ends the wait and is reported by the assertion
    // below.
    ASSERT_TRUE(rig.ui().run_until([&] {
        background.run_all();
        return page.firing_file() != nullptr || view->page_dialogs().open_dialog() != nullptr;
    }));
    ASSERT_NE(page.firing_file(), nullptr) << "a dialog opened instead";

    // 2. Test the cues.
    testing::left_click(*button("do_cue_test"));
    // The page walks its units in the background and waits out each unit's test on the UI clock.
    for (int second = 0; second < 120 && !button("do_cue_test")->isEnabled(); ++second) {
        background.run_all();
        rig.ui().run_until([&] { return button("do_cue_test")->isEnabled(); }, 20ms);
        rig.ui().advance(1s);
    }
    ASSERT_TRUE(button("do_cue_test")->isEnabled());
    ASSERT_TRUE(rig.barrier());
    // Taken after the barrier, so that the frames of the cue test lie below this index and the
    // scans that start here leave them out.
    const auto before_arming = rig.frames().frames().size();

    // 3. Enable and arm.
    testing::left_click(*button("arm_button_enable_toggle"));
    testing::left_click(*button("arm_disarm_button"));
    // Arming can stop at more than one question, so each round waits for either outcome and
    // answers what is open. The limit of 50 rounds ends the loop if arming does not complete.
    for (int i = 0; i < 50 && !page.system_armed(); ++i) {
        ASSERT_TRUE(rig.ui().run_until([&] { return page.system_armed() || view->page_dialogs().open_dialog(); }));
        ignore_questions();
    }
    ASSERT_TRUE(page.system_armed());

    // 4. Fire 1.1 with Enter.
    view->findChild<QCheckBox*>(QStringLiteral("fire_on_enter_checkbox"))->setChecked(true);
    auto* command = view->findChild<QLineEdit*>(QStringLiteral("manual_firing_command_text_box"));
    testing::type_text(*command, QStringLiteral("1.1"));
    testing::press_key(*command, Qt::Key_Return);

    // 5. Disarm.
    testing::left_click(*button("arm_disarm_button"));
    // Checked before any queued work is run: the page must already be disarmed when the click
    // returns.
    EXPECT_FALSE(page.system_armed());
    ASSERT_TRUE(rig.barrier());
    rig.ui().run_until_idle();

    const auto frames = rig.frames().frames();
    const auto is_manual = [](const firing_frame& f) {
        return f.packet_type == sim_fu_packet::schedule_add && f.address == comms_constants::COMMS_ADDRESS_BROADCAST;
    };
    // The size of the list stands for "not found", since no index reaches it. With ARMs at 100 to
    // 102, the manual entry at 103 and DISARMs from 104, the scan gives first_arm 100, last_arm
    // 102, manual 103 and first_final_disarm 104. Another ARM at 105 would make last_arm 105 and
    // fail the order check.
    std::size_t first_arm = frames.size();
    std::size_t manual = frames.size();
    std::size_t last_arm = frames.size();
    std::size_t first_final_disarm = frames.size();
    for (std::size_t i = before_arming; i < frames.size(); ++i) {
        const auto& f = frames[i];
        if (f.packet_type == sim_fu_packet::arm) {
            first_arm = std::min(first_arm, i);
            last_arm = i;
        }
        if (is_manual(f) && manual == frames.size()) {
            manual = i;
        }
        // A DISARM counts once the manual entry has been seen, so one sent earlier is not mistaken
        // for the final disarm.
        if (f.packet_type == sim_fu_packet::disarm && manual != frames.size() && first_final_disarm == frames.size()) {
            first_final_disarm = i;
        }
    }
    ASSERT_LT(first_arm, frames.size()) << "arming sent no ARM";
    for (std::size_t i = before_arming; i < first_arm; ++i) {
        EXPECT_FALSE(is_manual(frames[i])) << "a firing entry before arming completed";
        EXPECT_NE(frames[i].packet_type, sim_fu_packet::cue_test_start) << "a test while arming";
    }
    ASSERT_LT(manual, frames.size()) << "the manual entry never went out";
    EXPECT_GT(manual, first_arm);
    ASSERT_LT(first_final_disarm, frames.size()) << "no DISARM after the manual entry";
    EXPECT_LT(last_arm, first_final_disarm) << "an ARM after the DISARMs";
    std::size_t disarms = 0;
    for (std::size_t i = first_final_disarm; i < frames.size(); ++i) {
        disarms += frames[i].packet_type == sim_fu_packet::disarm ? 1U : 0U;
    }
    EXPECT_GE(disarms, 3U);
    view.reset();
}

}  // namespace
}  // namespace Skorvan
