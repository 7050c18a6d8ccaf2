// Passwords and the arm lock on both interface-unit pages, against the simulated units: every
// result the unit model gives has its text, nothing is sent for mismatched entries, and the
// setting sent is "locked" or "unlocked for good", never the runtime-only unlock.

#include "devices/interface_unit_password.h"
#include "unit_pages/interface_unit_password_panel.h"
#include "unit_pages/unit_page_rigs.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

namespace controls = unit_page_controls;
using testing::brannock_page_rig;
using testing::terrowin_page_rig;
namespace sim_packet = testing::sim_packet;
namespace sim_interface = testing::sim_interface;

// One row of the password table: what is typed, the firmware version the simulated unit reports,
// and the result that must follow. The replacement is typed into both the new and the retype
// field, so a mismatch cannot occur in these rows.
struct password_case {
    const char* name;
    std::string existing;
    std::string replacement;
    std::uint16_t firmware;
    // The unit stops answering after the first poll, so the command goes out but no reply comes
    // back.
    bool silent;
    // 0 means the password was accepted and a negative value gives the reason it was not. The test
    // uses it to look up the text and to choose which set of checks to run; it is not read back
    // from the unit.
    std::int32_t expected_code;
    const char* text;
};

class BrannockPasswords : public ::testing::TestWithParam<password_case> {};

// Runs one row through the whole page: type, confirm, wait for a result, then check where the text
// appeared, what is left in the fields and which password the unit now holds.
TEST_P(BrannockPasswords, EachResultHasItsText)
{
    const auto& c = GetParam();
    brannock_page_rig r;
    // A known starting password lets the "wrong" row fail with 9999, and lets the last check tell
    // an unchanged password from a replaced one.
    r.sim_unit().set_password("0000");
    r.set_sim_status([&](auto& s) { s.header.firmware_version = c.firmware; });
    r.poll();
    // Silenced only after the poll, so that the page has already heard the firmware version. The
    // "silent" row then fails on the missing answer and not on an unknown version.
    if (c.silent) {
        r.silence();
    }
    r.view.type(controls::existing_password, c.existing);
    r.view.type(controls::new_password, c.replacement);
    r.view.type(controls::retype_new_password, c.replacement);

    r.view.click(controls::password_set_confirm);

    // Waits on both places, because success opens a dialog while a failure is written into the
    // flyout. Waiting on just one of them would never end for the rows that use the other.
    r.time_out_until([&] { return !r.bench.dialogs.shown().empty() || !r.view.text(controls::password_set_result).empty(); });
    // Ties the code to the text directly. The checks below then tie the same text to what the page
    // shows, so together they cover the code without the page exposing it.
    EXPECT_EQ(interface_unit_password_panel::password_set_text(c.expected_code), c.text);
    const bool accepted = c.expected_code == 0;
    if (accepted) {
        // An ASSERT, because the next lines read the last dialog and need one to exist.
        ASSERT_EQ(r.bench.dialogs.shown().size(), 1U);
        EXPECT_EQ(r.bench.last_dialog(), std::string("Set password / ") + c.text);
        EXPECT_EQ(r.bench.dialogs.shown().back().close_button_text, "Dismiss");
        EXPECT_EQ(r.view.closed_flyouts, std::vector<std::string>{"password_set_flyout"});
        EXPECT_EQ(r.view.text(controls::existing_password), "") << "a password set leaves nothing typed";
        EXPECT_EQ(r.view.text(controls::new_password), "");
        EXPECT_EQ(r.view.text(controls::retype_new_password), "");
    } else {
        // The flyout stays open with the reason and what was typed, to be put right.
        EXPECT_TRUE(r.bench.dialogs.shown().empty()) << "a dialog would close the flyout";
        EXPECT_TRUE(r.view.closed_flyouts.empty());
        EXPECT_EQ(r.view.text(controls::password_set_result), c.text);
        EXPECT_EQ(r.view.text(controls::existing_password), c.existing);
        EXPECT_EQ(r.view.text(controls::new_password), c.replacement);
        EXPECT_EQ(r.view.text(controls::retype_new_password), c.replacement);
    }
    if (!c.silent) {  // a silent unit took the command; only its answer was lost
        // A refused command must leave the unit's password alone: the "wrong" row, for example,
        // still finds "0000" and not "Abcd1234".
        EXPECT_EQ(r.sim_unit().password(), accepted ? c.replacement : "0000");
    }
}

// The rows sit just past each limit. "000" has 3 characters where 4 are needed, and
// "A234567890123456X" has 17 where 16 are allowed. "00 0" and "Abcd-1234" have a valid length, so
// only the space and the hyphen can be at fault. Firmware 9 is refused where 10 is accepted. The
// row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, BrannockPasswords,
    ::testing::Values(password_case{"set", "0000", "Abcd1234", 10, false, 0, "Password has been set successfully"},
                      password_case{"short_existing", "000", "Abcd1234", 10, false, -1,
                                    "Existing password is badly formed.\nCheck length (4-16 characters)."},
                      password_case{"long_new", "0000", "A234567890123456X", 10, false, -2,
                                    "New password is badly formed.\nCheck length (4-16 characters)."},
                      password_case{"silent", "0000", "Abcd1234", 10, true, -3, "Failed to set - communications error"},
                      password_case{"wrong", "9999", "Abcd1234", 10, false, -4, "Existing password is incorrect"},
                      password_case{"old_firmware", "0000", "Abcd1234", 9, false, -5, "Feature unsupported on this unit"},
                      password_case{"existing_characters", "00 0", "Abcd1234", 10, false, -6,
                                    "Existing password is badly formed.\nOnly 0-9, A-Z and a-z"},
                      password_case{"new_characters", "0000", "Abcd-1234", 10, false, -7,
                                    "New password is badly formed.\nOnly 0-9, A-Z and a-z"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both text functions need a fallback for codes outside their lists: -8 lies one past the last
// known failure, and 1 and 42 are positive. The codes -2 and -7 concern a badly formed new
// password, which the arm unlock has no field for.
TEST(InterfaceUnitPasswordTexts, AnyOtherCodeAsksToContactTheMaker)
{
    for (const std::int32_t code : {-8, 1, 42}) {
        EXPECT_EQ(interface_unit_password_panel::password_set_text(code), "Unknown error - contact Dornhal");
        EXPECT_EQ(interface_unit_password_panel::arm_unlock_text(code), "Unknown error - contact Dornhal");
    }
    // Codes the arm-unlock command cannot give fall to the same text.
    EXPECT_EQ(interface_unit_password_panel::arm_unlock_text(-2), "Unknown error - contact Dornhal");
    EXPECT_EQ(interface_unit_password_panel::arm_unlock_text(-7), "Unknown error - contact Dornhal");
}

// The retyped password differs only in its last character, and each entry is well formed, so the
// comparison of the two is the only thing that can stop the command.
TEST(InterfaceUnitPasswords, MismatchedNewPasswordsSendNothingAndKeepTheFlyout)
{
    brannock_page_rig r;
    r.set_sim_status([](auto& s) { s.header.firmware_version = 10; });
    r.poll();
    r.view.type(controls::existing_password, "0000");
    r.view.type(controls::new_password, "Abcd1234");
    r.view.type(controls::retype_new_password, "Abcd1235");

    r.view.click(controls::password_set_confirm);

    EXPECT_EQ(r.view.text(controls::password_set_result), "Mismatch on new password");
    EXPECT_TRUE(r.bench.dialogs.shown().empty());
    EXPECT_TRUE(r.view.closed_flyouts.empty());
    EXPECT_EQ(r.view.text(controls::new_password), "Abcd1234") << "nothing was sent, so nothing is cleared";
    // A complete status exchange runs before the frames are counted. A password command sent by
    // the click would have had time to reach the simulator by then, whereas counting at once could
    // pass too early.
    EXPECT_TRUE(r.rig.run(r.rig.unit->status_update()));
    EXPECT_TRUE(r.rig.sim.unit_frames(sim_interface::unit_comms, sim_packet::password_set).empty());
}

// Covers both places a failure can be told. The password flyout is closed before the answer
// arrives, so the reason needs a dialog; the arm flyout is still open, so its reason stays inside
// until closing clears it.
TEST(InterfaceUnitPasswords, AFailureAfterTheFlyoutClosedIsToldInADialogAndAClosingClearsTheReason)
{
    brannock_page_rig r;
    r.sim_unit().set_password("0000");
    r.set_sim_status([](auto& s) { s.header.firmware_version = 10; });
    r.poll();
    r.view.type(controls::existing_password, "9999");
    r.view.type(controls::new_password, "Abcd1234");
    r.view.type(controls::retype_new_password, "Abcd1234");
    r.view.click(controls::password_set_confirm);
    r.view.click(controls::password_set_flyout);  // closed while the unit answers
    r.time_out_until([&] { return !r.bench.dialogs.shown().empty(); });
    EXPECT_EQ(r.bench.last_dialog(), "Set password / Existing password is incorrect");
    EXPECT_EQ(r.view.text(controls::password_set_result), "") << "nothing waits in a closed flyout";

    r.view.type(controls::arm_unlock_password, "1234");
    r.view.click(controls::arm_unlock_commit);
    r.time_out_until([&] { return !r.view.text(controls::arm_unlock_result).empty(); });
    EXPECT_EQ(r.view.text(controls::arm_unlock_result), "Password is incorrect");
    EXPECT_EQ(r.view.text(controls::arm_unlock_password), "1234");
    r.view.click(controls::arm_unlock_set_flyout);
    EXPECT_EQ(r.view.text(controls::arm_unlock_result), "");
    EXPECT_EQ(r.view.text(controls::arm_unlock_password), "");
    // Still only the dialog from the password failure: the arm failure was shown in its open
    // flyout and must not open a second one.
    EXPECT_EQ(r.bench.dialogs.shown().size(), 1U);
}

// Works on the view alone, with no poll and no command, since clearing and revealing do not depend
// on the unit.
TEST(InterfaceUnitPasswords, ClosingAFlyoutClearsItsFieldsAndRevealBoxesShowThem)
{
    brannock_page_rig r;
    r.view.type(controls::existing_password, "0000");
    r.view.type(controls::new_password, "Abcd1234");
    r.view.type(controls::retype_new_password, "Abcd1234");
    r.view.type(controls::arm_unlock_password, "0000");

    r.view.check(controls::existing_password_reveal_checkbox, true);
    EXPECT_TRUE(r.view[controls::existing_password].revealed);
    // One checkbox drives both the new and the retype field, in both directions.
    r.view.check(controls::new_password_reveal_checkbox, true);
    EXPECT_TRUE(r.view[controls::new_password].revealed);
    EXPECT_TRUE(r.view[controls::retype_new_password].revealed);
    r.view.check(controls::new_password_reveal_checkbox, false);
    EXPECT_FALSE(r.view[controls::new_password].revealed);
    EXPECT_FALSE(r.view[controls::retype_new_password].revealed);
    r.view.check(controls::arm_unlock_password_reveal_checkbox, true);
    EXPECT_TRUE(r.view[controls::arm_unlock_password].revealed);

    r.view.click(controls::password_set_flyout);
    EXPECT_EQ(r.view.text(controls::existing_password), "");
    EXPECT_EQ(r.view.text(controls::new_password), "");
    EXPECT_EQ(r.view.text(controls::retype_new_password), "");
    // Each flyout clears only its own fields, so the arm password survives the closing of the
    // password flyout.
    EXPECT_EQ(r.view.text(controls::arm_unlock_password), "0000");
    r.view.click(controls::arm_unlock_set_flyout);
    EXPECT_EQ(r.view.text(controls::arm_unlock_password), "");
}

// One row of the arm-unlock table. It carries no result code, so the test recognises the
// successful row by its name.
struct arm_unlock_case {
    const char* name;
    std::string password;
    std::uint16_t firmware;
    bool silent;
    const char* text;
};

class BrannockArmUnlockResults : public ::testing::TestWithParam<arm_unlock_case> {};

// The unit's password is not set here, so the "set" row relies on the simulator starting with
// "0000". Success clears the field and opens a dialog, while a failure keeps the entry and writes
// its reason into the flyout.
TEST_P(BrannockArmUnlockResults, EachResultHasItsText)
{
    const auto& c = GetParam();
    brannock_page_rig r;
    r.set_sim_status([&](auto& s) { s.header.firmware_version = c.firmware; });
    r.poll();
    if (c.silent) {
        r.silence();
    }
    r.view.type(controls::arm_unlock_password, c.password);
    r.view.check(controls::arm_unlock_unlocked, true);

    r.view.click(controls::arm_unlock_commit);

    r.time_out_until([&] { return !r.bench.dialogs.shown().empty() || !r.view.text(controls::arm_unlock_result).empty(); });
    // Compared as a string_view because name is a plain pointer, and == on two pointers would
    // compare addresses. Renaming the "set" row would send it down the failure branch.
    if (std::string_view(c.name) == "set") {
        EXPECT_EQ(r.bench.last_dialog(), std::string("ARM Lock/Unlock / ") + c.text);
        EXPECT_EQ(r.view.text(controls::arm_unlock_password), "");
    } else {
        EXPECT_TRUE(r.bench.dialogs.shown().empty());
        EXPECT_EQ(r.view.text(controls::arm_unlock_result), c.text);
        EXPECT_EQ(r.view.text(controls::arm_unlock_password), c.password) << "kept to be put right";
    }
}

// "00_0" has the required 4 characters, so only the underscore can cause its refusal.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, BrannockArmUnlockResults,
    ::testing::Values(arm_unlock_case{"set", "0000", 10, false, "Arm lock/unlock set successfully"},
                      arm_unlock_case{"short", "000", 10, false, "Password is badly formed.\nCheck length (4-16 characters)."},
                      arm_unlock_case{"silent", "0000", 10, true, "Failed to set - communications error"},
                      arm_unlock_case{"wrong", "1234", 10, false, "Password is incorrect"},
                      arm_unlock_case{"old_firmware", "0000", 9, false, "Feature unsupported on this unit"},
                      arm_unlock_case{"characters", "00_0", 10, false, "Password is badly formed.\nOnly 0-9, A-Z and a-z"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlocks and then locks, so the two frames checked at the end come in that order.
TEST(InterfaceUnitArmUnlock, TheSettingSentIsUnlockedForGoodOrLockedNeverRuntime)
{
    brannock_page_rig r;
    r.set_sim_status([](auto& s) { s.header.firmware_version = 10; });
    r.poll();

    for (const bool unlock : {true, false}) {
        // Dialogs add up over the rounds. Counting from here keeps the second round from being
        // satisfied by the first round's dialog, which has the same text.
        const std::size_t dialogs_before = r.bench.dialogs.shown().size();
        // Typed again in each round, because a successful set empties the field.
        r.view.type(controls::arm_unlock_password, "0000");
        r.view.check(controls::arm_unlock_unlocked, unlock);
        r.view.check(controls::arm_unlock_locked, !unlock);
        r.view.click(controls::arm_unlock_commit);
        r.run_until([&] { return r.bench.dialogs.shown().size() > dialogs_before; });
        EXPECT_EQ(r.bench.last_dialog(), "ARM Lock/Unlock / Arm lock/unlock set successfully");
        EXPECT_EQ(r.view.closed_flyouts.back(), "arm_unlock_set_flyout");

        r.poll();  // the new state shows with the next poll
        EXPECT_EQ(r.view[controls::arm_lock_state_text_block].glyphs, unit_page_look::glyphs(unlock ? U'\uE785' : U'\uE72E'));
    }
    const auto sent = r.rig.sim.unit_frames(sim_interface::unit_comms, sim_packet::arm_unlock_set);
    ASSERT_EQ(sent.size(), 2U);
    // The setting is the last byte of the payload.
    EXPECT_EQ(sent[0].second.payload.back(), ARM_UNLOCKED_UNLOCKED_PERSISTENT);
    EXPECT_EQ(sent[1].second.payload.back(), ARM_UNLOCKED_LOCKED);
}

// Takes one unit from firmware 3, where the buttons are hidden and a set is refused, to firmware
// 4, where both commands succeed.
TEST(TerrowinPasswords, ButtonsFromFirmware4AndTheSameFlyouts)
{
    terrowin_page_rig r;
    r.set_sim_status([](auto& s) { s.header.firmware_version = 3; });
    r.poll();
    EXPECT_FALSE(r.view[controls::password_set].visible);
    EXPECT_FALSE(r.view[controls::arm_unlock_set].visible);
    // The flyout is driven although its button is hidden, which shows that the refusal does not
    // rest on the button's visibility alone.
    r.view.type(controls::existing_password, "0000");
    r.view.type(controls::new_password, "Wxyz9876");
    r.view.type(controls::retype_new_password, "Wxyz9876");
    r.view.click(controls::password_set_confirm);
    r.run_until([&] { return !r.view.text(controls::password_set_result).empty(); });
    EXPECT_EQ(r.view.text(controls::password_set_result), "Feature unsupported on this unit");

    r.set_sim_status([](auto& s) { s.header.firmware_version = 4; });
    r.poll();
    EXPECT_TRUE(r.view[controls::password_set].visible);
    EXPECT_TRUE(r.view[controls::arm_unlock_set].visible);
    EXPECT_EQ(r.view.text(controls::password_set), "****");
    EXPECT_EQ(r.view[controls::arm_unlock_set].glyphs, unit_page_look::glyphs(U'\uE72E', U'\uE785'));

    r.view.type(controls::existing_password, "0000");
    r.view.type(controls::new_password, "Wxyz9876");
    r.view.type(controls::retype_new_password, "Wxyz9876");
    r.view.click(controls::password_set_confirm);
    r.run_until([&] { return r.bench.dialogs.shown().size() >= 1; });
    EXPECT_EQ(r.bench.last_dialog(), "Set password / Password has been set successfully");
    EXPECT_EQ(r.rig.sim_unit().password(), "Wxyz9876");

    // Uses the password set just before, so this step also shows that the unit now checks against
    // the new one.
    r.view.type(controls::arm_unlock_password, "Wxyz9876");
    r.view.check(controls::arm_unlock_unlocked, true);
    r.view.click(controls::arm_unlock_commit);
    r.run_until([&] { return r.bench.dialogs.shown().size() >= 2; });
    EXPECT_EQ(r.bench.last_dialog(), "ARM Lock/Unlock / Arm lock/unlock set successfully");
    const auto sent = r.rig.sim.unit_frames(sim_interface::unit_comms, sim_packet::arm_unlock_set);
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].second.payload.back(), ARM_UNLOCKED_UNLOCKED_PERSISTENT);
}

}  // namespace
}  // namespace Skorvan
