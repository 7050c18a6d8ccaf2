#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Skorvan {

// The result of one awaited unit request. On success `attempts` counts the transmissions made,
// the answered one included, and `data` holds the reply's payload (possibly empty). On failure
// `attempts` is the number requested and `data` is absent.
struct unit_protocol_tx_response {
    bool success = false;
    std::int32_t attempts = 0;
    std::optional<std::vector<std::uint8_t>> data;

    bool operator==(const unit_protocol_tx_response&) const = default;
};

}  // namespace Skorvan
