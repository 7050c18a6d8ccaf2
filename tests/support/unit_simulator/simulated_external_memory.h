#pragma once

#include "support/unit_simulator/simulated_unit.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace Skorvan::testing {

// The external memory every unit kind carries, as the units lay it out. Kept apart from the code
// under test's own constants.
namespace sim_memory_map {
inline constexpr std::uint32_t size = 0x40000;
inline constexpr std::uint32_t page_size = 0x100;
inline constexpr std::uint32_t reprogram_base = 0x0;
inline constexpr std::uint32_t reprogram_size = 0x2C000;
inline constexpr std::uint32_t log_base = 0x2C000;
inline constexpr std::uint32_t log_size = 0x10000;
inline constexpr std::uint32_t calibration_base = 0x3C000;
inline constexpr std::uint32_t calibration_size = 0x800;
inline constexpr std::uint32_t settings_base = 0x3C800;
inline constexpr std::uint32_t settings_size = 0x3800;
}  // namespace sim_memory_map

// Status bytes the memory commands answer with.
namespace sim_memory_status {
inline constexpr std::uint8_t done = 0;
inline constexpr std::uint8_t busy = 1;
inline constexpr std::uint8_t failed = 3;
}  // namespace sim_memory_status

// One write the memory received (accepted or not).
struct sim_memory_write {
    std::uint32_t address = 0;
    std::uint32_t erase_length = 0;
    byte_vector data;
    std::uint8_t status = 0;  // what the memory answered
};

// What a scripted reply does instead of serving a request.
struct sim_memory_reply {
    std::optional<byte_vector> payload;  // none: no reply at all
    static sim_memory_reply status(std::uint8_t status) { return {byte_vector{status}}; }
    static sim_memory_reply silence() { return {std::nullopt}; }
};

// 256 KiB of external memory served through a unit's handlers:
//   READ       u32 address, u16 length              -> status, then `length` bytes on status 0
//   WRITE      u32 address, u16 n, u32 erase, n bytes -> status (erase to 0xFF first, then write)
//   CRC_REGION u32 start, u32 length                -> status, u32 CRC-32 of the region
// A request that does not fit the memory, or is malformed, is answered with `failed`.
// Tests script busy replies, failures, silences or odd-length replies per packet type; scripted
// replies are used in order before the memory serves requests again. Any unit kind can carry one:
// attach() registers the handlers, which keep the memory alive. The firmware engineer's REPROGRAM
// handling reads the stored image back through read() and can watch writes through on_write().
class simulated_external_memory : public std::enable_shared_from_this<simulated_external_memory> {
public:
    using write_hook = std::function<void(const sim_memory_write& write)>;

    // Creates a memory in the erased state (every byte 0xFF) and serves it on `unit`.
    static std::shared_ptr<simulated_external_memory> attach(simulated_unit& unit);

    simulated_external_memory();

    // Registers the memory's handlers on `unit` (replacing any it had for those packet types).
    void serve_on(simulated_unit& unit);

    byte_vector read(std::uint32_t address, std::size_t length) const;
    void write(std::uint32_t address, std::span<const std::uint8_t> bytes);
    void fill(std::uint32_t address, std::size_t length, std::uint8_t value);
    // Writes `bytes` into the log region as a ring starting at `offset` within the region.
    void write_log_ring(std::uint32_t offset, std::span<const std::uint8_t> bytes);
    std::uint32_t crc32_of(std::uint32_t address, std::size_t length) const;

    // Scripted replies, used in order before normal service resumes.
    void script(std::uint8_t packet_type, std::vector<sim_memory_reply> replies);
    void script_busy(std::uint8_t packet_type, std::size_t times, std::uint8_t status = sim_memory_status::busy);
    // Every request of this type is answered with `status` alone from now on (none: serve again).
    void set_persistent_status(std::uint8_t packet_type, std::optional<std::uint8_t> status);
    // The CRC reply carries a value off by one (a unit that stored something else).
    void set_corrupt_crc(bool corrupt);

    // Called after each accepted write, outside the memory's lock (it may read the memory) but on
    // the simulator's thread under the unit's state lock.
    void on_write(write_hook hook);

    std::size_t requests(std::uint8_t packet_type) const;
    std::vector<sim_memory_write> writes() const;

private:
    std::optional<byte_vector> serve(const sim_frames::unit_frame& request);
    std::optional<byte_vector> serve_read(const byte_vector& payload) const;
    std::optional<byte_vector> serve_write(const byte_vector& payload);
    std::optional<byte_vector> serve_crc(const byte_vector& payload) const;
    static bool fits(std::uint32_t address, std::size_t length);

    mutable std::mutex mutex_;  // guards everything below
    byte_vector bytes_;
    std::map<std::uint8_t, std::deque<sim_memory_reply>> scripted_;
    std::map<std::uint8_t, std::uint8_t> persistent_status_;
    std::map<std::uint8_t, std::size_t> requests_;
    std::vector<sim_memory_write> writes_;
    bool corrupt_crc_ = false;
    write_hook write_hook_;
};

// The simulator's own CRC-32 (reflected polynomial 0xEDB88320, register from 0, final complement),
// bit by bit so it shares nothing with the code under test.
std::uint32_t sim_crc32(std::span<const std::uint8_t> bytes);

}  // namespace Skorvan::testing
