#include "model/rc4.h"

#include "model/base64.h"

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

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
    std::array<std::uint8_t, 256> state{};
    for (std::size_t i = 0; i < state.size(); ++i) {
        state[i] = static_cast<std::uint8_t>(i);
    }
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < state.size(); ++i) {
        j = static_cast<std::uint8_t>(j + state[i] + key[i % key.size()]);
        std::swap(state[i], state[j]);
    }
    std::uint8_t i = 0;
    j = 0;
    for (auto& byte : data) {
        i = static_cast<std::uint8_t>(i + 1);
        j = static_cast<std::uint8_t>(j + state[i]);
        std::swap(state[i], state[j]);
        byte ^= state[static_cast<std::uint8_t>(state[i] + state[j])];
    }
}

std::string rc4::encrypt(std::string_view text, std::string_view key)
{
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    apply(bytes, bytes_of(key));
    return base64::encode(bytes);
}

std::optional<std::string> rc4::decrypt(std::string_view base64_text, std::string_view key)
{
    auto bytes = base64::decode(base64_text);
    if (!bytes) {
        return std::nullopt;
    }
    apply(*bytes, bytes_of(key));
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace Skorvan
