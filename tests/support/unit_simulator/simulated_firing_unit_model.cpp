/*
 * Plays a firing unit by letting packet handlers change one shared state, which status replies
 * then encode at the offsets of the unit's kind. There is no clock: a running test moves on when a
 * status request is answered, so a caller has to poll to see it finish. A handler that returns an
 * empty byte_vector acknowledges the packet, while std::nullopt leaves it unanswered. Handlers run
 * under the state lock and so call the private helpers without locking; the public accessors take
 * state_mutex_ themselves.
 */
#include "support/unit_simulator/simulated_firing_unit_model.h"

#include <algorithm>
#include <limits>

namespace Skorvan::testing {

namespace {

// Marks a field that a kind does not send. Only put_byte() checks for it, so arm_volts and cues,
// which are written without that check, need a real offset in every table.
constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// Where each model puts the fields after byte 30; the simulator's own table, kept apart from
// the code under test.
struct sim_status_offsets {
    std::uint8_t unit_type;
    std::size_t supply_percent, arm_valid, arm_volts, arm_percent, load_counter, load_result, load_amps;
    std::size_t battery_counter, battery_result, cue_counter, cues, signal_counter, signal_dbm;
};

// The 16 cues take 3 bytes each, 48 in all: 42 to 89 here, which puts the signal bytes at 90 and
// 91, the end of a 92-byte status. For quellix 39 + 48 = 87, and its last byte is 88 of 89.
constexpr sim_status_offsets vantor_offsets{3, 31, 32, 33, 35, 36, 37, 38, 39, 40, 41, 42, 90, 91};
constexpr sim_status_offsets quellix_offsets{0, none, 31, 32, none, 34, none, 35, 36, 37, 38, 39, 87, 88};

// Every unit type other than quellix's gets the vantor layout, so a further kind with its own
// layout needs a table and a case here besides its sim_firing_unit_kind row.
const sim_status_offsets& offsets_of(const sim_firing_unit_kind& kind)
{
    return kind.unit_type == quellix_offsets.unit_type ? quellix_offsets : vantor_offsets;
}

void put_byte(byte_vector& bytes, std::size_t offset, std::uint8_t value)
{
    if (offset != none) {
        bytes.at(offset) = value;
    }
}

}  // namespace

simulated_firing_unit_model::simulated_firing_unit_model(std::uint16_t address, const sim_firing_unit_kind& kind,
                                                         std::uint32_t serial, std::uint16_t firmware_version)
    : simulated_firing_unit(address, kind, serial, firmware_version)
{
    // Until a script is set, a finished cue test reports flags 1 and 4.7 ohms (47 tenths) for each
    // cue.
    for (auto& cue : cue_script_.cue_results) {
        cue = {1, 47};
    }
    // The base constructor has already registered a handler for this packet that only builds the
    // status; this one also counts the reply and moves the tests on.
    on(sim_packet::status_get, [this](const sim_frames::unit_frame&) { return answer_status(); });
    on(sim_fu_packet::cue_test_start, [this](const sim_frames::unit_frame& request) -> std::optional<byte_vector> {
        start_test(cue_test_, cue_script_, sim_fu_state::cue_testing, cue_test_starts_, request.id);
        return std::nullopt;
    });
    on(sim_fu_packet::load_test_start, [this](const sim_frames::unit_frame& request) -> std::optional<byte_vector> {
        start_test(load_test_, load_script_, sim_fu_state::load_testing, load_test_starts_, request.id);
        return std::nullopt;
    });
    on(sim_fu_packet::groups, [this](const sim_frames::unit_frame& request) {
        groups_.push_back(request.payload);
        return byte_vector{};
    });
    on(sim_fu_packet::schedules_clear_all, [this](const sim_frames::unit_frame&) {
        schedule_.clear();
        ++schedule_clears_;
        return byte_vector{};
    });
    on(sim_fu_packet::schedule_add, [this](const sim_frames::unit_frame& request) -> std::optional<byte_vector> {
        if (request.address == sim_address::broadcast) {
            add_manual_entries(request);
            return std::nullopt;
        }
        return add_schedule(request);
    });
    on(sim_fu_packet::arm, [this](const sim_frames::unit_frame& request) -> std::optional<byte_vector> {
        arm_payloads_.push_back(request.payload);
        if (status_.arm_lock == 0) {
            status_.app_state = sim_fu_state::armed;
        }
        return std::nullopt;
    });
    on(sim_fu_packet::disarm, [this](const sim_frames::unit_frame&) -> std::optional<byte_vector> {
        ++disarms_;
        status_.app_state = sim_fu_state::disarmed;
        return std::nullopt;
    });
    on(sim_fu_packet::master_overrides, [this](const sim_frames::unit_frame& request) -> std::optional<byte_vector> {
        overrides_.push_back(request.payload);
        return std::nullopt;
    });
    on(sim_packet::calibration_get, [this](const sim_frames::unit_frame&) { return calibration_; });
    // The write is cut to 86 bytes, so the last 4 of the 90-byte record keep their values. A
    // shorter payload changes only as many leading bytes as it has.
    on(sim_packet::calibration_set, [this](const sim_frames::unit_frame& request) {
        const std::size_t n = std::min(request.payload.size(), calibration_write_length);
        std::copy_n(request.payload.begin(), n, calibration_.begin());
        return byte_vector{};
    });
}

// Bytes 20 to 30 lie alike in both kinds; the later ones go through the offset table. header()
// locks state_mutex_ although answer_status() already runs under it, so this relies on a mutex
// that the same thread can lock again.
byte_vector simulated_firing_unit_model::build_status() const
{
    const auto& at = offsets_of(kind());
    const auto& s = status_;
    byte_vector payload(kind().status_length, 0);
    header().write_to(payload);
    payload[20] = s.app_state;
    payload[21] = s.arm_lock;
    put_u16(payload, 22, s.firing_address);
    payload[24] = s.unit_only_addressing;
    payload[25] = s.discreet_mode;
    payload[26] = s.logging_mode;
    payload[27] = s.adaptive_firing_mode;
    payload[28] = s.supply_voltage_valid;
    put_u16(payload, 29, s.supply_voltage_tenths);
    put_byte(payload, at.supply_percent, s.supply_voltage_percent);
    put_byte(payload, at.arm_valid, s.arm_voltage_valid);
    put_u16(payload, at.arm_volts, s.arm_voltage_tenths);
    put_byte(payload, at.arm_percent, s.arm_voltage_percent);
    put_byte(payload, at.load_counter, s.load_test_counter);
    put_byte(payload, at.load_result, s.load_test_result);
    put_byte(payload, at.load_amps, s.load_test_amps);
    put_byte(payload, at.battery_counter, s.battery_test_counter);
    put_byte(payload, at.battery_result, s.battery_test_result);
    put_byte(payload, at.cue_counter, s.cue_test_counter);
    // Cue i starts at at.cues + 3 * i with its flags, followed by two bytes of resistance. The
    // last vantor cue is at 42 + 45 = 87, with its ohms in 88 and 89.
    for (std::size_t i = 0; i < s.cues.size(); ++i) {
        payload.at(at.cues + 3 * i) = s.cues[i].flags;
        put_u16(payload, at.cues + 3 * i + 1, s.cues[i].ohms_tenths);
    }
    put_byte(payload, at.signal_counter, s.signal_counter);
    put_byte(payload, at.signal_dbm, s.signal_dbm);
    return payload;
}

byte_vector simulated_firing_unit_model::answer_status()
{
    // Called under the state lock by handle().
    ++status_replies_;
    // The reply is built before the tests advance, so the poll that uses up the last testing step
    // still reports the testing state and the result shows from the next poll on.
    byte_vector reply = build_status();
    advance_tests();
    return reply;
}

// Only the latest id is remembered, so ids 5, 5, 6, 5 add entries three times. A payload that
// fails to decode leaves the id alone, and a good request under the same id is still taken.
std::optional<byte_vector> simulated_firing_unit_model::add_schedule(const sim_frames::unit_frame& request)
{
    const auto entries = sim_decode_sched_entries(request.payload);
    if (!entries) {
        return std::nullopt;
    }
    if (last_schedule_add_id_ != request.id) {
        last_schedule_add_id_ = request.id;
        insert_in_time_order(*entries);
    }
    return byte_vector{};
}

void simulated_firing_unit_model::add_manual_entries(const sim_frames::unit_frame& request)
{
    if (last_manual_id_ == request.id) {
        return;  // the same command's next transmission
    }
    // Unlike in add_schedule(), the id is stored before the payload and the armed state are
    // checked. A broadcast heard while disarmed therefore uses up its id, and its repeats add
    // nothing even if the unit has been armed in between.
    last_manual_id_ = request.id;
    manual_broadcasts_.push_back(request.payload);
    const auto entries = sim_decode_sched_entries(request.payload);
    if (!entries || status_.app_state != sim_fu_state::armed) {
        return;
    }
    std::vector<sim_sched_entry> mine;
    for (const auto& entry : *entries) {
        if (entry.firing_address == effective_firing_address() || entry.firing_address == sim_address::broadcast) {
            mine.push_back(entry);
        }
    }
    insert_in_time_order(mine);
}

// upper_bound finds the first entry later than the new one, so equal times stay in order of
// arrival: 200 added to 100, 200, 300 goes between 200 and 300. The search needs schedule_ to be
// sorted already and is repeated for each entry, because an insertion invalidates iterators.
void simulated_firing_unit_model::insert_in_time_order(const std::vector<sim_sched_entry>& entries)
{
    for (const auto& entry : entries) {
        const auto after = std::upper_bound(schedule_.begin(), schedule_.end(), entry.time_ms,
                                            [](std::uint32_t time, const sim_sched_entry& e) { return time < e.time_ms; });
        schedule_.insert(after, entry);
    }
}

// With unit_only_addressing set, the configured firing address is ignored: unit 4 with firing
// address 9 then takes manual entries for 4 and not those for 9.
std::uint16_t simulated_firing_unit_model::effective_firing_address() const
{
    return status_.unit_only_addressing != 0 ? address() : status_.firing_address;
}

// starts counts every transmission received, including those that start nothing. The id is also
// stored for an ignored start, so its repeats remain repeats if the script changes in the
// meantime.
void simulated_firing_unit_model::start_test(running_test& test, const sim_test_script& script, std::uint8_t testing_state,
                                             int& starts, std::uint8_t request_id)
{
    ++starts;
    const bool repeat = test.last_start_id == request_id;
    test.last_start_id = request_id;
    if (script.ignore_start || test.running || repeat) {
        return;  // the start's repeated transmissions start one test
    }
    test.running = true;
    test.polls_left = script.testing_polls;
    status_.app_state = testing_state;
    advance_tests();  // a test with no testing polls is finished at once
}

// start_test() makes the first call and each status reply another. With testing_polls 2, the start
// lowers polls_left to 1, the first reply to 0, and after the second reply the test finishes, so
// exactly two replies show the testing state. never_finishes is tested before the decrement, which
// freezes the count while it is set.
void simulated_firing_unit_model::advance_tests()
{
    if (cue_test_.running && !cue_script_.never_finishes && cue_test_.polls_left-- <= 0) {
        cue_test_.running = false;
        status_.app_state = sim_fu_state::disarmed;
        // The counter is one byte on the wire and wraps from 255 to 0, so a finished test shows as
        // a changed value, not always a larger one.
        status_.cue_test_counter = static_cast<std::uint8_t>(status_.cue_test_counter + 1);
        status_.cues = cue_script_.cue_results;
    }
    if (load_test_.running && !load_script_.never_finishes && load_test_.polls_left-- <= 0) {
        load_test_.running = false;
        status_.app_state = sim_fu_state::disarmed;
        status_.load_test_counter = static_cast<std::uint8_t>(status_.load_test_counter + 1);
        status_.load_test_result = load_script_.load_test_result;
        status_.load_test_amps = load_script_.load_test_amps;
    }
}

sim_firing_unit_status simulated_firing_unit_model::status() const
{
    std::lock_guard lock(state_mutex_);
    return status_;
}

// Replaces the whole status but does not stop a running test, which is tracked apart from it and
// will still write its state, counter and results when it finishes.
void simulated_firing_unit_model::set_status(const sim_firing_unit_status& status)
{
    std::lock_guard lock(state_mutex_);
    status_ = status;
}

// testing_polls is read when a test starts, but never_finishes and the results are read as it
// advances, so a new script also affects a test already running.
void simulated_firing_unit_model::set_cue_test_script(const sim_test_script& script)
{
    std::lock_guard lock(state_mutex_);
    cue_script_ = script;
}

void simulated_firing_unit_model::set_load_test_script(const sim_test_script& script)
{
    std::lock_guard lock(state_mutex_);
    load_script_ = script;
}

int simulated_firing_unit_model::cue_test_starts() const
{
    std::lock_guard lock(state_mutex_);
    return cue_test_starts_;
}

int simulated_firing_unit_model::load_test_starts() const
{
    std::lock_guard lock(state_mutex_);
    return load_test_starts_;
}

int simulated_firing_unit_model::status_replies() const
{
    std::lock_guard lock(state_mutex_);
    return status_replies_;
}

std::vector<byte_vector> simulated_firing_unit_model::groups_received() const
{
    std::lock_guard lock(state_mutex_);
    return groups_;
}

std::vector<sim_sched_entry> simulated_firing_unit_model::schedule() const
{
    std::lock_guard lock(state_mutex_);
    return schedule_;
}

int simulated_firing_unit_model::schedule_clears() const
{
    std::lock_guard lock(state_mutex_);
    return schedule_clears_;
}

std::vector<byte_vector> simulated_firing_unit_model::arm_payloads() const
{
    std::lock_guard lock(state_mutex_);
    return arm_payloads_;
}

int simulated_firing_unit_model::disarms() const
{
    std::lock_guard lock(state_mutex_);
    return disarms_;
}

std::vector<byte_vector> simulated_firing_unit_model::overrides_received() const
{
    std::lock_guard lock(state_mutex_);
    return overrides_;
}

// Includes broadcasts that added nothing to the schedule because the unit was not armed or the
// payload did not decode.
std::vector<byte_vector> simulated_firing_unit_model::manual_broadcasts() const
{
    std::lock_guard lock(state_mutex_);
    return manual_broadcasts_;
}

byte_vector simulated_firing_unit_model::calibration() const
{
    std::lock_guard lock(state_mutex_);
    return calibration_;
}

// Replaces the entire record, including the bytes past the first 86 that a calibration_set packet
// cannot reach.
void simulated_firing_unit_model::set_calibration(byte_vector record)
{
    std::lock_guard lock(state_mutex_);
    calibration_ = std::move(record);
}

}  // namespace Skorvan::testing
