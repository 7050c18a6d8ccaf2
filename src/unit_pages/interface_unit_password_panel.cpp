/*
 * Runs the two flyouts that set an interface unit's password and its arm lock. handle receives
 * control names and starts a coroutine for a confirm button. The coroutine reads the fields, sends
 * them through the setter given at construction, wipes its copies and waits for the result code.
 * Two things may change during the wait: the page may go, which page_alive_ tells, and the flyout
 * may close, which its closings counter tells. show_answer uses that counter to choose between a
 * dialog and the line in the flyout.
 */
#include "unit_pages/interface_unit_password_panel.h"

#include "devices/interface_unit_password.h"
#include "unit_pages/secret_buffer.h"
#include "unit_pages/unit_page.h"
#include "unit_pages/unit_page_controls.h"

#include <array>
#include <utility>

namespace Skorvan {

namespace controls = unit_page_controls;

namespace {

struct result_text {
    std::int32_t result;
    const char* text;
};

constexpr const char* unknown_result_text = "Unknown error - contact Dornhal";

constexpr std::array<result_text, 8> password_set_texts{{
    {interface_unit_password::accepted, "Password has been set successfully"},
    {interface_unit_password::existing_length_invalid, "Existing password is badly formed.\nCheck length (4-16 characters)."},
    {interface_unit_password::new_length_invalid, "New password is badly formed.\nCheck length (4-16 characters)."},
    {interface_unit_password::no_reply, "Failed to set - communications error"},
    {interface_unit_password::refused_by_unit, "Existing password is incorrect"},
    {interface_unit_password::firmware_too_old, "Feature unsupported on this unit"},
    {interface_unit_password::existing_characters_invalid, "Existing password is badly formed.\nOnly 0-9, A-Z and a-z"},
    {interface_unit_password::new_characters_invalid, "New password is badly formed.\nOnly 0-9, A-Z and a-z"},
}};

// There are no rows for the two new-password codes, since this command sends a single password.
// Should one arrive, text_of falls back to the unknown-error text.
constexpr std::array<result_text, 6> arm_unlock_texts{{
    {interface_unit_password::accepted, "Arm lock/unlock set successfully"},
    {interface_unit_password::existing_length_invalid, "Password is badly formed.\nCheck length (4-16 characters)."},
    {interface_unit_password::no_reply, "Failed to set - communications error"},
    {interface_unit_password::refused_by_unit, "Password is incorrect"},
    {interface_unit_password::firmware_too_old, "Feature unsupported on this unit"},
    {interface_unit_password::existing_characters_invalid, "Password is badly formed.\nOnly 0-9, A-Z and a-z"},
}};

// The first matching row wins, and a code without a row yields the unknown-error text, so the
// result is never empty.
template <std::size_t N>
std::string text_of(const std::array<result_text, N>& table, std::int32_t result)
{
    for (const auto& row : table) {
        if (row.result == result) {
            return row.text;
        }
    }
    return unknown_result_text;
}

constexpr std::uint32_t failure_argb = 0xFFC50F1F;

void show_result(content_dialog_service& dialogs, std::string title, std::string text)
{
    dialogs.show({std::move(title), std::move(text), "", "", "Dismiss"}, {});
}

}  // namespace

interface_unit_password_panel::interface_unit_password_panel(unit_page_view_interface& view, content_dialog_service& dialogs,
                                                             ui_dispatcher& dispatcher, std::shared_ptr<const bool> page_alive,
                                                             std::uint16_t first_supporting_firmware,
                                                             password_setter set_password, arm_unlock_setter set_arm_unlock)
    : view_(view),
      dialogs_(dialogs),
      dispatcher_(dispatcher),
      page_alive_(std::move(page_alive)),
      first_supporting_firmware_(first_supporting_firmware),
      set_password_(std::move(set_password)),
      set_arm_unlock_(std::move(set_arm_unlock)),
      password_flyout_{controls::password_set_flyout, controls::password_set_result, "Set password"},
      arm_unlock_flyout_{controls::arm_unlock_set_flyout, controls::arm_unlock_result, "ARM Lock/Unlock"}
{
    view_.set_text(controls::password_set_result, "");
    view_.set_text(controls::arm_unlock_result, "");
    view_.set_text(controls::password_set, "****");
    view_.set_glyphs(controls::arm_unlock_set, unit_page_look::glyph_font, unit_page_look::glyphs(U'\uE72E', U'\uE785'));
    // Both buttons stay hidden until a firmware version is reported. This must agree with the
    // initial value of buttons_shown_, or firmware_reported could take the first report for no
    // change.
    view_.set_visible(controls::password_set, false);
    view_.set_visible(controls::arm_unlock_set, false);
}

void interface_unit_password_panel::firmware_reported(std::uint16_t firmware_version)
{
    // The limit itself counts as supported: with a limit of 300, version 299 hides the buttons and
    // 300 shows them. A later report of a lower version hides them again.
    const bool shown = firmware_version >= first_supporting_firmware_;
    if (shown == buttons_shown_) {
        return;
    }
    buttons_shown_ = shown;
    view_.set_visible(controls::password_set, shown);
    view_.set_visible(controls::arm_unlock_set, shown);
}

// Returns true only for controls that belong to this panel. For the two confirm buttons it does
// not wait for the unit; the coroutine delivers the outcome later.
bool interface_unit_password_panel::handle(std::string_view control)
{
    if (control == controls::password_set_confirm) {
        password_set_clicked();
    } else if (control == controls::arm_unlock_commit) {
        arm_unlock_commit_clicked();
    } else if (control == controls::existing_password_reveal_checkbox) {
        view_.set_revealed(controls::existing_password, view_.is_checked(control));
    } else if (control == controls::new_password_reveal_checkbox) {
        // One checkbox governs both the new password and its repetition, so the two are always
        // revealed or masked together.
        const bool revealed = view_.is_checked(control);
        view_.set_revealed(controls::new_password, revealed);
        view_.set_revealed(controls::retype_new_password, revealed);
    } else if (control == controls::arm_unlock_password_reveal_checkbox) {
        view_.set_revealed(controls::arm_unlock_password, view_.is_checked(control));
    } else if (control == controls::password_set_flyout) {
        // The flyout's own name reports its closing. Emptying the fields here keeps typed
        // passwords from reappearing when it is next opened.
        clear_password_fields();
        flyout_closed(password_flyout_);
    } else if (control == controls::arm_unlock_set_flyout) {
        clear_arm_unlock_fields();
        flyout_closed(arm_unlock_flyout_);
    } else {
        return false;
    }
    return true;
}

std::string interface_unit_password_panel::password_set_text(std::int32_t result)
{
    return text_of(password_set_texts, result);
}

std::string interface_unit_password_panel::arm_unlock_text(std::int32_t result) { return text_of(arm_unlock_texts, result); }

void interface_unit_password_panel::clear_password_fields()
{
    for (const auto field : {controls::existing_password, controls::new_password, controls::retype_new_password}) {
        view_.set_text(field, "");
    }
}

void interface_unit_password_panel::clear_arm_unlock_fields() { view_.set_text(controls::arm_unlock_password, ""); }

void interface_unit_password_panel::flyout_closed(flyout_state& state)
{
    // A count rather than an open flag, so a flyout that was closed and opened again during a wait
    // is still told apart from the one that sent the request.
    ++state.closings;
    view_.set_text(state.result_line, "");
}

void interface_unit_password_panel::show_answer(const flyout_state& state, std::uint64_t closings_at_send, bool accepted,
                                                const std::string& text)
{
    // If the count was 3 at sending and the flyout was closed and reopened, it is now 4 and the
    // answer no longer belongs to what is on screen. Success always gets a dialog, and closes the
    // flyout if it is still the same one. Failure goes to the flyout's result line if that is
    // still open, so the user can correct the entry, and to a dialog otherwise.
    const bool still_open = state.closings == closings_at_send;
    if (accepted || !still_open) {
        show_result(dialogs_, state.dialog_title, text);
    }
    if (!accepted && still_open) {
        view_.set_text(state.result_line, text, failure_argb);
        return;
    }
    if (accepted && still_open) {
        view_.close_flyout(state.flyout);
    }
}

completion<void> interface_unit_password_panel::password_set_clicked()
{
    // Copied into the coroutine because the panel's members may be gone when it resumes; the local
    // pointer keeps the flag readable.
    const std::shared_ptr<const bool> page_alive = page_alive_;
    std::string existing = view_.field_text(controls::existing_password);
    std::string replacement = view_.field_text(controls::new_password);
    std::string retyped = view_.field_text(controls::retype_new_password);
    // Compared before the wipe, which destroys the retyped text. On a mismatch the other two
    // copies are wiped as well and nothing is sent.
    const bool retyped_alike = replacement == retyped;
    wipe_secret(retyped);
    if (!retyped_alike) {
        wipe_secret(existing);
        wipe_secret(replacement);
        view_.set_text(controls::password_set_result, "Mismatch on new password", failure_argb);
        co_return;
    }
    view_.set_text(controls::password_set_result, "");
    // Taken before sending, so a closing at any time during the wait is noticed.
    const std::uint64_t closings = password_flyout_.closings;
    auto pending = set_password_(existing, replacement);
    // Wiped before the wait, so the plain passwords do not stay in the suspended coroutine. The
    // setter must therefore not read these strings after it has returned.
    wipe_secret(existing);
    wipe_secret(replacement);
    const std::int32_t result = co_await pending.resume_on(dispatcher_);
    // Must come before any use of a member, since the page may have been destroyed during the
    // wait.
    if (!*page_alive) {
        co_return;
    }
    const bool accepted = result == interface_unit_password::accepted;
    // Only success empties the fields; after a refusal they stay filled, so the user can correct
    // one entry without retyping all three.
    if (accepted) {
        clear_password_fields();
    }
    show_answer(password_flyout_, closings, accepted, password_set_text(result));
}

completion<void> interface_unit_password_panel::arm_unlock_commit_clicked()
{
    // The same rule as for the password: after the wait, this local flag is read before any
    // member.
    const std::shared_ptr<const bool> page_alive = page_alive_;
    // Only "locked" or "unlocked for good" is offered; the runtime-only unlock is never sent.
    const comms_arm_unlocked_settings setting =
        view_.is_checked(controls::arm_unlock_unlocked) ? ARM_UNLOCKED_UNLOCKED_PERSISTENT : ARM_UNLOCKED_LOCKED;
    // Length and characters are not checked here; a malformed password comes back as a result code
    // with its own text.
    std::string password = view_.field_text(controls::arm_unlock_password);
    view_.set_text(controls::arm_unlock_result, "");
    const std::uint64_t closings = arm_unlock_flyout_.closings;
    auto pending = set_arm_unlock_(password, setting);
    // As in password_set_clicked, the local copy is gone before the coroutine suspends.
    wipe_secret(password);
    const std::int32_t result = co_await pending.resume_on(dispatcher_);
    if (!*page_alive) {
        co_return;
    }
    const bool accepted = result == interface_unit_password::accepted;
    if (accepted) {
        clear_arm_unlock_fields();
    }
    show_answer(arm_unlock_flyout_, closings, accepted, arm_unlock_text(result));
}

}  // namespace Skorvan
