/*
 * Zeroes a secret's bytes in place, skipping empty input; the container forms clear only
 * afterwards, while size() still covers the bytes to overwrite.
 */
#include "unit_pages/secret_buffer.h"

#include <cstring>

namespace Skorvan {

void wipe_secret(std::span<std::uint8_t> bytes)
{
    if (!bytes.empty()) {
        ::explicit_bzero(bytes.data(), bytes.size());
    }
}

void wipe_secret(std::string& text)
{
    if (!text.empty()) {
        ::explicit_bzero(text.data(), text.size());
    }
    text.clear();
}

void wipe_secret(std::vector<std::uint8_t>& bytes)
{
    wipe_secret(std::span<std::uint8_t>(bytes));
    bytes.clear();
}

}  // namespace Skorvan
