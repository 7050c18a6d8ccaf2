// The timecode interface unit's operations on the unit itself: the status poll that feeds both
// snapshots, passwords, arm unlock, calibration, and the log and firmware entry points. Every
// awaited request continues on the shared thread pool.
#include "devices/terrowin.h"

#include "devices/interface_unit_password.h"
#include "clocks/timecode_utils.h"
#include "model/debug_log.h"
#include "platform/thread_pool.h"

#include <chrono>
#include <ctime>
#include <exception>

namespace Skorvan::DataModels {

namespace {

constexpr std::int32_t status_timeout_ms = 500;
// A status request is sent once and a lost reply is simply reported as unanswered; the commands
// below get three attempts.
constexpr std::int32_t status_attempts = 1;
constexpr std::int32_t command_timeout_ms = 500;
constexpr std::int32_t command_attempts = 3;
constexpr std::size_t status_request_length = 4;

// The log range runs from 0x2C000 up to, but not including, 0x3C000, which is 256 pages of 0x100
// bytes.
constexpr std::uint32_t log_base_address = 0x2C000;
constexpr std::uint32_t log_size_bytes = 0x10000;
constexpr std::uint16_t eeprom_page_size = 0x100;

// Milliseconds from 0001-01-01 to 1970-01-01.
constexpr std::int64_t year_one_to_unix_epoch_ms = 62'135'596'800'000;

std::string completed_line(const char* name, const unit_protocol_tx_response& result)
{
    return std::string(name) + " COMPLETED: result: " + (result.success ? "True" : "False") +
           ", attempts: " + std::to_string(result.attempts) +
           ", data_length: " + (result.data ? std::to_string(result.data->size()) : std::string("NO DATA"));
}

// The unit's request-time field: the local date and time in milliseconds since 0001-01-01, low
// 32 bits.
std::uint32_t local_date_time_ms(const wall_time_source& wall)
{
    const auto now = wall.now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // If the conversion to local time fails, the offset falls back to 0 and the field carries UTC
    // instead.
    const long utc_offset_s = localtime_r(&seconds, &local) != nullptr ? local.tm_gmtoff : 0;
    const std::int64_t unix_ms = std::chrono::floor<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // The sum is made in 64 bits and only then cut to 32. At the Unix epoch with an offset of
    // +3600 s it is 62,135,600,400,000, of which the cast keeps 308,528,768. The field therefore
    // wraps about every 49.7 days.
    return static_cast<std::uint32_t>(unix_ms + static_cast<std::int64_t>(utc_offset_s) * 1000 + year_one_to_unix_epoch_ms);
}

// The same ticks as timecode_utils::local_ticks, for a moment already read.
std::int64_t local_ticks_of(monotonic_time_source::time_point at)
{
    using ticks_100ns = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    return std::chrono::duration_cast<ticks_100ns>(at.time_since_epoch()).count();
}

// Wraps after 2^32 ms, so a single value means little. The unsigned difference of two values is
// still right across a wrap, as long as the moments lie less than 49.7 days apart.
std::uint32_t monotonic_ms(monotonic_time_source::time_point at)
{
    return static_cast<std::uint32_t>(std::chrono::floor<std::chrono::milliseconds>(at.time_since_epoch()).count());
}

// Continues an awaiting coroutine through `next`, noting the moment the result was handed over:
// for a multiplexer transaction, when the worker matched the reply.
class arrival_stamp final : public executor {
public:
    // Both references are kept, not copied, so the clock and the next executor must outlive the
    // wait that resumes through this object.
    arrival_stamp(const monotonic_time_source& clock, executor& next) : clock_(clock), next_(next) {}

    // The stamp is taken before the work is forwarded, so time the continuation spends queued in
    // `next_` is not counted, and the write is finished before another thread can read it.
    void execute(std::function<void()> work) override
    {
        arrived_at_ = clock_.now();  // read by the resumed coroutine, after the hand-over below
        next_.execute(std::move(work));
    }

    monotonic_time_source::time_point arrived_at() const { return arrived_at_; }

private:
    const monotonic_time_source& clock_;
    executor& next_;
    monotonic_time_source::time_point arrived_at_{};
};

}  // namespace

// Concurrent callers share one request: whoever comes while a poll is in flight gets that poll's
// completion. The lock spans both the check and the store, so two callers cannot both start one.
completion<bool> terrowin::status_update()
{
    std::unique_lock lock(status_lock_);
    if (in_flight_status_) {
        return *in_flight_status_;
    }
    auto pass = background_work_gate::enter(work_gate_);
    if (!pass) {
        return completion<bool>::from_value(false);
    }
    completion_source<bool> done;
    in_flight_status_ = done.get_completion();
    // Copied while the lock is held, because the request may finish and reset `in_flight_status_`
    // before this method returns.
    const completion<bool> result = *in_flight_status_;
    // run_status_request takes `status_lock_` itself, possibly on this very thread, so the lock
    // has to be released first.
    lock.unlock();
    run_status_request(done, std::move(pass));
    return result;
}

// `done` and `pass` are taken by value so that they live in the coroutine frame across the wait.
// Nobody awaits the returned completion; the outcome reaches callers through `done`.
completion<void> terrowin::run_status_request(completion_source<bool> done, [[maybe_unused]] background_work_gate::pass pass)
{
    bool answered = false;
    // An exception counts as no answer. If it escaped, `in_flight_status_` would stay set and
    // later callers would be handed a poll that never completes.
    try {
        answered = co_await status_exchange().resume_on(thread_pool::shared());
    } catch (const std::exception& error) {
        dbg_log_.log(std::string("STATUS GET: failed: ") + error.what());
    }
    {
        // Cleared before the result is announced, so a caller resuming on it starts a new request.
        const std::lock_guard lock(status_lock_);
        in_flight_status_.reset();
    }
    done.set_value(answered);
    // `pass` is released last: destroy may end the unit from then on.
}

completion<bool> terrowin::status_exchange()
{
    std::vector<std::uint8_t> payload(status_request_length);
    comms_constants::comms_data_write_u32be(payload, 0, local_date_time_ms(wall_));
    // Start of the round trip; apply_status takes half of the time from here to the arrival stamp
    // as the link delay.
    const auto requested_at = clock_.now();
    set_comms_activity_indicator(0);
    // A local of the coroutine, so it stays alive in the frame while the transaction is pending
    // and can be read after the resume.
    arrival_stamp arrival(clock_, thread_pool::shared());
    const auto result = co_await ciu_unit_mux_
                            .txAsync(comms_constants::COMMS_ADDRESS_TIU, COMMS_PACKET_TYPE_STATUS_GET, std::move(payload),
                                     true, status_timeout_ms, status_attempts, false)
                            .resume_on(arrival);
    // The unit may have been destroyed during the wait, so this comes before the indicator, the
    // quality figures or the snapshots are touched.
    if (destroyed_.load()) {
        co_return false;
    }
    dbg_log_.log(completed_line("STATUS GET", result));
    // Failed transactions are counted too, which is why this precedes the success test.
    comms_quality_status_.add_quality(result.success, result.attempts);
    if (!result.success || !result.data) {
        set_comms_activity_indicator(-1);
        co_return false;
    }
    auto status = terrowin_status::parse(*result.data);
    if (!status) {
        // A cut-off status is not applied at all, so no property or snapshot mixes two polls.
        dbg_log_.log("STATUS GET: status of " + std::to_string(result.data->size()) + " bytes is too short, ignored");
        set_comms_activity_indicator(-1);
        co_return false;
    }
    // The indicator goes to 0 when a request starts, then to 1 for a usable status or -1 for a
    // failed or cut-off one.
    set_comms_activity_indicator(1);
    apply_status(std::move(*status), requested_at, arrival.arrived_at());
    co_return true;
}

void terrowin::apply_status(terrowin_status status, monotonic_time_source::time_point requested_at,
                            monotonic_time_source::time_point arrived_at)
{
    // Held to the end of the method, so two statuses cannot interleave their properties and
    // snapshots. `operations_lock_` is taken inside it further down; code needing both must keep
    // that order.
    const std::lock_guard parse(parse_lock_);
    set_firmware_version(status.firmware_version);
    set_serial_number(status.serial_number);
    set_arm_lock_state(status.arm_lock_state);
    // Without a supply reading both values are zeroed, so figures from an earlier poll do not
    // linger.
    if (!status.supply_volts_present) {
        set_power_supply_volts(0.0);
        set_power_supply_state(0);
    } else {
        set_power_supply_state(status.power_supply_state);
        set_power_supply_volts(status.power_supply_volts);
    }

    // Half the round trip, rounded down: a request at 10,000 ms answered at 10,047 ms gives 47 >>
    // 1 = 23 ms. The unsigned subtraction also holds when the millisecond count wraps in between.
    const std::uint32_t comms_delay = (monotonic_ms(arrived_at) - monotonic_ms(requested_at)) >> 1;
    const std::int64_t arrived_ticks = local_ticks_of(arrived_at);
    status.fsk->comms_delay = comms_delay;
    // Running is sticky: once one status had a valid time, each later snapshot inherits the mark
    // even if its own time is invalid. The previous snapshot must be read before set_fsk_snapshot
    // replaces it, and has to exist.
    status.fsk->is_running = get_fsk_snapshot()->is_running || status.fsk->time_valid;
    // Delay and running mark are filled in beforehand because the move gives the snapshot away.
    set_fsk_snapshot(std::move(status.fsk), arrived_ticks);
    status.smpte->comms_delay = comms_delay;
    status.smpte->is_running = get_smpte_snapshot()->is_running || status.smpte->time_valid;
    set_smpte_snapshot(std::move(status.smpte), arrived_ticks);

    const std::lock_guard lock(operations_lock_);
    // The log is created by the first applied status, when the serial number is known. Later
    // statuses keep the same object.
    if (!log_) {
        log_ = std::make_shared<unit_log>(dbg_log_, comms_constants::COMMS_UNIT_TYPE_TERROWIN, "TERROWIN", serial_number());
    }
}

// An empty result means the gate refused the work or the unit was destroyed meanwhile. A
// transaction that failed still comes back as a response, with `success` false. The indicator is
// left at 0 for the caller to settle once it has judged the reply.
completion<std::optional<unit_protocol_tx_response>> terrowin::request(const char* name, comms_packet_types packet_type,
                                                                       std::vector<std::uint8_t> payload,
                                                                       std::int32_t timeout_ms, std::int32_t attempts)
{
    auto pass = background_work_gate::enter(work_gate_);
    if (!pass) {
        co_return std::nullopt;
    }
    set_comms_activity_indicator(0);
    auto result = co_await ciu_unit_mux_
                      .txAsync(comms_constants::COMMS_ADDRESS_TIU, packet_type, std::move(payload), true, timeout_ms,
                               attempts, false)
                      .resume_on(thread_pool::shared());
    if (destroyed_.load()) {
        co_return std::nullopt;
    }
    dbg_log_.log(completed_line(name, result));
    comms_quality_status_.add_quality(result.success, result.attempts);
    co_return result;
}

// `name` is kept as a bare pointer across the wait and read for the log line afterwards, so it
// must outlive the command; the callers here pass string literals.
completion<std::int32_t> terrowin::password_command(const char* name, comms_packet_types packet_type,
                                                    std::vector<std::uint8_t> payload)
{
    auto pass = background_work_gate::enter(work_gate_);
    if (!pass) {
        co_return interface_unit_password::no_reply;
    }
    const auto result = co_await request(name, packet_type, std::move(payload), command_timeout_ms, command_attempts)
                            .resume_on(thread_pool::shared());
    // Checked again although request already did, because destroy may run between its return and
    // this resume.
    if (!result || destroyed_.load()) {
        co_return interface_unit_password::no_reply;
    }
    const std::int32_t code = interface_unit_password::judge_reply(result->success, result->data);
    // A reply that arrives but is judged as anything other than accepted also shows as -1, not
    // just a missing one.
    set_comms_activity_indicator(code == interface_unit_password::accepted ? 1 : -1);
    co_return code;
}

completion<std::int32_t> terrowin::password_set(std::string existing_password, std::string new_password)
{
    // Checked locally first: a refusal completes at once with its code, and nothing is sent to the
    // unit.
    const std::int32_t refusal = interface_unit_password::check_password_set(firmware_version(), existing_password,
                                                                             new_password, password_first_firmware);
    if (refusal != interface_unit_password::accepted) {
        return completion<std::int32_t>::from_value(refusal);
    }
    return password_command("SET PASSWORD", COMMS_PACKET_TYPE_PASSWORD_SET,
                            interface_unit_password::password_set_payload(existing_password, new_password));
}

completion<std::int32_t> terrowin::arm_unlock_set(std::string password, comms_arm_unlocked_settings setting)
{
    // Same pattern as password_set: a locally refused request never reaches the multiplexer.
    const std::int32_t refusal =
        interface_unit_password::check_arm_unlock_set(firmware_version(), password, password_first_firmware);
    if (refusal != interface_unit_password::accepted) {
        return completion<std::int32_t>::from_value(refusal);
    }
    return password_command("SET ARM UNLOCK", COMMS_PACKET_TYPE_ARM_UNLOCK_SET,
                            interface_unit_password::arm_unlock_set_payload(password, setting));
}

// Goes to the multiplexer directly rather than through request, so it leaves the indicator and
// quality figures alone. A refused gate, a failed transaction and a reply under 6 bytes all come
// back as none.
completion<std::optional<terrowin_calibration_data>> terrowin::calibration_get()
{
    auto pass = background_work_gate::enter(work_gate_);
    if (!pass) {
        co_return std::nullopt;
    }
    const auto result = co_await ciu_unit_mux_
                            .txAsync(comms_constants::COMMS_ADDRESS_TIU, COMMS_PACKET_TYPE_CALIBRATION_GET, {}, true,
                                     command_timeout_ms, command_attempts, false)
                            .resume_on(thread_pool::shared());
    if (!result.success || !result.data) {
        co_return std::nullopt;
    }
    co_return terrowin_calibration_data::from_wire(*result.data);
}

completion<bool> terrowin::calibration_set(terrowin_calibration_data data)
{
    auto pass = background_work_gate::enter(work_gate_);
    if (!pass) {
        co_return false;
    }
    const auto wire = data.to_wire();
    const auto result = co_await ciu_unit_mux_
                            .txAsync(comms_constants::COMMS_ADDRESS_TIU, COMMS_PACKET_TYPE_CALIBRATION_SET,
                                     std::vector<std::uint8_t>(wire.begin(), wire.end()), true, command_timeout_ms,
                                     command_attempts, false)
                            .resume_on(thread_pool::shared());
    // Reports the transaction's success only; the contents of the reply are not examined.
    co_return result.success;
}

// `handler` is held by reference across the whole retrieval and must stay alive until the returned
// completion is done.
completion<void> terrowin::retrieve_log(unit_log_retrieve_event_handler& handler)
{
    auto pass = background_work_gate::enter(work_gate_);
    if (!pass) {
        handler.retrieve_update(unit_log::retrieve_status_no_answer);
        co_return;
    }
    std::shared_ptr<unit_log> log;
    std::stop_token token;
    {
        // The presence of `log_cancellation_source_` is the running mark. Testing and setting it
        // under one lock keeps a second retrieval from starting beside the first.
        const std::lock_guard lock(operations_lock_);
        if (log_cancellation_source_) {
            dbg_log_.log("terrowin: log retrieval already running");
            co_return;
        }
        if (log_) {
            // This copy of the shared pointer keeps the log alive during the retrieval without
            // holding the lock across the wait.
            log = log_;
            log_cancellation_source_.emplace();
            token = log_cancellation_source_->get_token();
        }
    }
    if (!log) {
        // Nothing is known of the unit before its first status: report it as not answering.
        dbg_log_.log("terrowin: log retrieval before the first status");
        handler.retrieve_update(unit_log::retrieve_status_no_answer);
        co_return;
    }
    bool failed = false;
    try {
        co_await log->retrieve_log(handler, token, ciu_unit_mux_, comms_constants::COMMS_ADDRESS_TIU, log_base_address,
                                   log_size_bytes, eeprom_page_size)
            .resume_on(thread_pool::shared());
    } catch (const std::exception& error) {
        failed = true;
        dbg_log_.log(std::string("terrowin: log retrieval failed: ") + error.what());
    }
    {
        // Reset after success, cancellation and failure alike; a source left behind would make
        // every later retrieval look already running.
        const std::lock_guard lock(operations_lock_);
        log_cancellation_source_.reset();
    }
    // Reported after the reset and outside the lock, so a handler that calls log_retrieval_running
    // gets false and does not block on `operations_lock_`.
    if (failed) {
        handler.retrieve_update(unit_log::retrieve_status_no_answer);
    }
}

// Only asks for a stop. The source stays in place until retrieve_log has finished, so
// log_retrieval_running remains true until then.
void terrowin::log_retrieval_cancel()
{
    dbg_log_.log("terrowin: log retrieval cancel");
    const std::lock_guard lock(operations_lock_);
    if (log_cancellation_source_) {
        log_cancellation_source_->request_stop();
    }
}

bool terrowin::log_retrieval_running() const
{
    const std::lock_guard lock(operations_lock_);
    return log_cancellation_source_.has_value();
}

// Null until the first status has been applied; the caller shares ownership of what it gets.
std::shared_ptr<unit_log> terrowin::log() const
{
    const std::lock_guard lock(operations_lock_);
    return log_;
}

completion<bool> terrowin::clear_log()
{
    auto pass = background_work_gate::enter(work_gate_);
    // `this->` is needed because the local variable hides the method of the same name. The log may
    // still be null here, which is tested together with the pass.
    const auto log = this->log();
    if (!pass || !log) {
        co_return false;
    }
    co_return co_await log->clear_log(ciu_unit_mux_, comms_constants::COMMS_ADDRESS_TIU, log_base_address, log_size_bytes,
                                      eeprom_page_size)
        .resume_on(thread_pool::shared());
}

// Compares the image against this unit's type and last reported firmware version; nothing is sent.
std::int32_t terrowin::firmware_validate_image(std::span<const std::uint8_t> image) const
{
    return reprogram::verify_correct_firmware(image, comms_constants::COMMS_UNIT_TYPE_TERROWIN, firmware_version());
}

// Does not wait for the update: it hands over the image, returns what start answers, and leaves
// later reports to `handler`.
bool terrowin::firmware_reprogram(reprogram_events& handler, std::vector<std::uint8_t> image)
{
    if (destroyed_.load()) {
        return false;
    }
    return firmware_update_.start(handler, ciu_unit_mux_, comms_constants::COMMS_ADDRESS_TIU, std::move(image));
}

void terrowin::firmware_reprogram_cancel()
{
    // The page still gets the update's final report; only destroy stops the reports.
    firmware_update_.cancel();
}

}  // namespace Skorvan::DataModels
