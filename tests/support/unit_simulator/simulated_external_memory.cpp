/*
 * Serves a simulated memory through a unit's read, write and CRC packets while tests inject faults
 * and inspect the outcome. Each request enters serve, which tries a scripted reply first, then a
 * persistent status, then the real operation. Direct calls such as read and fill work on the same
 * bytes but leave the request counts and the write record alone. One mutex guards the state; the
 * serve_read, serve_write and serve_crc helpers expect it to be held already.
 */
#include "support/unit_simulator/simulated_external_memory.h"

#include <algorithm>

namespace Skorvan::testing {

namespace {

constexpr std::size_t read_request_length = 6;
constexpr std::size_t write_header_length = 10;
constexpr std::size_t crc_request_length = 8;

// Indexes without a bounds check, so callers test the payload's length first.
std::uint16_t get_u16(const byte_vector& bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

std::uint32_t get_u32(const byte_vector& bytes, std::size_t offset)
{
    // High half first: 00 02 C0 00 reads as 0x2C000.
    return (static_cast<std::uint32_t>(get_u16(bytes, offset)) << 16) | get_u16(bytes, offset + 2);
}

}  // namespace

std::uint32_t sim_crc32(std::span<const std::uint8_t> bytes)
{
    // Starting from 0 means leading zero bytes leave the register unchanged, so empty or all-zero
    // input gives 0xFFFFFFFF. The usual CRC-32 starts from 0xFFFFFFFF and gives other results.
    std::uint32_t reg = 0;
    for (const std::uint8_t byte : bytes) {
        reg ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            reg = (reg & 1U) != 0 ? (reg >> 1) ^ 0xEDB88320U : reg >> 1;
        }
    }
    return ~reg;
}

std::shared_ptr<simulated_external_memory> simulated_external_memory::attach(simulated_unit& unit)
{
    auto memory = std::make_shared<simulated_external_memory>();
    memory->serve_on(unit);
    return memory;
}

simulated_external_memory::simulated_external_memory() : bytes_(sim_memory_map::size, 0xFF) {}

void simulated_external_memory::serve_on(simulated_unit& unit)
{
    // Needs an existing shared_ptr owner, which is why attach uses make_shared; without one
    // shared_from_this throws std::bad_weak_ptr. Each handler holds its own copy.
    const auto self = shared_from_this();
    for (const std::uint8_t type :
         {sim_packet::eeprom_external_read, sim_packet::eeprom_external_write, sim_packet::eeprom_external_crc_region}) {
        unit.on(type, [self](const sim_frames::unit_frame& request) { return self->serve(request); });
    }
}

bool simulated_external_memory::fits(std::uint32_t address, std::size_t length)
{
    // Subtracting after the first test avoids address + length, which could wrap for a huge
    // length. Address 0x3FFFF leaves room for one byte, 0x40000 only for length 0.
    return address <= sim_memory_map::size && length <= sim_memory_map::size - address;
}

byte_vector simulated_external_memory::read(std::uint32_t address, std::size_t length) const
{
    std::lock_guard lock(mutex_);
    // An empty result means either a range that does not fit or a length of 0.
    if (!fits(address, length)) {
        return {};
    }
    return byte_vector(bytes_.begin() + address, bytes_.begin() + address + static_cast<std::ptrdiff_t>(length));
}

void simulated_external_memory::write(std::uint32_t address, std::span<const std::uint8_t> bytes)
{
    std::lock_guard lock(mutex_);
    // A range that runs past the end is dropped whole, not clipped.
    if (fits(address, bytes.size())) {
        std::copy(bytes.begin(), bytes.end(), bytes_.begin() + address);
    }
}

void simulated_external_memory::fill(std::uint32_t address, std::size_t length, std::uint8_t value)
{
    std::lock_guard lock(mutex_);
    if (fits(address, length)) {
        std::fill_n(bytes_.begin() + address, length, value);
    }
}

void simulated_external_memory::write_log_ring(std::uint32_t offset, std::span<const std::uint8_t> bytes)
{
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Two bytes at offset 0xFFFF land at 0x3BFFF and 0x2C000. Input longer than the region
        // overwrites its own start.
        bytes_[sim_memory_map::log_base + (offset + i) % sim_memory_map::log_size] = bytes[i];
    }
}

std::uint32_t simulated_external_memory::crc32_of(std::uint32_t address, std::size_t length) const
{
    // read locks the mutex itself, and std::mutex is not recursive, so no lock may be taken here.
    // A range that does not fit yields the CRC of no bytes, 0xFFFFFFFF.
    const byte_vector region = read(address, length);
    return sim_crc32(region);
}

void simulated_external_memory::script(std::uint8_t packet_type, std::vector<sim_memory_reply> replies)
{
    std::lock_guard lock(mutex_);
    // Later calls append, so replies already queued are used first.
    auto& queue = scripted_[packet_type];
    queue.insert(queue.end(), replies.begin(), replies.end());
}

void simulated_external_memory::script_busy(std::uint8_t packet_type, std::size_t times, std::uint8_t status)
{
    script(packet_type, std::vector<sim_memory_reply>(times, sim_memory_reply::status(status)));
}

void simulated_external_memory::set_persistent_status(std::uint8_t packet_type, std::optional<std::uint8_t> status)
{
    std::lock_guard lock(mutex_);
    // Replies already scripted for this type still come before the persistent status.
    if (status) {
        persistent_status_[packet_type] = *status;
    } else {
        persistent_status_.erase(packet_type);
    }
}

void simulated_external_memory::set_corrupt_crc(bool corrupt)
{
    std::lock_guard lock(mutex_);
    corrupt_crc_ = corrupt;
}

void simulated_external_memory::on_write(write_hook hook)
{
    std::lock_guard lock(mutex_);
    write_hook_ = std::move(hook);
}

std::size_t simulated_external_memory::requests(std::uint8_t packet_type) const
{
    std::lock_guard lock(mutex_);
    // find leaves the map unchanged, which a const method needs, and a type not yet seen counts as
    // 0.
    const auto found = requests_.find(packet_type);
    return found == requests_.end() ? 0 : found->second;
}

std::vector<sim_memory_write> simulated_external_memory::writes() const
{
    std::lock_guard lock(mutex_);
    return writes_;
}

std::optional<byte_vector> simulated_external_memory::serve(const sim_frames::unit_frame& request)
{
    write_hook hook;
    std::optional<sim_memory_write> accepted;
    std::optional<byte_vector> reply;
    {
        std::lock_guard lock(mutex_);
        // Counted before a reply is chosen, so requests met with scripted replies, silence or a
        // persistent status are included.
        ++requests_[request.packet_type];
        // A scripted reply replaces the operation: a write answered this way changes no bytes and
        // is not recorded. A reply without payload returns nullopt, which stands for silence.
        if (auto& queue = scripted_[request.packet_type]; !queue.empty()) {
            reply = queue.front().payload;
            queue.pop_front();
            return reply;
        }
        if (const auto found = persistent_status_.find(request.packet_type); found != persistent_status_.end()) {
            return byte_vector{found->second};
        }
        switch (request.packet_type) {
        case sim_packet::eeprom_external_read:
            return serve_read(request.payload);
        case sim_packet::eeprom_external_crc_region:
            return serve_crc(request.payload);
        default:
            break;
        }
        const std::size_t before = writes_.size();
        reply = serve_write(request.payload);
        // A write too short for its header adds no record, so back() could be an older write. The
        // size test ensures that the hook sees this request's own.
        if (writes_.size() > before && writes_.back().status == sim_memory_status::done) {
            accepted = writes_.back();
            hook = write_hook_;
        }
    }
    // The hook was copied under the lock and runs after its release, so it can call read() without
    // deadlock.
    if (accepted && hook) {
        hook(*accepted);
    }
    return reply;
}

std::optional<byte_vector> simulated_external_memory::serve_read(const byte_vector& payload) const
{
    if (payload.size() != read_request_length) {
        return byte_vector{sim_memory_status::failed};
    }
    const std::uint32_t address = get_u32(payload, 0);
    const std::uint16_t length = get_u16(payload, 4);
    if (!fits(address, length)) {
        return byte_vector{sim_memory_status::failed};
    }
    byte_vector reply{sim_memory_status::done};
    reply.insert(reply.end(), bytes_.begin() + address, bytes_.begin() + address + length);
    return reply;
}

std::optional<byte_vector> simulated_external_memory::serve_write(const byte_vector& payload)
{
    sim_memory_write write;
    // Too short to hold the fields, so it is refused without an entry in writes_; longer malformed
    // writes are recorded as failed.
    if (payload.size() < write_header_length) {
        return byte_vector{sim_memory_status::failed};
    }
    write.address = get_u32(payload, 0);
    const std::uint16_t length = get_u16(payload, 4);
    write.erase_length = get_u32(payload, 6);
    write.data.assign(payload.begin() + write_header_length, payload.end());
    // Data and erase ranges are both checked before anything changes, so a refused write leaves
    // the memory as it was.
    const bool well_formed = write.data.size() == length && fits(write.address, length) &&
                             fits(write.address, write.erase_length);
    write.status = well_formed ? sim_memory_status::done : sim_memory_status::failed;
    if (well_formed) {
        // Erasing must come first, as both ranges start at the same address and the fill would
        // wipe the new data. With an erase length of 0x100 and 4 data bytes, the other 252 end as
        // 0xFF.
        std::fill_n(bytes_.begin() + write.address, write.erase_length, std::uint8_t{0xFF});
        std::copy(write.data.begin(), write.data.end(), bytes_.begin() + write.address);
    }
    writes_.push_back(write);
    return byte_vector{write.status};
}

std::optional<byte_vector> simulated_external_memory::serve_crc(const byte_vector& payload) const
{
    // Failures found here keep the five-byte layout with a zero CRC, and on success the first byte
    // is already 0, which is done.
    byte_vector reply(5, 0);
    if (payload.size() != crc_request_length) {
        reply[0] = sim_memory_status::failed;
        return reply;
    }
    const std::uint32_t address = get_u32(payload, 0);
    const std::uint32_t length = get_u32(payload, 4);
    if (!fits(address, length)) {
        reply[0] = sim_memory_status::failed;
        return reply;
    }
    // Computed directly because crc32_of would lock the held mutex again.
    std::uint32_t crc = sim_crc32(std::span<const std::uint8_t>(bytes_.data() + address, length));
    if (corrupt_crc_) {
        // Unsigned addition wraps 0xFFFFFFFF to 0, so the value differs from the true CRC in every
        // case.
        crc += 1;
    }
    put_u32(reply, 1, crc);
    return reply;
}

}  // namespace Skorvan::testing
