// The control interface unit's operations on the unit itself: status poll, join, network key,
// passwords, arm unlock, calibration, and the log and firmware entry points.
#include "devices/brannock.h"

#include "devices/interface_unit_password.h"
#include "model/debug_log.h"

#include <algorithm>

namespace Skorvan::DataModels {

namespace {

constexpr std::int32_t status_timeout_ms = 500;
constexpr std::int32_t status_attempts = 1;
constexpr std::int32_t join_timeout_ms = 100;
constexpr std::int32_t join_attempts = 3;
constexpr std::int32_t command_timeout_ms = 500;
constexpr std::int32_t command_attempts = 3;

// The log region runs from 0x2C000 up to, but not including, 0x3C000: 0x10000 bytes, or 256 pages
// of 0x100. Retrieval and clearing both pass these same three values, so they cover the same
// region.
constexpr std::uint32_t log_base_address = 0x2C000;
constexpr std::uint32_t log_size_bytes = 0x10000;
constexpr std::uint16_t eeprom_page_size = 0x100;

// Status payload offsets.
constexpr std::size_t at_firmware_version = 1;
constexpr std::size_t at_serial = 4;
constexpr std::size_t at_arm_lock = 20;
constexpr std::size_t at_ext_connection_state = 22;
constexpr std::size_t at_ext_boost_state = 23;
constexpr std::size_t at_supply_state = 24;
constexpr std::size_t at_boost_volts_present = 25;
constexpr std::size_t at_boost_volts = 26;
constexpr std::size_t at_supply_volts_present = 28;
constexpr std::size_t at_supply_volts = 29;
constexpr std::size_t at_radio_ready = 31;
constexpr std::size_t at_radio_join_result = 33;
// The offsets from here on exist only in the longer status. The volts at 36 take two bytes, so
// reading them needs at least 38 bytes.
constexpr std::size_t at_ext_boost_ext_state = 34;
constexpr std::size_t at_ext_boost_ext_volts_present = 35;
constexpr std::size_t at_ext_boost_ext_volts = 36;

// Tells a reply without data (NO DATA) from a reply whose data is empty (0).
std::string completed_line(const char* name, const unit_protocol_tx_response& result)
{
    return std::string(name) + " COMPLETED: result: " + (result.success ? "True" : "False") +
           ", attempts: " + std::to_string(result.attempts) +
           ", data_length: " + (result.data ? std::to_string(result.data->size()) : std::string("NO DATA"));
}

}  // namespace

// Common path of the status, join, key and password commands: sends to the interface unit's own
// address, resumes on the dispatcher, then logs the result and counts it in the comms quality,
// failed results included. An empty optional means only that this object went away during the
// wait; a failed exchange still returns a response with success false. `name` is held as a bare
// pointer across the wait, so it must outlive the call; the callers here pass literals.
completion<std::optional<unit_protocol_tx_response>> brannock::request(const char* name, comms_packet_types packet_type,
                                                                       std::vector<std::uint8_t> payload,
                                                                       std::int32_t timeout_ms, std::int32_t attempts)
{
    // Copied into a local because the member itself cannot be read after the wait if the object is
    // gone by then.
    const std::weak_ptr<bool> alive = alive_watch_;
    set_comms_activity_indicator(0);
    auto result = co_await ciu_unit_mux_
                      .txAsync(comms_constants::COMMS_ADDRESS_CIU, packet_type, std::move(payload), true, timeout_ms,
                               attempts, false)
                      .resume_on(dispatcher_);
    // Must come before the log and the quality count, which are both reached through this object.
    if (alive.expired()) {
        co_return std::nullopt;
    }
    dbg_log_.log(completed_line(name, result));
    comms_quality_status_.add_quality(result.success, result.attempts);
    co_return result;
}

// Decides whether a status is long enough for the firmware version it carries itself. The first
// size test also makes the version bytes readable; after it, older firmware passes at
// status_length, while firmware from extended_status_firmware on needs status_length_extended.
bool brannock::status_complete(std::span<const std::uint8_t> status)
{
    if (status.size() < status_length) {
        return false;
    }
    const auto version = comms_constants::comms_data_read_u16be(status, at_firmware_version);
    return version < extended_status_firmware || status.size() >= status_length_extended;
}

// Polls once and applies the reply. The indicator, set to 0 by request, ends at 1 for a status
// that was applied and at -1 for no reply, no data or a short status.
completion<bool> brannock::status_update()
{
    const std::weak_ptr<bool> alive = alive_watch_;
    const auto result = co_await request("STATUS GET", COMMS_PACKET_TYPE_STATUS_GET, {}, status_timeout_ms, status_attempts)
                            .resume_on(dispatcher_);
    // request made its own check, but this coroutine resumes through the dispatcher in a separate
    // step, so the watch is tested again before any member is used.
    if (!result || alive.expired()) {
        co_return false;
    }
    if (!result->success || !result->data) {
        set_comms_activity_indicator(-1);
        co_return false;
    }
    if (!status_complete(*result->data)) {
        // A cut-off status is not applied at all, so no property mixes two polls.
        dbg_log_.log("STATUS GET: status of " + std::to_string(result->data->size()) + " bytes is too short, ignored");
        set_comms_activity_indicator(-1);
        co_return false;
    }
    set_comms_activity_indicator(1);
    apply_status(*result->data);
    co_return true;
}

// Applies a status the caller already holds. No request is made, so the activity indicator and the
// comms quality stay as they are; false means the status was too short and nothing was changed.
bool brannock::status_update(std::span<const std::uint8_t> status)
{
    if (!status_complete(status)) {
        return false;
    }
    apply_status(status);
    return true;
}

// Copies a status into the properties. The caller must have had true from status_complete for the
// same bytes, because several of them are indexed here without a bounds check.
void brannock::apply_status(std::span<const std::uint8_t> status)
{
    // The version goes first: the test for the extended fields further down reads it back through
    // firmware_version().
    set_firmware_version(comms_constants::comms_data_read_u16be(status, at_firmware_version));
    set_serial_number(comms_constants::comms_data_read_u32be(status, at_serial));
    set_arm_lock_state(status[at_arm_lock] != 0);
    set_ext_connection_state(status[at_ext_connection_state]);
    set_ext_boost_power_state(status[at_ext_boost_state]);
    // A zero flag means there is no voltage reading, so volts and state are both forced to 0. This
    // has to follow the state setter above, whose value it replaces: a state byte of 1 with a zero
    // flag ends as 0.
    if (status[at_boost_volts_present] == 0) {
        set_ext_boost_power_volts(0.0);
        set_ext_boost_power_state(0);
    } else {
        set_ext_boost_power_volts(comms_constants::comms_data_read_1dp(status, at_boost_volts));
    }
    if (status[at_supply_volts_present] == 0) {
        set_power_supply_volts(0.0);
        set_power_supply_state(0);
    } else {
        set_power_supply_state(status[at_supply_state]);
        set_power_supply_volts(comms_constants::comms_data_read_1dp(status, at_supply_volts));
    }
    set_radio_ready(status[at_radio_ready] != 0);
    set_radio_join_result(status[at_radio_join_result]);
    // Uses the version from this same status, so it agrees with the length that status_complete
    // demanded. With older firmware the extended properties are left untouched.
    if (firmware_version() >= extended_status_firmware) {
        set_ext_boost_ext_power_state(status[at_ext_boost_ext_state]);
        if (status[at_ext_boost_ext_volts_present] == 0) {
            set_ext_boost_ext_power_volts(0.0);
            set_ext_boost_ext_power_state(0);
        } else {
            set_ext_boost_ext_power_volts(comms_constants::comms_data_read_1dp(status, at_ext_boost_ext_volts));
        }
    }
    // Made by the first applied status, because it needs the serial number set above. Until then
    // log_ is null, which retrieve_log and clear_log both test for. Later statuses keep the
    // existing log.
    if (!log_) {
        log_ = std::make_shared<unit_log>(dbg_log_, comms_constants::COMMS_UNIT_TYPE_BRANNOCK, "BRANNOCK", serial_number());
    }
}

// True means the unit answered the request, not that a join succeeded: the reply's contents are
// not looked at, and the join result comes in through apply_status.
completion<bool> brannock::join_begin()
{
    const std::weak_ptr<bool> alive = alive_watch_;
    const auto result = co_await request("JOIN BEGIN", COMMS_PACKET_TYPE_JOIN, {}, join_timeout_ms, join_attempts)
                            .resume_on(dispatcher_);
    if (!result || alive.expired()) {
        co_return false;
    }
    set_comms_activity_indicator(result->success ? 1 : -1);
    co_return result->success;
}

// Succeeds only when the unit sends back the same key, byte for byte. The length is tested as
// well, so a key that is not network_key_length long fails even if it is echoed.
completion<bool> brannock::set_key(std::vector<std::uint8_t> key)
{
    const std::weak_ptr<bool> alive = alive_watch_;
    // The key is copied into the request rather than moved, since the comparison after the wait
    // still needs it.
    const auto result = co_await request("SET KEY", COMMS_PACKET_TYPE_SET_KEY, key, command_timeout_ms, command_attempts)
                            .resume_on(dispatcher_);
    if (!result || alive.expired()) {
        co_return false;
    }
    const bool echoed = result->success && result->data && result->data->size() == network_key_length && *result->data == key;
    set_comms_activity_indicator(echoed ? 1 : -1);
    co_return echoed;
}

// Returns the key only when the reply has exactly network_key_length bytes; a shorter or longer
// one counts as a failure and is not passed on.
completion<std::optional<std::vector<std::uint8_t>>> brannock::get_key()
{
    const std::weak_ptr<bool> alive = alive_watch_;
    auto result = co_await request("GET KEY", COMMS_PACKET_TYPE_GET_KEY, {}, command_timeout_ms, command_attempts)
                      .resume_on(dispatcher_);
    if (!result || alive.expired()) {
        co_return std::nullopt;
    }
    const bool whole = result->success && result->data && result->data->size() == network_key_length;
    set_comms_activity_indicator(whole ? 1 : -1);
    if (!whole) {
        co_return std::nullopt;
    }
    co_return std::move(result->data);
}

// Checks both passwords locally before sending. This is not a coroutine: a refusal comes back as a
// ready value, with nothing sent and the activity indicator unchanged. Otherwise password_command
// produces the code.
completion<std::int32_t> brannock::password_set(std::string existing_password, std::string new_password)
{
    const std::int32_t refusal = interface_unit_password::check_password_set(firmware_version(), existing_password, new_password);
    if (refusal != interface_unit_password::accepted) {
        return completion<std::int32_t>::from_value(refusal);
    }
    return password_command("SET PASSWORD", COMMS_PACKET_TYPE_PASSWORD_SET,
                            interface_unit_password::password_set_payload(existing_password, new_password));
}

// Takes the same two steps as password_set, but the check needs only the firmware version and the
// one password.
completion<std::int32_t> brannock::arm_unlock_set(std::string password, comms_arm_unlocked_settings setting)
{
    const std::int32_t refusal = interface_unit_password::check_arm_unlock_set(firmware_version(), password);
    if (refusal != interface_unit_password::accepted) {
        return completion<std::int32_t>::from_value(refusal);
    }
    return password_command("SET ARM UNLOCK", COMMS_PACKET_TYPE_ARM_UNLOCK_SET,
                            interface_unit_password::arm_unlock_set_payload(password, setting));
}

// Sends a prepared password payload and turns the outcome into one of the interface_unit_password
// codes. no_reply is also the answer when this object went away during the wait. Only the accepted
// code turns the indicator to 1, so a refusal by the unit shows as -1 although it did reply.
completion<std::int32_t> brannock::password_command(const char* name, comms_packet_types packet_type,
                                                    std::vector<std::uint8_t> payload)
{
    const std::weak_ptr<bool> alive = alive_watch_;
    const auto result =
        co_await request(name, packet_type, std::move(payload), command_timeout_ms, command_attempts).resume_on(dispatcher_);
    if (!result || alive.expired()) {
        co_return interface_unit_password::no_reply;
    }
    const std::int32_t code = interface_unit_password::judge_reply(result->success, result->data);
    set_comms_activity_indicator(code == interface_unit_password::accepted ? 1 : -1);
    co_return code;
}

// Calls the mux directly instead of request, so no log line, quality count or indicator change
// results. After the wait it uses only the local result and no member, hence no alive check. A
// reply shorter than a whole record gives an empty result, just like a failed exchange.
completion<std::optional<brannock_calibration_data>> brannock::calibration_get()
{
    const auto result = co_await ciu_unit_mux_
                            .txAsync(comms_constants::COMMS_ADDRESS_CIU, COMMS_PACKET_TYPE_CALIBRATION_GET, {}, true,
                                     command_timeout_ms, command_attempts, false)
                            .resume_on(dispatcher_);
    if (!result.success || !result.data) {
        co_return std::nullopt;
    }
    co_return brannock_calibration_data::from_wire(*result.data);
}

// Takes the record by value, so the caller's copy need not outlive the call. The result is that of
// the exchange alone; the reply is not compared with what was sent, unlike in set_key.
completion<bool> brannock::calibration_set(brannock_calibration_data data)
{
    const auto wire = data.to_wire();
    const auto result = co_await ciu_unit_mux_
                            .txAsync(comms_constants::COMMS_ADDRESS_CIU, COMMS_PACKET_TYPE_CALIBRATION_SET,
                                     std::vector<std::uint8_t>(wire.begin(), wire.end()), true, command_timeout_ms,
                                     command_attempts, false)
                            .resume_on(dispatcher_);
    co_return result.success;
}

// Runs one retrieval at a time. The cancellation source doubles as the running flag: it is present
// from the start of a retrieval until the reset below, and a call made meanwhile returns without a
// report to its handler. `handler` is held by reference across the wait and must stay alive until
// the retrieval ends.
completion<void> brannock::retrieve_log(unit_log_retrieve_event_handler& handler)
{
    if (log_cancellation_source_) {
        dbg_log_.log("brannock: log retrieval already running");
        co_return;
    }
    if (!log_) {
        // Nothing is known of the unit before its first status: report it as not answering.
        dbg_log_.log("brannock: log retrieval before the first status");
        handler.retrieve_update(unit_log::retrieve_status_no_answer);
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_watch_;
    log_cancellation_source_.emplace();
    // A shared copy, so the log stays alive during the wait even if this object is destroyed.
    const auto log = log_;
    const auto token = log_cancellation_source_->get_token();
    // The catch block only notes the failure, so the alive check and the reset below run the same
    // way after success and after an exception.
    bool failed = false;
    try {
        co_await log->retrieve_log(handler, token, ciu_unit_mux_, comms_constants::COMMS_ADDRESS_CIU, log_base_address,
                                   log_size_bytes, eeprom_page_size)
            .resume_on(dispatcher_);
    } catch (const std::exception& error) {
        failed = true;
        if (!alive.expired()) {
            dbg_log_.log(std::string("brannock: log retrieval failed: ") + error.what());
        }
    }
    if (alive.expired()) {
        co_return;
    }
    // Cleared before the failure report, so a handler that starts a new retrieval from that report
    // is not turned away as already running.
    log_cancellation_source_.reset();
    if (failed) {
        handler.retrieve_update(unit_log::retrieve_status_no_answer);
    }
}

// Only asks the running retrieval to stop. The source stays in place until retrieve_log finishes,
// so a new retrieval is still refused until then. With none running, nothing but the log line
// happens.
void brannock::log_retrieval_cancel()
{
    dbg_log_.log("brannock: log retrieval cancel");
    if (log_cancellation_source_) {
        log_cancellation_source_->request_stop();
    }
}

// False before the first status, when there is no log object yet. The local shared copy keeps the
// log alive while clearing, and no member is used after the wait.
completion<bool> brannock::clear_log()
{
    if (!log_) {
        co_return false;
    }
    const auto log = log_;
    co_return co_await log->clear_log(ciu_unit_mux_, comms_constants::COMMS_ADDRESS_CIU, log_base_address, log_size_bytes,
                                      eeprom_page_size)
        .resume_on(dispatcher_);
}

// Checks the image against this unit type and the version from the last applied status, and passes
// the resulting code on unchanged.
std::int32_t brannock::firmware_validate_image(std::span<const std::uint8_t> image) const
{
    return reprogram::verify_correct_firmware(image, comms_constants::COMMS_UNIT_TYPE_BRANNOCK, firmware_version());
}

// Refuses once the object has been destroyed; otherwise the answer is that of the updater's start.
// `handler` goes on by reference, so it has to live as long as the update reports to it.
bool brannock::firmware_reprogram(reprogram_events& handler, std::vector<std::uint8_t> image)
{
    if (destroyed_) {
        return false;
    }
    return firmware_update_.start(handler, ciu_unit_mux_, comms_constants::COMMS_ADDRESS_CIU, std::move(image));
}

void brannock::firmware_reprogram_cancel()
{
    // The page still gets the update's final report; only destroy stops the reports.
    firmware_update_.cancel();
}

}  // namespace Skorvan::DataModels
