/*
 * Button names reach page_action, which starts a radio join, a key change, a key export or a
 * calibration transfer, and hands other names to the password panel. Separately,
 * refresh_after_poll reads the unit's state and rewrites the state texts and their colours. The
 * operations that wait on a dialog or on the unit are coroutines: each copies the page's liveness
 * first and checks it after a wait before using the page again. A new key, random or from a file,
 * passes through set_security_key_pressed into send_key.
 */
#include "unit_pages/brannock_page.h"

#include "devices/interface_unit_password.h"
#include "model/number_formatter.h"
#include "unit_pages/calibration_text.h"
#include "unit_pages/secret_buffer.h"
#include "unit_pages/unit_page_controls.h"
#include "unit_pages/wireless_key_file.h"

#include <array>

namespace Skorvan {

namespace controls = unit_page_controls;
using unit_page_look::black;
using unit_page_look::dark_green;
using unit_page_look::red;

namespace {

constexpr std::array<std::string_view, 4> firmware_update_buttons{controls::reprogram_button, controls::join_new_unit,
                                                                  controls::set_security_key, controls::save_security_key};

const unit_page_kind brannock_kind{"ciu_type_1", firmware_update_buttons, false, std::nullopt, std::nullopt};

// Built once and shared by every page, because the form holds only accessors and no record: each
// lambda picks its value out of whichever record is passed in. The order here is the parse order
// after the serial number, so with both volts adjustments mistyped the supply one is reported.
const calibration_form<brannock_calibration_data>& brannock_calibration()
{
    using record = brannock_calibration_data;
    static const calibration_form<record> form({
        {controls::calibrate_supply_volts_adjustment, [](record& r) -> double& { return r.supply_volts_adjustment; }},
        {controls::calibrate_boost_volts_adjustment, [](record& r) -> double& { return r.boost_output_vots_adjustment; }},
        {controls::calibrate_boost_ext_volts_adjustment,
         [](record& r) -> double& { return r.boost_ext_output_vots_adjustment; }},
    });
    return form;
}

// The bare number for a calibration read-out; volts_reading_text is the variant that appends " V".
std::string volts_text(double volts) { return DataModels::general_number_text(volts); }

constexpr std::string_view key_choice_text =
    "Wireless security needs a key.  Load one from a file or have the app generate a new random key.\n"
    "Remember the CIU will remember the last key given so only set a new key if you have to.\n"
    "Units that do not have this key will need to re-join.";

}  // namespace

// The base class is initialised before any member, so it gets a copy of `unit` and only unit_
// takes it by move. The password callbacks capture a raw pointer from unit_, which works because
// unit_ is declared before passwords_: it is already set when they are built and is destroyed
// after them.
brannock_page::brannock_page(const unit_page_context& context, std::shared_ptr<DataModels::brannock> unit, random_source& random)
    : unit_page(context, std::make_unique<device_page_unit_of<DataModels::brannock>>(unit), brannock_kind),
      unit_(std::move(unit)),
      random_(random),
      passwords_(
          context.view, context.services.dialogs, context.services.dispatcher, alive(),
          interface_unit_password::first_supporting_firmware,
          [unit = unit_.get()](std::string existing, std::string replacement) {
              return unit->password_set(std::move(existing), std::move(replacement));
          },
          [unit = unit_.get()](std::string password, comms_arm_unlocked_settings setting) {
              return unit->arm_unlock_set(std::move(password), setting);
          })
{
    view().set_glyphs(controls::join_new_unit, unit_page_look::glyph_font, unit_page_look::glyphs(U'\uEC44', U'\uECC8'));
    view().set_glyphs(controls::set_security_key, unit_page_look::glyph_font, unit_page_look::glyphs(U'\uE192', U'\uE898'));
    view().set_glyphs(controls::save_security_key, unit_page_look::glyph_font, unit_page_look::glyphs(U'\uE192', U'\uE74E'));
}

// Returns true for the names handled here and otherwise the password panel's own answer. The
// completions of the started operations are dropped, so a true result says the press was taken,
// not that the operation succeeded.
bool brannock_page::page_action(std::string_view control)
{
    if (control == controls::join_new_unit) {
        join_new_unit_pressed();
    } else if (control == controls::set_security_key) {
        set_security_key_pressed();
    } else if (control == controls::save_security_key) {
        save_security_key_pressed();
    } else if (control == controls::calib_get) {
        read_calibration(unit_->calibration_get(), brannock_calibration());
    } else if (control == controls::calib_set) {
        // The callback holds its own shared_ptr, so the unit stays alive as long as the callback
        // does, even if the page goes first.
        write_calibration(brannock_calibration(),
                          [unit = unit_](brannock_calibration_data record) { return unit->calibration_set(record); });
    } else {
        return passwords_.handle(control);
    }
    return true;
}

void brannock_page::refresh_after_poll()
{
    passwords_.firmware_reported(unit_->firmware_version());
    show_arm_lock(unit_->get_arm_lock_state());
    show_extension_state();
    show_supply_state();
    show_radio_state();
}

// Connection and extension power share one text block. The connection picks the first colour and
// the power state can only turn it red: connection 1 with power 0 stays dark green, connection 1
// with power 2 becomes red, and connection 0 with power 1 stays black.
void brannock_page::show_extension_state()
{
    std::string text;
    std::uint32_t colour = black;
    switch (unit_->ext_connection_state()) {
    case 0:
        text = "Disconnected";
        break;
    case 1:
        text = "Connected";
        colour = dark_green;
        break;
    default:
        text = "Unknown";
        colour = red;
    }
    switch (unit_->ext_boost_ext_power_state()) {
    case 0:
        text += " / Extension Power OFF";
        break;
    case 1:
        text += " / Extension Power OK (" + volts_reading_text(unit_->ext_boost_ext_power_volts()) + ")";
        break;
    case 2:
        text += " / Extension Power TOO LOW - CONNECTED DEVICE OR CABLE IS CAUSING OVERLOAD";
        colour = red;
        break;
    default:
        text += " / Extension Power Has an UNKNOWN CONDITION";
        colour = red;
    }
    view().set_text(controls::extension_state_text_block, text, colour);
    // This is ext_boost_power_volts, a separate reading from the ext_boost_ext_power_volts shown
    // in the text above.
    view().set_text(controls::calibrate_boost_volts, volts_text(unit_->ext_boost_power_volts()));
}

// Unlike the extension power, state 0 has no case of its own here and falls into the unknown
// condition, which shows no voltage.
void brannock_page::show_supply_state()
{
    const std::string volts = " (" + volts_reading_text(unit_->power_supply_volts()) + ")";
    switch (unit_->power_supply_state()) {
    case 1:
        view().set_text(controls::power_supply_text_block, "CIU Supply Power OK" + volts, dark_green);
        break;
    case 2:
        view().set_text(controls::power_supply_text_block, "CIU Supply Power TOO LOW" + volts, red);
        break;
    default:
        view().set_text(controls::power_supply_text_block, "CIU Supply Power Has an UNKNOWN CONDITION", red);
    }
}

void brannock_page::show_radio_state()
{
    if (unit_->radio_ready()) {
        view().set_text(controls::radio_state_text_block, "Ready", dark_green);
    } else {
        view().set_text(controls::radio_state_text_block, "Initialising", red);
    }
    // The join result is shown whether or not the radio is ready, with text and colour both taken
    // from the shared lookup.
    const auto join = comms_constants::join_result_str_get(unit_->radio_join_result());
    view().set_text(controls::join_op_text_block, join.state_text, join.text_colour);
}

// Reports only a join that could not be started. Once it has begun, progress and outcome reach the
// user through radio_join_result in show_radio_state.
completion<void> brannock_page::join_new_unit_pressed()
{
    // Copied into the coroutine's frame because the page may be destroyed during the wait;
    // afterwards this copy is all that may be read until it says the page still exists.
    const liveness page_alive = alive();
    const bool begun = co_await unit_->join_begin().resume_on(dispatcher());
    if (*page_alive && !begun) {
        show_message("Join failed", "Unable to initiate join operation, please try again.");
    }
}

completion<void> brannock_page::set_security_key_pressed()
{
    const liveness page_alive = alive();
    // Requests are made before the co_await: GCC 12 mishandles braced temporaries inside one.
    content_dialog_request ask{"Load key from file or use new random key?", std::string(key_choice_text),
                               "Load key from file", "Generate random key", "Cancel"};
    const auto choice = co_await dialogs().show_async(std::move(ask));
    if (!*page_alive || choice == content_dialog_result::none) {
        co_return;
    }
    // A vector, not an array: GCC 12 cannot keep an array in a coroutine's frame.
    std::vector<std::uint8_t> key(wireless_key_file::key_length);
    // Secondary is the random key and the remaining choice is the key file, matching the order of
    // the button labels in the request.
    if (choice == content_dialog_result::secondary) {
        if (!random_.fill(key)) {
            wipe_secret(key);
            dbg_log().log("ciu_type_1: set key: the random source failed, nothing sent");
            show_message("Key failed to update", "Unable to set the new key, please try again.");
            co_return;
        }
    } else {
        auto request = open_request(".skk");
        const picked_path file = co_await pickers().pick_open_file_async(std::move(request));
        if (!*page_alive || !file) {
            co_return;
        }
        // The fixed-size span requires the vector to hold exactly key_length bytes, which its
        // construction above ensures.
        const auto status = wireless_key_file::read(*file, std::span<std::uint8_t, wireless_key_file::key_length>(key));
        // Wiped before either message, so bytes from a failed read do not stay in memory while the
        // user reads it.
        if (status != wireless_key_file::read_status::read) {
            wipe_secret(key);
        }
        if (status == wireless_key_file::read_status::wrong_size) {
            show_message("Key file invalid.", "The size of the file is incorrect.");
            co_return;
        }
        if (status == wireless_key_file::read_status::unreadable) {
            show_message("Key file cannot be read.", "The key cannot be read from the key file.");
            co_return;
        }
    }
    // Reached only with a completely filled key. Ownership moves to send_key, and this coroutine
    // ends without waiting for the unit's answer.
    send_key(std::move(key));
}

completion<void> brannock_page::send_key(std::vector<std::uint8_t> key)
{
    const liveness page_alive = alive();
    // The request is made first and awaited later so that the wipe fits in between: the key must
    // be intact for the call, but need not stay in this frame while the unit answers.
    auto pending = unit_->set_key(key);
    wipe_secret(key);
    const bool updated = co_await pending.resume_on(dispatcher());
    // With the page gone the outcome is not shown, though the request was already made.
    if (!*page_alive) {
        co_return;
    }
    if (updated) {
        show_message("Key updated", "The key has been updated; the radio will now be restarted.", "Done");
    } else {
        show_message("Key failed to update", "Unable to set the new key, please try again.");
    }
}

completion<void> brannock_page::save_security_key_pressed()
{
    const liveness page_alive = alive();
    // The file is chosen before the key is requested, so cancelling the picker means the key is
    // never read from the unit.
    auto request = save_request("brannock_key_file", "Skorvan Key files", ".skk");
    const picked_path file = co_await pickers().pick_save_file_async(std::move(request));
    if (!*page_alive || !file) {
        co_return;
    }
    auto key = co_await unit_->get_key().resume_on(dispatcher());
    // Covers two cases: a key that arrived after the page went is wiped without a message, and a
    // missing key is reported if the page is still there.
    if (!*page_alive || !key) {
        if (key) {
            wipe_secret(*key);
        }
        if (*page_alive) {
            show_message("Key read failure", "Unable to read the key, please try again.");
        }
        co_return;
    }
    // The result is kept so that the key is wiped on success and failure alike, before any
    // message.
    const bool written = wireless_key_file::write(*file, *key);
    wipe_secret(*key);
    if (written) {
        show_message("Key saved", "The key has been saved to the file.", "Done");
    } else {
        show_message("File write error", "Unable to write the key to the file, please try another file or location.");
    }
}

}  // namespace Skorvan
