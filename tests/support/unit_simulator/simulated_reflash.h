#pragma once

#include "support/unit_simulator/simulated_external_memory.h"
#include "support/unit_simulator/simulated_unit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace Skorvan::testing {

// A unit reflashing itself from the image stored in the reprogram region of its external memory:
//   REPROGRAM  AA      -> empty reply; the unit reads the image's validation block and starts committing
//   STATUS_GET         -> the unit's own status, with byte 3 (commit pending) set for the first
//                         `commit_polls` replies after REPROGRAM, and the new firmware version once
//                         the committed image has been rebooted into
//   REBOOT             -> no reply; a committed image becomes the running firmware
// The version is read from bytes 0x900C-0x900D of the stored image when its block carries the
// markers; an image without them is not taken up (the unit keeps its firmware).
//
//     auto memory = simulated_external_memory::attach(unit);
//     auto reflash = simulated_reflash::attach(unit, memory);
class simulated_reflash : public std::enable_shared_from_this<simulated_reflash> {
public:
    // Stores the new version in the unit's own state, for a kind whose status layout depends on
    // it. Without one the version bytes of the status are overwritten.
    using version_setter = std::function<void(std::uint16_t version)>;

    static std::shared_ptr<simulated_reflash> attach(simulated_unit& unit, std::shared_ptr<simulated_external_memory> memory,
                                                     version_setter set_version = {});

    simulated_reflash(simulated_unit& unit, std::shared_ptr<simulated_external_memory> memory, version_setter set_version);

    // Status replies with commit pending after REPROGRAM (2 unless set).
    void set_commit_polls(std::size_t polls);
    // Status requests left unanswered after a reboot, as a unit starting up (0 unless set).
    void set_silent_polls_after_reboot(std::size_t polls);
    // Status replies cut to this many bytes while committing.
    void set_short_status_while_committing(std::optional<std::size_t> length);
    // REPROGRAM left unanswered.
    void set_reprogram_silent(bool silent);

    std::size_t reprogram_requests() const;
    std::size_t reboot_requests() const;
    std::size_t status_requests() const;
    // The version the unit runs after its reboot into a new image; none before.
    std::optional<std::uint16_t> running_version() const;

private:
    void serve_on(simulated_unit& unit);
    std::optional<byte_vector> serve_reprogram(const sim_frames::unit_frame& request);
    std::optional<byte_vector> serve_status();
    void serve_reboot();

    simulated_unit& unit_;
    std::shared_ptr<simulated_external_memory> memory_;
    const version_setter set_version_;

    mutable std::mutex mutex_;  // guards everything below; taken under the unit's state lock
    std::optional<std::uint16_t> pending_version_;
    std::optional<std::uint16_t> running_version_;
    std::size_t commit_polls_ = 2;
    std::size_t commit_polls_left_ = 0;
    bool committing_ = false;
    std::size_t silent_polls_ = 0;
    std::size_t silent_polls_left_ = 0;
    std::optional<std::size_t> short_status_;
    bool reprogram_silent_ = false;
    std::size_t reprogram_requests_ = 0;
    std::size_t reboot_requests_ = 0;
    std::size_t status_requests_ = 0;
};

}  // namespace Skorvan::testing
