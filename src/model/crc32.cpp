/*
 * Runs the table step over a buffer; an empty one returns `state` unchanged.
 */
#include "model/crc32.h"

namespace Skorvan {

std::uint32_t crc32::compute(std::span<const std::uint8_t> bytes, std::uint32_t state)
{
    for (const std::uint8_t byte : bytes) {
        state = crc32_update(state, byte);
    }
    return state;
}

}  // namespace Skorvan
