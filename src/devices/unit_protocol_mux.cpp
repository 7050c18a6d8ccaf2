/*
 * Sends queued transactions one at a time from a single worker thread, so at most one reply is
 * awaited. The txAsync overloads place a tx_state in the urgent or the normal queue; the worker
 * takes the head, transmits it on the registered paths, waits, retries and completes it. Incoming
 * packets enter through rx, which matches them against the transaction in rx_state_ and wakes the
 * worker. mutex_ guards the queues, rx_state_ and the response bytes, while tx_interfaces_lock_
 * guards the path list and transmitting_. Once stop is requested, new transactions are refused and
 * queued ones fail.
 */
#include "devices/unit_protocol_mux.h"

#include "model/debug_log.h"
#include "platform/debugger_query.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

namespace Skorvan {

namespace {

constexpr std::uint16_t address_mask = 0x3FF;
// Stepping through code in a debugger must not make every request time out.
constexpr std::chrono::milliseconds debugger_extra_reply_wait{2000};

std::string describe(const tx_state& ts)
{
    return std::to_string(ts.addressed_target) + ", packet_type: " + comms_constants::comms_packet_type_name(ts.packet_type) +
           ", id: " + std::to_string(ts.id);
}

// Reports the attempts that were asked for, not how many were used.
unit_protocol_tx_response failed_result(const tx_state& ts) { return {false, ts.transmit_attempts, std::nullopt}; }

}  // namespace

// The worker starts during construction and uses the other members at once. Members initialise in
// declaration order, so mux_task_ has to be declared after whatever the worker touches. An empty
// debugger_attached falls back to the platform query.
unit_protocol_mux::unit_protocol_mux(const debug_log& dbg_log, waitable_time_source& clock,
                                     std::function<bool()> debugger_attached)
    : dbg_log_(dbg_log), clock_(clock),
      debugger_attached_(debugger_attached ? std::move(debugger_attached) : std::function<bool()>(&debugger_query::attached)),
      changed_(clock.make_condition(mutex_)), mux_task_([this](std::stop_token stop) { mux_task_main(stop); })
{
}

unit_protocol_mux::~unit_protocol_mux() { stop(); }

void unit_protocol_mux::add_tx_interface(unit_protocol_mux_tx_interface& iface)
{
    const std::lock_guard lock(tx_interfaces_lock_);
    // Only the address is stored, so a path has to be removed before it is destroyed.
    tx_interfaces_.push_back(&iface);
}

// When this returns on a thread other than the worker, the removed path is no longer being called
// and may be destroyed. The caller must not hold a lock that a path's tx needs, or the wait below
// cannot end.
void unit_protocol_mux::remove_tx_interface(unit_protocol_mux_tx_interface& iface)
{
    std::unique_lock lock(tx_interfaces_lock_);
    const auto found = std::find(tx_interfaces_.begin(), tx_interfaces_.end(), &iface);
    if (found != tx_interfaces_.end()) {
        tx_interfaces_.erase(found);
    }
    // The worker may be calling the path from its copy of the list; a path removing itself from
    // inside its own tx must not wait for itself.
    if (std::this_thread::get_id() != mux_task_.get_id()) {
        transmissions_idle_.wait(lock, [this] { return !transmitting_; });
    }
}

bool unit_protocol_mux::has_tx_interfaces() const
{
    const std::lock_guard lock(tx_interfaces_lock_);
    return !tx_interfaces_.empty();
}

std::shared_ptr<tx_state> unit_protocol_mux::make_state(std::uint16_t addressed_target, comms_packet_types packet_type,
                                                        bool reply_expected, std::int32_t response_timeout_ms,
                                                        std::int32_t transmit_attempts, bool urgent)
{
    auto ts = std::make_shared<tx_state>();
    ts->id = tx_id_next_.fetch_add(1);  // wraps 255 -> 0
    // Frames carry ten address bits, and rx compares a reply's address with this value. An
    // unmasked 0x405 could not match its reply, which would come back as 0x005.
    ts->addressed_target = static_cast<std::uint16_t>(addressed_target & address_mask);
    ts->packet_type = packet_type;
    ts->reply_expected = reply_expected;
    ts->response_timeout_ms = response_timeout_ms;
    // The first counter stays fixed while the second counts down; their difference is the number
    // of attempts used.
    ts->transmit_attempts = transmit_attempts;
    ts->transmit_attempts_remain = transmit_attempts;
    ts->urgent = urgent;
    return ts;
}

bool unit_protocol_mux::enqueue(const std::shared_ptr<tx_state>& ts)
{
    {
        const std::lock_guard lock(mutex_);
        // Checked under the lock that `stop` drains under, so a transaction is either refused
        // here or failed by `stop`, never stranded.
        if (mux_task_.get_stop_token().stop_requested()) {
            return false;
        }
        (ts->urgent ? urgent_tx_list_ : tx_list_).push_back(ts);
    }
    // An urgent arrival also wakes a worker that is waiting for a reply, but that wait looks only
    // at the response, so it carries on. The urgent transaction gets its turn before the next
    // attempt.
    changed_->notify_all();
    return true;
}

completion<unit_protocol_tx_response> unit_protocol_mux::txAsync(std::uint16_t addressed_target,
                                                                 comms_packet_types packet_type,
                                                                 std::vector<std::uint8_t> payload, bool reply_expected,
                                                                 std::int32_t response_timeout_ms,
                                                                 std::int32_t transmit_attempts, bool urgent)
{
    auto ts = make_state(addressed_target, packet_type, reply_expected, response_timeout_ms, transmit_attempts, urgent);
    ts->payload = std::move(payload);
    // Only transactions without a reply are dropped for want of a path. One that expects a reply
    // is queued anyway, and a path registered before its last attempt can still carry it.
    if (!reply_expected && !has_tx_interfaces()) {
        // Reporting success would be a lie, and sending later, when a path registers, would send
        // a command its caller was told had failed.
        dbg_log_.log("Unit protocol mux: no transmit path, dropped: " + describe(*ts));
        return completion<unit_protocol_tx_response>::from_value({false, 0, std::nullopt});
    }
    if (!enqueue(ts)) {
        dbg_log_.log("Unit protocol mux: stopped, refused: " + describe(*ts));
        return completion<unit_protocol_tx_response>::from_value(failed_result(*ts));
    }
    if (!reply_expected) {
        // Success here means queued, not sent.
        return completion<unit_protocol_tx_response>::from_value({true, 0, std::nullopt});
    }
    dbg_log_.log("Waiting for reply from: " + describe(*ts));
    return ts->completed.get_completion();
}

// The handler runs on the worker thread when the transaction reaches the head of its queue, and
// can prepare the tx_state before it is sent. This overload returns nothing, so a drop or refusal
// shows only in the log and the handler is not called.
void unit_protocol_mux::txAsync(std::uint16_t addressed_target, comms_packet_types packet_type, bool reply_expected,
                                std::int32_t response_timeout_ms, std::int32_t transmit_attempts,
                                unit_protocol_mux_tx_handler tx_handler, std::any tx_handler_data_context, bool urgent)
{
    auto ts = make_state(addressed_target, packet_type, reply_expected, response_timeout_ms, transmit_attempts, urgent);
    ts->tx_handler = std::move(tx_handler);
    ts->tx_handler_data_context = std::move(tx_handler_data_context);
    if (!reply_expected && !has_tx_interfaces()) {
        dbg_log_.log("Unit protocol mux: no transmit path, dropped: " + describe(*ts));
        return;
    }
    if (!enqueue(ts)) {
        dbg_log_.log("Unit protocol mux: stopped, refused: " + describe(*ts));
    }
}

void unit_protocol_mux::stop()
{
    // Requested first, so that enqueue refuses new work and the worker's waits end early. Joining
    // before the drain means that no transaction is still in progress when the queues are emptied.
    mux_task_.request_stop();
    if (std::this_thread::get_id() == mux_task_.get_id()) {
        return;  // a handler or path stopping its own multiplexer: the worker drains on its way out
    }
    if (mux_task_.joinable()) {
        mux_task_.join();
    }
    fail_all_queued();
}

void unit_protocol_mux::fail_all_queued()
{
    // The queues are emptied under the lock but completed after it is released, because complete
    // takes mutex_ itself. Clearing rx_state_ makes a late reply count as unexpected.
    std::deque<std::shared_ptr<tx_state>> abandoned;
    {
        const std::lock_guard lock(mutex_);
        abandoned.swap(urgent_tx_list_);
        abandoned.insert(abandoned.end(), tx_list_.begin(), tx_list_.end());
        tx_list_.clear();
        rx_state_.reset();
    }
    for (const auto& ts : abandoned) {
        complete(*ts, true);
    }
}

void unit_protocol_mux::mux_task_main(std::stop_token stop)
{
    for (;;) {
        std::shared_ptr<tx_state> ts;
        {
            std::unique_lock lock(mutex_);
            changed_->wait(lock, stop, [this] { return !urgent_tx_list_.empty() || !tx_list_.empty(); });
            // Tested before a transaction is chosen, so after a stop the remaining ones are failed
            // by the drain rather than sent.
            if (stop.stop_requested()) {
                break;
            }
            // The head is read but not removed. It stays queued until finish, so a transaction
            // that yields keeps its place without being inserted again.
            ts = !urgent_tx_list_.empty() ? urgent_tx_list_.front() : tx_list_.front();
        }
        const outcome result = mux_task_main_begin(ts, stop);
        if (result != outcome::yielded) {
            finish(ts, result == outcome::failed);
        }
    }
    dbg_log_.log("Unit protocol mux: task cancelled: stop requested");
    fail_all_queued();
}

// Runs one transaction until it is answered, out of attempts, stopped or overtaken by an urgent
// one. A result of yielded leaves it queued; the other two lead to finish.
unit_protocol_mux::outcome unit_protocol_mux::mux_task_main_begin(const std::shared_ptr<tx_state>& ts,
                                                                  std::stop_token stop)
{
    try {
        if (ts->tx_handler) {
            // Called without mutex_ held, so a handler may queue further transactions. After a
            // yield the transaction enters here again, so its handler can run more than once.
            ts->tx_handler(*this, *ts);
            if (ts->withdrawn) {
                dbg_log_.log("Unit protocol mux: withdrawn by its handler: " + describe(*ts));
                return outcome::failed;
            }
        }
        if (ts->reply_expected) {
            const std::lock_guard lock(mutex_);
            // Set before the first transmission, because a reply can arrive while transmit is
            // still running and rx would otherwise reject it as unexpected.
            rx_state_ = ts;
        }
        for (;;) {
            {
                const std::lock_guard lock(mutex_);
                // A reply that came in after a time-out, before the next attempt, still counts.
                if (ts->response_bytes || ts->transmit_attempts_remain <= 0 || stop.stop_requested()) {
                    break;
                }
                // Checked before each attempt, the first included. Urgent transactions do not
                // yield to one another. Giving up rx_state_ stops a reply to this transaction from
                // being taken while the urgent one is handled.
                if (!ts->urgent && !urgent_tx_list_.empty()) {
                    if (rx_state_ == ts) {
                        rx_state_.reset();
                    }
                    return outcome::yielded;  // stays at the head of its queue, attempts and id kept
                }
            }
            dbg_log_.log("Unit protocol mux: transmit_attempts_remain: " + std::to_string(ts->transmit_attempts_remain));
            --ts->transmit_attempts_remain;
            transmit(*ts);
            // Without an expected reply there is no wait, so the loop repeats at once until the
            // attempts are used up: 3 attempts transmit three times.
            if (ts->reply_expected && wait_for_reply(ts, stop)) {
                break;
            }
        }
    } catch (const std::exception& e) {
        // A throwing handler or path fails only its own transaction; the worker goes on to the
        // next.
        dbg_log_.log(std::string("Unit protocol mux: general exception: ") + e.what());
        return outcome::failed;
    } catch (...) {
        dbg_log_.log("Unit protocol mux: general exception: unknown");
        return outcome::failed;
    }
    return outcome::finished;  // answered or not: `finish` tells by the reply it holds
}

bool unit_protocol_mux::wait_for_reply(const std::shared_ptr<tx_state>& ts, std::stop_token stop)
{
    dbg_log_.log("Unit protocol mux: reply expected, timeout in: " + std::to_string(ts->response_timeout_ms));
    auto wait = std::chrono::milliseconds(ts->response_timeout_ms);
    // Asked again for each attempt, so attaching a debugger partway takes effect at the next wait.
    // A timeout of 500 ms then becomes 2500 ms.
    if (debugger_attached_()) {
        wait += debugger_extra_reply_wait;
    }
    const auto deadline = clock_.now() + wait;
    bool answered = false;
    {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping, so a reply that came in during transmit returns
        // at once. A stop request ends the wait early, and the result is then false unless a reply
        // is held.
        answered = changed_->wait_until(lock, stop, deadline, [&] { return ts->response_bytes.has_value(); });
    }
    if (!answered && !stop.stop_requested()) {
        dbg_log_.log("Timeout, expecting reply from: " + describe(*ts));
    }
    return answered;
}

// Paths are called from a copy of the list with no lock held, which lets a path remove itself from
// inside its own tx.
void unit_protocol_mux::transmit(const tx_state& ts)
{
    std::vector<unit_protocol_mux_tx_interface*> paths;
    {
        const std::lock_guard lock(tx_interfaces_lock_);
        paths = tx_interfaces_;
        // Set under the same lock as the copy, so remove_tx_interface either sees a transmission
        // in progress or has already taken its path out of the list.
        transmitting_ = true;
    }
    // Clears the flag in a destructor so that it also happens when a path throws; otherwise
    // remove_tx_interface would wait forever.
    struct idle_on_exit {
        unit_protocol_mux& mux;
        ~idle_on_exit()
        {
            {
                const std::lock_guard lock(mux.tx_interfaces_lock_);
                mux.transmitting_ = false;
            }
            mux.transmissions_idle_.notify_all();
        }
    } idle{*this};
    for (auto* path : paths) {
        path->tx(*this, false, ts.addressed_target, ts.packet_type, ts.id, ts.payload, ts.urgent);
    }
}

// Takes the transaction out of its queue before completing it, and calls complete only after the
// lock is released, since complete locks mutex_ again.
void unit_protocol_mux::finish(const std::shared_ptr<tx_state>& ts, bool failed)
{
    {
        const std::lock_guard lock(mutex_);
        // An accepted reply has already cleared this in rx; the reset matters for time-outs, stops
        // and failures.
        if (rx_state_ == ts) {
            rx_state_.reset();
        }
        auto& queue = ts->urgent ? urgent_tx_list_ : tx_list_;
        const auto found = std::find(queue.begin(), queue.end(), ts);
        if (found != queue.end()) {
            queue.erase(found);
        }
    }
    complete(*ts, failed);
}

void unit_protocol_mux::complete(tx_state& ts, bool failed)
{
    if (!ts.reply_expected) {
        return;  // its caller had its result when it enqueued
    }
    std::optional<std::vector<std::uint8_t>> response;
    {
        // rx writes the response under this lock, so it is copied out under it too. A failed
        // transaction ignores a response even if one is held.
        const std::lock_guard lock(mutex_);
        if (!failed) {
            response = ts.response_bytes;
        }
    }
    const std::string length = response ? std::to_string(response->size()) : "NO RESPONSE";
    dbg_log_.log("Signalling reply: " + describe(ts) + ", response_length: " + length);
    dbg_log_.log("Completed waiting for reply: " + describe(ts) + ", response_length: " + length);
    if (response) {
        // With 3 attempts asked for and the answer coming on the second, 1 remains and 2 is
        // reported.
        ts.completed.set_value({true, ts.transmit_attempts - ts.transmit_attempts_remain, std::move(response)});
    } else {
        ts.completed.set_value(failed_result(ts));
    }
}

// Accepts a packet only if it is a reply whose id, type and address all match the waiting
// transaction. A rejected packet leaves rx_state_ in place, so the worker keeps waiting for the
// right one.
void unit_protocol_mux::rx(bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
                           std::span<const std::uint8_t> payload)
{
    const std::string received = "reply: " + std::string(reply ? "True" : "False") +
                                 ", addressed_target: " + std::to_string(address) +
                                 ", packet_type: " + comms_constants::comms_packet_type_name(packet_type) +
                                 ", id: " + std::to_string(id) + ", data_length: " + std::to_string(payload.size());
    {
        const std::lock_guard lock(mutex_);
        const std::shared_ptr<tx_state> ts = rx_state_;
        if (!ts) {
            dbg_log_.log("Unexpected unit protocol rx, " + received);
            return;
        }
        if (!reply) {
            return;
        }
        // Catches a late reply to an earlier transaction. Attempts of one transaction share its
        // id, so a slow answer to the first attempt still counts during the second.
        if (id != ts->id) {
            dbg_log_.log("unit protocol mux rx, unexpected id: " + std::to_string(id) + ", expected id: " + std::to_string(ts->id));
            return;
        }
        if (packet_type != ts->packet_type) {
            dbg_log_.log("unit protocol mux rx, unexpected packet_type: " + comms_constants::comms_packet_type_name(packet_type) +
                         ", expected packet_type: " + comms_constants::comms_packet_type_name(ts->packet_type));
            return;
        }
        if (address != ts->addressed_target) {
            dbg_log_.log("unit protocol mux rx, unexpected addressed_target: " + std::to_string(address) +
                         ", expected addressed_target: " + std::to_string(ts->addressed_target));
            return;
        }
        dbg_log_.log("unit protocol mux rx, " + received);
        // Cleared under the lock and only for this transaction: a late copy finds nothing waiting.
        rx_state_.reset();
        // Copied because the span is borrowed from the caller. Filling response_bytes is what
        // satisfies the condition in wait_for_reply once the worker is woken.
        ts->response_bytes.emplace(payload.begin(), payload.end());
    }
    changed_->notify_all();
}

}  // namespace Skorvan
