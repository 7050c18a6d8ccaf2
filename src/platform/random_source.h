#pragma once

// Cryptographic random bytes (a radio network key), behind an interface so tests can give fixed
// bytes or a failing source. The system's source reads the kernel's generator with getrandom(2).
//
//     std::array<std::uint8_t, 16> key{};
//     if (!random.fill(key)) { /* nothing may be sent */ }

#include <cstdint>
#include <span>

namespace Skorvan {

class random_source {
public:
    virtual ~random_source() = default;

    // Fills every byte, or returns false (the bytes are then unspecified and must not be used).
    [[nodiscard]] virtual bool fill(std::span<std::uint8_t> bytes) = 0;

    // The kernel's generator; waits, once after boot, until it is seeded. Safe from any thread.
    static random_source& system();
};

}  // namespace Skorvan
