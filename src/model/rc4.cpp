#include "model/rc4.h"

#include "model/base64.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace Skorvan {
namespace {

std::span<const std::uint8_t> bytes_of(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

void rc4::apply(std::span<std::uint8_t> data, std::span<const std::uint8_t> key)
{
    if (key.empty()) {
        throw std::invalid_argument("rc4 key must not be empty");
    }
    // Held as 32-bit words: byte-sized entries cost partial-register stalls in the byte loop,
    // which runs over every byte of a file of several megabytes.
    std::array<std::uint32_t, 256> state{};
    for (std::uint32_t i = 0; i < state.size(); ++i) {
        state[i] = i;
    }
    std::uint32_t j = 0;
    for (std::size_t i = 0; i < state.size(); ++i) {
        j = (j + state[i] + key[i % key.size()]) & 0xFF;
        std::swap(state[i], state[j]);
    }
    std::uint32_t i = 0;
    j = 0;
    for (auto& byte : data) {
        i = (i + 1) & 0xFF;
        const std::uint32_t at_i = state[i];
        j = (j + at_i) & 0xFF;
        const std::uint32_t at_j = state[j];
        state[i] = at_j;
        state[j] = at_i;
        byte ^= static_cast<std::uint8_t>(state[(at_i + at_j) & 0xFF]);
    }
}

std::string rc4::encrypt(std::string_view text, std::string_view key)
{
    return encrypt_owned(std::string(text), key);
}

std::string rc4::encrypt_owned(std::string text, std::string_view key)
{
    apply(std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()), bytes_of(key));
    return base64::encode(bytes_of(text));
}

std::optional<std::string> rc4::decrypt(std::string_view base64_text, std::string_view key)
{
    auto text = base64::decode_to_string(base64_text);
    if (text) {
        apply(std::span(reinterpret_cast<std::uint8_t*>(text->data()), text->size()), bytes_of(key));
    }
    return text;
}

}  // namespace Skorvan
