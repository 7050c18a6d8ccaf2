// The firing-unit operations: status poll, cue and load tests with their waits, safety groups,
// requests for the firing page, calibration, and the log and firmware entry points.
#include "devices/radio_firing_unit.h"

#include "model/debug_log.h"

namespace Skorvan::DataModels {

namespace {

constexpr std::int32_t meter_window_samples = 10;
// The start asks for no reply, so a lost packet would go unnoticed; sending it several times makes
// a loss less likely to cost the test.
constexpr std::int32_t cue_test_start_attempts = 3;

// Gives for example "STATUS GET COMPLETED: result: True, attempts: 2, data_length: 40". A missing
// reply reads "NO DATA", which differs from an empty one, logged as length 0.
std::string completed_line(const char* name, const unit_protocol_tx_response& result)
{
    return std::string(name) + " COMPLETED: result: " + (result.success ? "True" : "False") +
           ", attempts: " + std::to_string(result.attempts) +
           ", data_length: " + (result.data ? std::to_string(result.data->size()) : std::string("NO DATA"));
}

// app_state() is compared as a plain integer, so a value outside the enum simply matches no state.
constexpr std::int32_t state(comms_vantor_app_states value) { return static_cast<std::int32_t>(value); }

// The begin state counts as running too; otherwise the wait would judge the counter before the
// test had finished.
bool cue_testing(std::int32_t app_state)
{
    return app_state == state(comms_vantor_app_states::APP_STATE_CUE_TEST_BEGIN) ||
           app_state == state(comms_vantor_app_states::APP_STATE_CUE_TESTING);
}

bool load_testing(std::int32_t app_state)
{
    return app_state == state(comms_vantor_app_states::APP_STATE_LOAD_TEST_BEGIN) ||
           app_state == state(comms_vantor_app_states::APP_STATE_LOAD_TESTING);
}

}  // namespace

// What tells one kind of test wait from the other.
struct radio_firing_unit::test_kind {
    const char* name;  // as logged
    bool (*running)(std::int32_t app_state);
    // Read through a member pointer after a poll, which lets one wait loop serve both kinds of
    // test.
    std::uint8_t (firing_unit::*counter)() const;
    // A cue test may not have begun yet when a poll arrives: an unchanged counter means "not yet"
    // unless the unit is disarmed.
    bool waits_for_start;

    static const test_kind cue;
    static const test_kind load;
};

const radio_firing_unit::test_kind radio_firing_unit::test_kind::cue{"Cue test", cue_testing,
                                                                     &firing_unit::cue_test_counter, true};
// do_load_test awaits its start transmission before the first poll, so an unchanged counter
// outside the testing states ends the wait as a failure.
const radio_firing_unit::test_kind radio_firing_unit::test_kind::load{"Load test", load_testing,
                                                                      &firing_unit::load_test_counter, false};

radio_firing_unit::radio_firing_unit(const debug_log& dbg_log, std::uint16_t unit_address, unit_protocol_mux& firing_unit_mux,
                                     ui_dispatcher& dispatcher, const firing_unit_status_layout& layout,
                                     const monotonic_time_source& clock)
    : dbg_log_(dbg_log), layout_(layout), firing_unit_mux_(firing_unit_mux), dispatcher_(dispatcher), clock_(clock),
      comms_quality_status_(dbg_log, meter_window_samples), signal_quality_status_(dbg_log, meter_window_samples)
{
    set_unit_address(unit_address);
    create_cue_test_results(cues_supported);
}

// Inside a destructor the virtual call resolves to this class's destroy, not to an override in a
// derived class. After an explicit destroy it does nothing.
radio_firing_unit::~radio_firing_unit() { destroy(); }

void radio_firing_unit::destroy()
{
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    dbg_log_.log(std::string(layout_.display_name) + ": destroy: unit address " + std::to_string(unit_address()));
    // Stopping comes before dropping the source, so a retrieval that still holds a token is told
    // to end.
    if (log_cancellation_source_) {
        log_cancellation_source_->request_stop();
        log_cancellation_source_.reset();
    }
    firmware_update_.end();
    // Expires the weak pointers held by suspended coroutines. Each of them tests its own copy
    // after resuming and leaves without touching members, which may be gone by then.
    alive_.reset();
}

// Sends one packet and resumes on the dispatcher. It sets the activity indicator to 0 but leaves
// the final 1 or -1 to the caller, since only the caller knows whether the answer is usable. An
// empty optional means the unit was destroyed during the wait, not that the request failed.
completion<std::optional<unit_protocol_tx_response>> radio_firing_unit::request(const char* name, comms_packet_types packet_type,
                                                                               std::vector<std::uint8_t> payload,
                                                                               bool reply_expected, std::int32_t timeout_ms,
                                                                               std::int32_t attempts)
{
    // Copied into the coroutine frame before the wait, so the later test needs no access to the
    // object itself.
    const std::weak_ptr<bool> alive = alive_watch_;
    set_comms_activity_indicator(0);
    auto result = co_await firing_unit_mux_
                      .txAsync(unit_address(), packet_type, std::move(payload), reply_expected, timeout_ms, attempts, false)
                      .resume_on(dispatcher_);
    if (alive.expired()) {
        co_return std::nullopt;
    }
    dbg_log_.log(completed_line(name, result));
    // A request without a reply says nothing about the link.
    if (reply_expected) {
        comms_quality_status_.add_quality(result.success, result.attempts);
    }
    co_return result;
}

completion<bool> radio_firing_unit::status_update()
{
    const std::weak_ptr<bool> alive = alive_watch_;
    dbg_log_.log("Get firing unit status for unit address: " + std::to_string(unit_address()));
    const auto result = co_await request("STATUS GET", COMMS_PACKET_TYPE_STATUS_GET, {}, true, status_timeout_ms,
                                         request_attempts)
                            .resume_on(dispatcher_);
    // The unit may also have been destroyed between the end of request and the resumption here, so
    // a result alone does not prove it is still alive.
    if (!result || alive.expired()) {
        co_return false;
    }
    // An answer shorter than the layout counts as a failure, even when the transmission succeeded;
    // a longer one is accepted.
    if (!result->success || !result->data || result->data->size() < layout_.length) {
        if (result->data) {
            status_update(std::span<const std::uint8_t>(*result->data));  // logs the short status
        }
        set_comms_activity_indicator(-1);
        co_return false;
    }
    set_comms_activity_indicator(1);
    status_update(std::span<const std::uint8_t>(*result->data));
    co_return true;
}

// Waits for the configured pause without blocking the dispatcher thread; false means the unit was
// destroyed meanwhile. With a pause of zero there is no wait at all.
completion<bool> radio_firing_unit::pause_between_polls()
{
    const std::weak_ptr<bool> alive = alive_watch_;
    if (wait_limits_.poll_pause.count() > 0) {
        completion_source<void> elapsed;
        auto timer = dispatcher_.create_timer();
        // The timer stops itself on its first tick, so the completion is set once. The timer
        // object lives in this coroutine's frame and therefore outlasts the wait.
        timer->start(wait_limits_.poll_pause, [once = timer.get(), elapsed] {
            once->stop();
            elapsed.set_value({});
        });
        co_await elapsed.get_completion().resume_on(dispatcher_);
    }
    co_return !alive.expired();
}

completion<bool> radio_firing_unit::do_cue_test()
{
    // Must be read before the start is sent: the wait recognises a finished test by this counter
    // having changed.
    const std::uint8_t counter = cue_test_counter();
    dbg_log_.log("Do cue test: " + std::to_string(unit_address()) + ", current_test_counter: " + std::to_string(counter));
    set_comms_activity_indicator(0);
    // Not awaited: the start's three transmissions leave before the first status poll, which is
    // queued behind them.
    (void)firing_unit_mux_.txAsync(unit_address(), COMMS_PACKET_TYPE_CUE_TEST_START, {}, false, 0, cue_test_start_attempts,
                                   false);
    co_return co_await do_cue_test(counter).resume_on(dispatcher_);
}

// Only waits, sending no start. The caller passes the counter value it read before the test began.
completion<bool> radio_firing_unit::do_cue_test(std::uint8_t current_test_counter)
{
    return wait_for_test_result(test_kind::cue, current_test_counter);
}

completion<bool> radio_firing_unit::do_load_test()
{
    const std::weak_ptr<bool> alive = alive_watch_;
    const std::uint8_t counter = load_test_counter();
    dbg_log_.log("Do load test: " + std::to_string(unit_address()) + ", current_test_counter: " + std::to_string(counter));
    set_comms_activity_indicator(0);
    // The start expects no reply, so its result is not examined; whether the test took place shows
    // only in the counter.
    co_await firing_unit_mux_
        .txAsync(unit_address(), COMMS_PACKET_TYPE_LOAD_TEST_START, {}, false, 0, load_test_start_attempts, false)
        .resume_on(dispatcher_);
    if (alive.expired()) {
        co_return false;
    }
    co_return co_await do_load_test(counter).resume_on(dispatcher_);
}

completion<bool> radio_firing_unit::do_load_test(std::uint8_t current_test_counter)
{
    return wait_for_test_result(test_kind::load, current_test_counter);
}

// Polls until the test is over and tells whether it was counted. For a cue test started at counter
// 7, a poll in a testing state continues, an armed unit still at 7 continues, and a non-testing
// state with counter 8 returns true. A disarmed unit still at 7 returns false. A failed poll ends
// the wait at once, without another try.
completion<bool> radio_firing_unit::wait_for_test_result(const test_kind& kind, std::uint8_t current_test_counter)
{
    const std::weak_ptr<bool> alive = alive_watch_;
    const auto give_up_at = clock_.now() + wait_limits_.deadline;
    for (bool first = true;; first = false) {
        if (!first && !co_await pause_between_polls().resume_on(dispatcher_)) {
            co_return false;
        }
        // The first poll happens whatever the deadline. The limit is checked only between polls,
        // so a poll already under way can carry the wait past it.
        if (!first && clock_.now() >= give_up_at) {
            dbg_log_.log(std::string(kind.name) + " wait gave up: unit address " + std::to_string(unit_address()));
            set_comms_activity_indicator(-1);
            co_return false;
        }
        const bool answered = co_await status_update().resume_on(dispatcher_);
        if (alive.expired()) {
            co_return false;
        }
        if (!answered) {
            set_comms_activity_indicator(-1);
            co_return false;
        }
        // The counter is not looked at while the test runs; the deadline still bounds these
        // rounds.
        if (kind.running(app_state())) {
            continue;
        }
        const std::uint8_t counter = (this->*kind.counter)();
        if (kind.waits_for_start && counter == current_test_counter &&
            app_state() != state(comms_vantor_app_states::APP_STATE_DISARMED)) {
            continue;  // the test has not started yet
        }
        // Tests for a difference rather than an increase, because the counter is one byte: a step
        // from 255 to 0 still counts as a new test.
        const bool counted = counter != current_test_counter;
        // The successful poll has already set the indicator to 1, so an uncounted test has to turn
        // it back to -1.
        set_comms_activity_indicator(counted ? 1 : -1);
        co_return counted;
    }
}

// Changes only the local assignments; the unit learns of them through send_safety_groups. The
// announcements name the whole property and not the cue, so a listener must read the groups again.
void radio_firing_unit::set_cue_safety_groups(std::int32_t cue, std::uint32_t material_groups, std::uint32_t position_groups)
{
    if (!cue_in_range(cue)) {
        dbg_log_.log("set_cue_safety_groups: cue " + std::to_string(cue) + " refused");
        return;
    }
    const auto i = static_cast<std::size_t>(cue);
    set_property(material_safety_groups_private_[i], material_groups, "material_safety_group_assignments");
    set_property(position_safety_groups_private_[i], position_groups, "position_safety_group_assignments");
}

// A cue out of range reads as 0 instead of indexing past the array.
std::uint32_t radio_firing_unit::get_cue_material_safety_groups(std::int32_t cue) const
{
    return cue_in_range(cue) ? material_safety_groups_private_[static_cast<std::size_t>(cue)] : 0;
}

std::uint32_t radio_firing_unit::get_cue_position_safety_groups(std::int32_t cue) const
{
    return cue_in_range(cue) ? position_safety_groups_private_[static_cast<std::size_t>(cue)] : 0;
}

// Each cue takes eight bytes, the material groups and then the position groups, both big-endian.
// Cue 2 thus starts at byte 16.
std::vector<std::uint8_t> radio_firing_unit::safety_groups_payload() const
{
    std::vector<std::uint8_t> payload(groups_payload_length);
    std::size_t at = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(cues_supported); ++i) {
        at = comms_constants::comms_data_write_u32be(payload, at, material_safety_groups_private_[i]);
        at = comms_constants::comms_data_write_u32be(payload, at, position_safety_groups_private_[i]);
    }
    return payload;
}

completion<bool> radio_firing_unit::send_safety_groups()
{
    const std::weak_ptr<bool> alive = alive_watch_;
    dbg_log_.log("Send safety groups to unit address: " + std::to_string(unit_address()));
    const auto result = co_await request("GROUPS SEND", COMMS_PACKET_TYPE_GROUPS, safety_groups_payload(), true,
                                         status_timeout_ms, request_attempts)
                            .resume_on(dispatcher_);
    if (!result || alive.expired()) {
        co_return false;
    }
    // Success here means the request was answered; the content of the reply is not examined.
    set_comms_activity_indicator(result->success ? 1 : -1);
    co_return result->success;
}

completion<unit_protocol_tx_response> radio_firing_unit::send_packet(comms_packet_types packet_type,
                                                                     std::vector<std::uint8_t> payload, bool reply_expected,
                                                                     std::int32_t response_timeout_ms,
                                                                     std::int32_t transmit_attempts)
{
    const std::weak_ptr<bool> alive = alive_watch_;
    dbg_log_.log("Send packet to unit address: " + std::to_string(unit_address()));
    const auto result = co_await request("SEND", packet_type, std::move(payload), reply_expected, response_timeout_ms,
                                         transmit_attempts)
                            .resume_on(dispatcher_);
    if (!result || alive.expired()) {
        // Destruction during the wait is reported as a failed send that used up its attempts, so
        // the caller needs no separate case for it.
        co_return unit_protocol_tx_response{false, transmit_attempts, std::nullopt};
    }
    set_comms_activity_indicator(result->success ? 1 : -1);
    co_return *result;
}

// Calls the mux directly instead of request, so neither the activity indicator nor the link
// quality changes. No member is used after the wait, which is why there is no alive test.
completion<std::optional<vantor_calibration_data>> radio_firing_unit::calibration_get()
{
    const auto result = co_await firing_unit_mux_
                            .txAsync(unit_address(), COMMS_PACKET_TYPE_CALIBRATION_GET, {}, true, status_timeout_ms,
                                     request_attempts, false)
                            .resume_on(dispatcher_);
    if (!result.success || !result.data) {
        co_return std::nullopt;
    }
    co_return vantor_calibration_data::from_wire(*result.data);
}

completion<bool> radio_firing_unit::calibration_set(vantor_calibration_data calib)
{
    const auto wire = calib.to_wire();
    const auto result = co_await firing_unit_mux_
                            .txAsync(unit_address(), COMMS_PACKET_TYPE_CALIBRATION_SET,
                                     std::vector<std::uint8_t>(wire.begin(), wire.end()), true, status_timeout_ms,
                                     request_attempts, false)
                            .resume_on(dispatcher_);
    // Returns the transmission's success only; any data in the reply is ignored.
    co_return result.success;
}

// Runs one log retrieval at a time, with the cancellation source doubling as the "running" mark.
// The handler is held by reference across the wait, so the caller must keep it alive until the
// completion ends.
completion<void> radio_firing_unit::retrieve_log(unit_log_retrieve_event_handler& event_handler)
{
    if (!log_) {
        co_return;  // nothing is known of the unit before its first status
    }
    if (log_cancellation_source_) {
        dbg_log_.log(std::string(layout_.display_name) + ": log retrieval already running");
        co_return;
    }
    dbg_log_.log(std::string(layout_.display_name) + ": log retrieval for unit address " + std::to_string(unit_address()));
    const std::weak_ptr<bool> alive = alive_watch_;
    log_cancellation_source_.emplace();
    // This local copy keeps the log in use for the whole retrieval, even if the unit is destroyed
    // while it waits.
    const auto log = log_;
    const auto token = log_cancellation_source_->get_token();
    bool failed = false;
    try {
        co_await log->retrieve_log(event_handler, token, firing_unit_mux_, unit_address(), log_base_address, log_size_bytes,
                                   eeprom_page_size)
            .resume_on(dispatcher_);
    } catch (const std::exception& error) {
        failed = true;
        if (!alive.expired()) {
            dbg_log_.log(std::string(layout_.display_name) + ": log retrieval failed: " + error.what());
        }
    }
    // After destruction neither the source nor the handler is touched; destroy has already dropped
    // the source.
    if (alive.expired()) {
        co_return;
    }
    // Cleared before the handler hears of a failure, so a handler that starts a new retrieval from
    // that call is not refused as already running.
    log_cancellation_source_.reset();
    if (failed) {
        event_handler.retrieve_update(unit_log::retrieve_status_no_answer);
    }
}

// Only asks the retrieval to stop. The source stays in place until retrieve_log resumes, so a new
// retrieval is refused until then.
void radio_firing_unit::log_retrieval_cancel()
{
    dbg_log_.log(std::string(layout_.display_name) + ": log retrieval cancel");
    if (log_cancellation_source_) {
        log_cancellation_source_->request_stop();
    }
}

completion<bool> radio_firing_unit::clear_log()
{
    if (!log_) {
        co_return false;
    }
    // As in retrieve_log, the copy keeps the log alive across the wait.
    const auto log = log_;
    co_return co_await log->clear_log(firing_unit_mux_, unit_address(), log_base_address, log_size_bytes, eeprom_page_size)
        .resume_on(dispatcher_);
}

// Judges the image against this model's unit type and the firmware version currently held, so the
// result depends on a status having supplied that version.
std::int32_t radio_firing_unit::firmware_validate_image(std::span<const std::uint8_t> image) const
{
    return reprogram::verify_correct_firmware(image, static_cast<std::uint8_t>(layout_.unit_type), firmware_version());
}

bool radio_firing_unit::firmware_reprogram(reprogram_events& handler, std::vector<std::uint8_t> image)
{
    // destroy has ended the updater, so no new update may start and report to a page afterwards.
    if (destroyed_) {
        return false;
    }
    return firmware_update_.start(handler, firing_unit_mux_, unit_address(), std::move(image));
}

void radio_firing_unit::firmware_reprogram_cancel()
{
    // The page still gets the update's final report; only destroy stops the reports.
    firmware_update_.cancel();
}

}  // namespace Skorvan::DataModels
