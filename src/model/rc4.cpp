#include "model/rc4.h"

#include "model/base64.h"
#include "model/base64_decoder.h"
#include "model/rc4_keystream_cache.h"

#include <stdexcept>
#include <utility>

namespace Skorvan {
namespace {

std::span<const std::uint8_t> bytes_of(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

rc4::keystream::keystream(std::span<const std::uint8_t> key)
{
    if (key.empty()) {
        throw std::invalid_argument("rc4 key must not be empty");
    }
    for (std::uint32_t i = 0; i < state_.size(); ++i) {
        state_[i] = i;
    }
    std::uint32_t j = 0;
    for (std::size_t i = 0; i < state_.size(); ++i) {
        j = (j + state_[i] + key[i % key.size()]) & 0xFF;
        std::swap(state_[i], state_[j]);
    }
}

void rc4::keystream::apply(std::span<std::uint8_t> data)
{
    // The state in locals, and each step's S[i+1] read before the step's swap is stored (then
    // corrected when the swap moved it), so the load need not wait on the stores: a quarter
    // faster on a large file's bytes than calling next(). When next() is inlined into the Base64
    // decoder the same reordering is slower, so it stays as it is.
    std::array<std::uint32_t, 256> state = state_;
    std::uint32_t i = (i_ + 1) & 0xFF;
    std::uint32_t j = j_;
    std::uint32_t at_i = state[i];
    for (auto& byte : data) {
        j = (j + at_i) & 0xFF;
        const std::uint32_t at_j = state[j];
        const std::uint32_t next_i = (i + 1) & 0xFF;
        const std::uint32_t at_next_i = state[next_i];
        state[i] = at_j;
        state[j] = at_i;
        byte ^= static_cast<std::uint8_t>(state[(at_i + at_j) & 0xFF]);
        at_i = next_i == j ? at_i : at_next_i;
        i = next_i;
    }
    state_ = state;
    i_ = (i + 0xFF) & 0xFF;
    j_ = j;
}

void rc4::apply(std::span<std::uint8_t> data, std::span<const std::uint8_t> key)
{
    rc4_keystream_cache::shared().apply(data, key);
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

std::optional<std::string> rc4::decrypt(std::string_view base64_text, std::string_view key, std::size_t spare_capacity)
{
    if (key.empty()) {
        // Text that is not Base64 gives none before an empty key is refused.
        auto text = base64::decode_to_string(base64_text);
        if (text) {
            apply(std::span(reinterpret_cast<std::uint8_t*>(text->data()), text->size()), bytes_of(key));
        }
        return text;
    }
    const std::size_t bound = base64_decoder::size_bound(base64_text);
    std::string text;
    text.reserve(bound + spare_capacity);
    text.resize(bound);
    const auto written = base64_decoder::decode(base64_text, reinterpret_cast<std::uint8_t*>(text.data()));
    if (!written) {
        return std::nullopt;
    }
    text.resize(*written);
    apply(std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()), bytes_of(key));
    return text;
}

}  // namespace Skorvan
