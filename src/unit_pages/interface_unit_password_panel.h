#pragma once

// The password and arm-lock flyouts of both interface-unit pages: the user sets the unit's
// password, or locks or unlocks its arming with the password. The buttons are shown only from the
// unit model's first firmware with these commands. A command that fails says why inside its
// flyout, which stays open with what was typed, so a mistyped password is put right, not typed
// again; one that succeeds closes its flyout and says so in a dialog (as does a failure whose
// flyout was closed meanwhile). Fields are cleared whenever a flyout closes; passwords are never
// logged, and the panel wipes its copies.

#include "devices/comms_constants.h"
#include "platform/completion.h"
#include "platform/content_dialog_service.h"
#include "platform/ui_dispatcher.h"
#include "unit_pages/unit_page_view_interface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Skorvan {

class interface_unit_password_panel {
public:
    using password_setter = std::function<completion<std::int32_t>(std::string existing, std::string replacement)>;
    using arm_unlock_setter = std::function<completion<std::int32_t>(std::string password, comms_arm_unlocked_settings setting)>;

    // `page_alive` is the page's liveness: false once the page is destroyed.
    interface_unit_password_panel(unit_page_view_interface& view, content_dialog_service& dialogs, ui_dispatcher& dispatcher,
                                  std::shared_ptr<const bool> page_alive, std::uint16_t first_supporting_firmware,
                                  password_setter set_password, arm_unlock_setter set_arm_unlock);

    // After each successful poll.
    void firmware_reported(std::uint16_t firmware_version);
    // One of the panel's controls was used; false when the control is not the panel's.
    bool handle(std::string_view control);

    // The result dialogs' texts by code (0, or -1 to -7 from the unit model).
    static std::string password_set_text(std::int32_t result);
    static std::string arm_unlock_text(std::int32_t result);

private:
    // A flyout and what the panel knows of it.
    struct flyout_state {
        std::string_view flyout;
        std::string_view result_line;
        const char* dialog_title;
        // Counts the flyout's closings, so an answer knows whether its flyout is still open.
        std::uint64_t closings = 0;
    };

    completion<void> password_set_clicked();
    completion<void> arm_unlock_commit_clicked();
    void clear_password_fields();
    void clear_arm_unlock_fields();
    void flyout_closed(flyout_state& state);
    // The unit's answer to a command sent while the flyout had closed `closings_at_send` times.
    void show_answer(const flyout_state& state, std::uint64_t closings_at_send, bool accepted, const std::string& text);

    unit_page_view_interface& view_;
    content_dialog_service& dialogs_;
    ui_dispatcher& dispatcher_;
    const std::shared_ptr<const bool> page_alive_;
    const std::uint16_t first_supporting_firmware_;
    const password_setter set_password_;
    const arm_unlock_setter set_arm_unlock_;
    bool buttons_shown_ = false;
    flyout_state password_flyout_;
    flyout_state arm_unlock_flyout_;
};

}  // namespace Skorvan
