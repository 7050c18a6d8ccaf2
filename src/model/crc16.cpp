/*
 * Folds bytes into the register; passing an earlier result as `crc` continues it.
 */
#include "model/crc16.h"

namespace Skorvan {

std::uint16_t crc16::compute(std::span<const std::uint8_t> bytes, std::uint16_t crc)
{
    for (const std::uint8_t byte : bytes) {
        crc = crc16_update(crc, byte);
    }
    return crc;
}

}  // namespace Skorvan
