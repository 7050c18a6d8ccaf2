/*
 * Runs the far end of a serial line on one reader thread: bytes from the pseudo-terminal become
 * interface frames, each is recorded with the unit frames it completes, and the requests among
 * them go to the addressed unit. Replies are shaped by the current faults, then written at once or
 * queued until they fall due or a test releases them. Test threads share the record, the faults
 * and the queue with the reader under mutex_. That lock is not held while a unit handles a request
 * or while bytes are written.
 */
#include "support/unit_simulator/unit_simulator.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace Skorvan::testing {

namespace {

constexpr std::uint16_t unused_interface = 0x0020;
constexpr std::size_t read_chunk = 4096;

// Frames on other masks are recorded but never answered.
bool is_request_interface(std::uint16_t mask)
{
    return mask == sim_interface::unit_comms || mask == sim_interface::wireless;
}

}  // namespace

unit_simulator::unit_simulator(std::unique_ptr<simulated_unit> interface_unit, const monotonic_time_source& clock)
    : clock_(clock), interface_unit_(std::move(interface_unit))
{
    // The reader sleeps in poll(), often without a time-out, so the destructor needs a descriptor
    // that can wake it. It must exist before the thread starts, because run() polls it at once.
    wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd_ < 0) {
        throw std::runtime_error("unit_simulator: eventfd failed");
    }
    reader_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

unit_simulator::~unit_simulator()
{
    // A stop request alone does not end a sleeping poll(); the eventfd write does. The join comes
    // before the close so that the reader cannot poll a closed descriptor.
    reader_.request_stop();
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto ignored = ::write(wake_fd_, &one, sizeof one);
    reader_.join();
    ::close(wake_fd_);
}

simulated_unit& unit_simulator::add_firing_unit(std::unique_ptr<simulated_unit> unit)
{
    // Shared ownership lets answer() keep using a unit that a test removes or replaces in the
    // middle of a request.
    std::shared_ptr<simulated_unit> shared(std::move(unit));
    std::lock_guard lock(mutex_);
    // A unit added at an occupied address replaces the earlier one. The returned reference is good
    // only until the unit is itself replaced or removed.
    auto& slot = firing_units_[shared->address()];
    slot = std::move(shared);
    return *slot;
}

void unit_simulator::remove_firing_unit(std::uint16_t address)
{
    std::lock_guard lock(mutex_);
    firing_units_.erase(address);
}

sim_faults unit_simulator::faults() const
{
    std::lock_guard lock(mutex_);
    return faults_;
}

void unit_simulator::set_faults(sim_faults faults)
{
    std::lock_guard lock(mutex_);
    faults_ = std::move(faults);
    // Restarts the count, so drop_first_requests applies to requests from here on: a value of 2
    // drops the next two, whatever came before.
    requests_seen_ = 0;
}

std::size_t unit_simulator::release_held_replies()
{
    // Held replies are moved out under mutex_ and written after it is released, so a slow write
    // does not stop the reader from recording. Delayed replies have a due time and stay queued.
    std::vector<pending_reply> held;
    {
        std::lock_guard lock(mutex_);
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (!it->due) {
                held.push_back(std::move(*it));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& reply : held) {
        for (const auto& bytes : reply.writes) {
            write(bytes);
        }
    }
    return held.size();
}

void unit_simulator::send_unprompted_status(std::uint8_t id, std::uint16_t mask)
{
    // status_payload() does not look at the unit's own faults, so even a silent unit can send this
    // report.
    send_unit_frame(mask, sim_frames::unit_frame{true, sim_packet::status_get, interface_unit_->address(), id,
                                                 interface_unit_->status_payload()});
}

void unit_simulator::send_unit_frame(std::uint16_t mask, const sim_frames::unit_frame& frame)
{
    send_interface_frame(mask, sim_frames::encode_unit_frame(frame));
}

void unit_simulator::send_interface_frame(std::uint16_t mask, const byte_vector& payload)
{
    write(sim_frames::encode_interface_frame(mask, payload));
}

void unit_simulator::send_raw(const byte_vector& bytes) { write(bytes); }

std::vector<sim_received_frame> unit_simulator::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::pair<monotonic_time_source::time_point, sim_frames::unit_frame>>
unit_simulator::unit_frames(std::uint16_t mask, std::optional<std::uint8_t> packet_type) const
{
    std::vector<std::pair<monotonic_time_source::time_point, sim_frames::unit_frame>> found;
    std::lock_guard lock(mutex_);
    for (const auto& frame : received_) {
        if (frame.mask != mask) {
            continue;
        }
        for (const auto& unit : frame.units) {
            if (!packet_type || unit.packet_type == *packet_type) {
                // A unit frame split over several interface frames is listed with the arrival time
                // of the one that completed it.
                found.emplace_back(frame.at, unit);
            }
        }
    }
    return found;
}

std::size_t unit_simulator::replies() const
{
    std::lock_guard lock(mutex_);
    return replies_;
}

void unit_simulator::clear_received()
{
    // Only the record is emptied; replies_ and the count behind drop_first_requests run on.
    std::lock_guard lock(mutex_);
    received_.clear();
}

bool unit_simulator::wait_until(const std::function<bool(const std::vector<sim_received_frame>&)>& done,
                                std::chrono::milliseconds limit) const
{
    std::unique_lock lock(mutex_);
    // The predicate is tested before the first sleep, so frames that arrived before the call count
    // too.
    return received_changed_.wait_for(lock, limit, [&] { return done(received_); });
}

bool unit_simulator::wait_for_held_replies(std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(mutex_);
    return received_changed_.wait_for(lock, limit, [&] {
        return static_cast<std::size_t>(std::count_if(pending_.begin(), pending_.end(), [](const auto& p) { return !p.due; })) >=
               count;
    });
}

bool unit_simulator::wait_for_frames(std::size_t count, std::chrono::milliseconds limit) const
{
    return wait_until([count](const auto& frames) { return frames.size() >= count; }, limit);
}

void unit_simulator::run(std::stop_token stop)
{
    std::uint8_t buffer[read_chunk];
    while (!stop.stop_requested()) {
        // Minus one sleeps until input or a wake-up; the nearest due reply shortens that. Only
        // this thread queues replies, so none can be added while it sleeps.
        int timeout_ms = -1;
        {
            std::lock_guard lock(mutex_);
            for (const auto& reply : pending_) {
                if (reply.due) {
                    // Rounding up matters: 0.4 ms left becomes 1 ms, where truncation would give 0
                    // and spin until the reply is due. An overdue reply gives a negative value,
                    // which is raised to 0 because poll() takes a negative time-out as endless.
                    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*reply.due - std::chrono::steady_clock::now());
                    const int wait = static_cast<int>(std::max<std::int64_t>(0, left.count()));
                    timeout_ms = timeout_ms < 0 ? wait : std::min(timeout_ms, wait);
                }
            }
        }
        pollfd fds[2] = {{terminal_.master_fd(), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout_ms);
        // Checked before any input, so once the destructor has written, nothing more is read and
        // replies still queued are dropped.
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
            const ssize_t got = ::read(terminal_.master_fd(), buffer, sizeof buffer);
            for (ssize_t i = 0; i < got; ++i) {
                consume(buffer[i]);
            }
        }
        flush_due_replies();
    }
}

void unit_simulator::consume(std::uint8_t byte)
{
    auto body = interface_receiver_.feed(byte);
    if (!body) {
        return;
    }
    if (auto frame = sim_frames::parse_interface_body(*body)) {
        on_interface_frame(std::move(*frame));
    }
}

void unit_simulator::on_interface_frame(sim_frames::interface_frame frame)
{
    sim_received_frame record{clock_.now(), frame.mask, frame.payload, {}};
    // Each mask keeps its own receiver between frames, so a unit frame begun in one interface
    // frame can finish in a later one, even with frames of other masks in between.
    auto& receiver = unit_receivers_[frame.mask];
    for (const std::uint8_t byte : frame.payload) {
        if (auto body = receiver.feed(byte)) {
            if (auto unit = sim_frames::parse_unit_body(*body)) {
                record.units.push_back(std::move(*unit));
            }
        }
    }
    // Copied because the record is moved into received_, which a test may clear while the requests
    // are still being answered.
    const auto units = record.units;
    {
        std::lock_guard lock(mutex_);
        received_.push_back(std::move(record));
    }
    // Waiting tests are told before any answer is made, so a request can be seen even when its
    // reply is dropped, held or delayed.
    received_changed_.notify_all();
    if (!is_request_interface(frame.mask)) {
        return;
    }
    for (const auto& unit : units) {
        if (!unit.reply) {
            answer(frame.mask, unit);
        }
    }
}

void unit_simulator::answer(std::uint16_t mask, const sim_frames::unit_frame& request)
{
    std::shared_ptr<simulated_unit> firing_unit;
    std::vector<std::shared_ptr<simulated_unit>> every_firing_unit;
    sim_faults faults;
    {
        std::lock_guard lock(mutex_);
        // Every request counts here, including broadcasts and those to an address without a unit.
        // With a value of 2 the counts 0 and 1 are dropped and the third request goes on.
        if (requests_seen_++ < faults_.drop_first_requests) {
            return;
        }
        // One copy serves the whole answer, so a set_faults() call made meanwhile cannot mix two
        // sets of faults in one reply.
        faults = faults_;
        if (mask == sim_interface::wireless && request.address == sim_address::broadcast) {
            for (const auto& [address, unit] : firing_units_) {
                every_firing_unit.push_back(unit);
            }
        } else if (mask == sim_interface::wireless) {
            const auto found = firing_units_.find(request.address);
            if (found == firing_units_.end()) {
                return;
            }
            firing_unit = found->second;
        }
    }
    if (mask == sim_interface::wireless && request.address == sim_address::broadcast) {
        // The handlers run for their effect on each unit's state; any payload they return is
        // discarded.
        for (const auto& unit : every_firing_unit) {
            unit->handle(request);  // a broadcast is never answered
        }
        return;
    }
    simulated_unit& unit = firing_unit ? *firing_unit : *interface_unit_;
    std::optional<byte_vector> payload;
    // A forced reply bypasses the unit: no handler runs, its state stays as it was, and the reply
    // goes out even if the unit is set silent.
    if (const auto forced = faults.reply_override.find(request.packet_type); forced != faults.reply_override.end()) {
        payload = forced->second;
    } else {
        payload = unit.handle(request);
    }
    if (!payload) {
        return;
    }
    // This can only shorten: a limit of 20 cuts a 146-byte status to 20 bytes, while a limit of
    // 200 leaves it whole. A forced payload is cut in the same way.
    if (request.packet_type == sim_packet::status_get && faults.short_status && payload->size() > *faults.short_status) {
        payload->resize(*faults.short_status);
    }
    if (request.packet_type == sim_packet::set_key && faults.short_key_echo && payload->size() > *faults.short_key_echo) {
        payload->resize(*faults.short_key_echo);
    }
    sim_frames::unit_frame reply{true, request.packet_type, request.address, request.id, std::move(*payload)};
    auto writes = reply_writes(mask, std::move(reply), faults);
    {
        std::lock_guard lock(mutex_);
        ++replies_;
    }
    if (faults.hold_replies || faults.reply_delay.count() > 0) {
        pending_reply later;
        if (!faults.hold_replies) {
            // Uses the steady clock and not clock_, so the delay passes even when a test holds its
            // own clock still.
            later.due = std::chrono::steady_clock::now() + faults.reply_delay;
        }
        later.writes = std::move(writes);
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(std::move(later));
        }
        received_changed_.notify_all();  // wakes wait_for_held_replies
        return;
    }
    for (const auto& bytes : writes) {
        write(bytes);
    }
}

std::vector<byte_vector> unit_simulator::reply_writes(std::uint16_t mask, sim_frames::unit_frame reply,
                                                      const sim_faults& faults) const
{
    // These changes come before encoding, so the unit frame is well formed and only its content is
    // wrong. The id and type wrap at 8 bits (255 becomes 0) and the address at 10 bits (0x3FF
    // becomes 0).
    if (faults.wrong_id) {
        reply.id = static_cast<std::uint8_t>(reply.id + 1);
    }
    if (faults.wrong_type) {
        reply.packet_type = static_cast<std::uint8_t>(reply.packet_type + 1);
    }
    if (faults.wrong_address) {
        reply.address = static_cast<std::uint16_t>((reply.address + 1) & 0x3FF);
    }
    const byte_vector unit = sim_frames::encode_unit_frame(reply);

    std::vector<byte_vector> frames;
    // The encoded bytes are cut, not the payload: an 11-byte unit frame travels as 5 and 6 bytes,
    // each in a complete interface frame of its own.
    if (faults.split_unit_frames && unit.size() > 1) {
        const auto half = static_cast<std::ptrdiff_t>(unit.size() / 2);
        frames.push_back(sim_frames::encode_interface_frame(mask, byte_vector(unit.begin(), unit.begin() + half)));
        frames.push_back(sim_frames::encode_interface_frame(mask, byte_vector(unit.begin() + half, unit.end())));
    } else {
        frames.push_back(sim_frames::encode_interface_frame(mask, unit));
    }
    if (faults.bad_crc) {
        for (auto& frame : frames) {
            // The byte before the end byte is the CRC's low byte (or its escaped form); flipping bit 3
            // never turns it into one of the three reserved bytes 0x53 to 0x55.
            auto& low = frame[frame.size() - 2];
            low = static_cast<std::uint8_t>(low ^ 0x08);
            // A low byte of 0x5B has just become 0x53, which is reserved. The second XOR restores
            // bit 3 and flips bit 4 instead, giving 0x4B, still one bit away from the original.
            if (low >= 0x53 && low <= 0x55) {
                low = static_cast<std::uint8_t>(low ^ 0x18);
            }
        }
    }

    std::vector<byte_vector> writes;
    for (auto& frame : frames) {
        if (faults.glue_frames) {
            // The filler frame goes in front within the same buffer, so the receiver must carry on
            // after a frame it has no use for to find the reply.
            byte_vector glued = sim_frames::encode_interface_frame(unused_interface, byte_vector{0x01, 0x02});
            glued.insert(glued.end(), frame.begin(), frame.end());
            frame = std::move(glued);
        }
        // Applied to each buffer, so together with split_unit_frames one reply leaves in four
        // writes. With glue_frames the cut is at the middle of the joined bytes, not at the frame
        // border.
        if (faults.split_writes && frame.size() > 1) {
            const auto half = static_cast<std::ptrdiff_t>(frame.size() / 2);
            writes.emplace_back(frame.begin(), frame.begin() + half);
            writes.emplace_back(frame.begin() + half, frame.end());
        } else {
            writes.push_back(std::move(frame));
        }
    }
    return writes;
}

void unit_simulator::flush_due_replies()
{
    std::vector<pending_reply> due;
    {
        std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        for (auto it = pending_.begin(); it != pending_.end();) {
            // Held replies have no due time and are passed over; only release_held_replies() takes
            // them out.
            if (it->due && *it->due <= now) {
                due.push_back(std::move(*it));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& reply : due) {
        for (const auto& bytes : reply.writes) {
            write(bytes);
        }
    }
}

void unit_simulator::write(const byte_vector& bytes)
{
    std::lock_guard lock(write_mutex_);
    terminal_.write_all(bytes);
}

}  // namespace Skorvan::testing
