/*
 * Takes over a unit's reprogram, status and reboot packets to play a firmware update. REPROGRAM
 * reads the version from the stored image and starts a commit, status requests count the commit
 * down, and a reboot after that makes the pending version the running one. A reboot that comes too
 * early is counted but changes nothing. Progress is measured in status requests, not in time.
 */
#include "support/unit_simulator/simulated_reflash.h"

#include <array>

namespace Skorvan::testing {
namespace {

constexpr std::uint8_t confirm = 0xAA;
constexpr std::uint32_t block_address = 0x9000;
constexpr std::size_t block_size = 20;
constexpr std::size_t version_at = 12;
constexpr std::array<std::size_t, 3> marker_words{0, 8, 16};

// The block must hold all block_size bytes, as the indexing is unchecked. The version is
// big-endian: bytes 0x01 0x2C give 300.
std::optional<std::uint16_t> version_in_block(const byte_vector& block)
{
    for (const auto word : marker_words) {
        if (block[word] != 0x24 || block[word + 1] != 0x24) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint16_t>((block[version_at] << 8) | block[version_at + 1]);
}

}  // namespace

std::shared_ptr<simulated_reflash> simulated_reflash::attach(simulated_unit& unit,
                                                             std::shared_ptr<simulated_external_memory> memory,
                                                             version_setter set_version)
{
    // Registration is a separate step because shared_from_this() works only once a shared_ptr owns
    // the object, which is not yet so inside the constructor.
    auto reflash = std::make_shared<simulated_reflash>(unit, std::move(memory), std::move(set_version));
    reflash->serve_on(unit);
    return reflash;
}

simulated_reflash::simulated_reflash(simulated_unit& unit, std::shared_ptr<simulated_external_memory> memory,
                                     version_setter set_version)
    : unit_(unit), memory_(std::move(memory)), set_version_(std::move(set_version))
{
}

void simulated_reflash::serve_on(simulated_unit& unit)
{
    // Each handler holds a shared_ptr, so the object lives on with the handlers even if the caller
    // drops the returned pointer.
    auto self = shared_from_this();
    unit.on(sim_packet::reprogram, [self](const sim_frames::unit_frame& request) { return self->serve_reprogram(request); });
    unit.on(sim_packet::status_get, [self](const sim_frames::unit_frame&) { return self->serve_status(); });
    unit.on(sim_packet::reboot, [self](const sim_frames::unit_frame&) {
        self->serve_reboot();
        return std::optional<byte_vector>{};
    });
}

std::optional<byte_vector> simulated_reflash::serve_reprogram(const sim_frames::unit_frame& request)
{
    const auto block = memory_->read(block_address, block_size);
    const std::lock_guard lock(mutex_);
    ++reprogram_requests_;
    if (reprogram_silent_ || request.payload != byte_vector{confirm}) {
        return std::nullopt;
    }
    // An image without markers leaves this empty, yet the commit runs as usual and the reboot ends
    // it with the version unchanged. A repeated REPROGRAM reads the version anew and restarts the
    // countdown.
    pending_version_ = version_in_block(block);
    committing_ = true;
    commit_polls_left_ = commit_polls_;
    return byte_vector{};
}

std::optional<byte_vector> simulated_reflash::serve_status()
{
    // Fetched before mutex_ is taken: the lock order is the unit's state lock first, and calling
    // into the unit with mutex_ held could deadlock.
    byte_vector status = unit_.status_payload();
    const std::lock_guard lock(mutex_);
    ++status_requests_;
    // A silent poll is still counted as a request but does not use up a commit poll.
    if (silent_polls_left_ > 0) {
        --silent_polls_left_;
        return std::nullopt;
    }
    if (running_version_ && !set_version_ && status.size() >= 3) {
        status[1] = static_cast<std::uint8_t>(*running_version_ >> 8);
        status[2] = static_cast<std::uint8_t>(*running_version_);
    }
    // With 2 commit polls, two replies carry the pending flag and the third does not. committing_
    // stays true after that, since the reboot needs it to tell a finished commit from none.
    if (committing_ && commit_polls_left_ > 0) {
        --commit_polls_left_;
        if (status.size() >= 4) {
            status[3] = 1;
        }
        if (short_status_) {
            status.resize(*short_status_);
        }
    }
    return status;
}

void simulated_reflash::serve_reboot()
{
    std::optional<std::uint16_t> rebooted_into;
    {
        const std::lock_guard lock(mutex_);
        ++reboot_requests_;
        if (committing_ && commit_polls_left_ == 0) {
            committing_ = false;
            if (pending_version_) {
                running_version_ = pending_version_;
                rebooted_into = pending_version_;
            }
            silent_polls_left_ = silent_polls_;
        }
    }
    // The setter is called after mutex_ is released, because it changes the unit's state and may
    // need the unit's own lock.
    if (rebooted_into && set_version_) {
        set_version_(*rebooted_into);
    }
}

// Takes effect at the next REPROGRAM; a countdown already running keeps its length. With 0, a
// reboot right after REPROGRAM succeeds.
void simulated_reflash::set_commit_polls(std::size_t polls)
{
    const std::lock_guard lock(mutex_);
    commit_polls_ = polls;
}

void simulated_reflash::set_silent_polls_after_reboot(std::size_t polls)
{
    const std::lock_guard lock(mutex_);
    silent_polls_ = polls;
}

void simulated_reflash::set_short_status_while_committing(std::optional<std::size_t> length)
{
    const std::lock_guard lock(mutex_);
    short_status_ = length;
}

void simulated_reflash::set_reprogram_silent(bool silent)
{
    const std::lock_guard lock(mutex_);
    reprogram_silent_ = silent;
}

std::size_t simulated_reflash::reprogram_requests() const
{
    const std::lock_guard lock(mutex_);
    return reprogram_requests_;
}

std::size_t simulated_reflash::reboot_requests() const
{
    const std::lock_guard lock(mutex_);
    return reboot_requests_;
}

std::size_t simulated_reflash::status_requests() const
{
    const std::lock_guard lock(mutex_);
    return status_requests_;
}

std::optional<std::uint16_t> simulated_reflash::running_version() const
{
    const std::lock_guard lock(mutex_);
    return running_version_;
}

}  // namespace Skorvan::testing
