#pragma once

// Random bytes for tests: each fill takes the next scripted run of bytes (repeating the last run
// once they are used up), or fails when told to.
//
//     scripted_random_source random;
//     random.script({0x34, 0x12, 0xFF, 0xFF});
//     random.fill(bytes);   // 34 12 FF FF

#include "platform/random_source.h"

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace Skorvan::testing {

class scripted_random_source final : public random_source {
public:
    void script(std::vector<std::uint8_t> bytes) { runs_.push_back(std::move(bytes)); }

    bool fill(std::span<std::uint8_t> bytes) override
    {
        ++fills;
        if (fails) {
            return false;
        }
        if (runs_.size() > 1) {
            last_ = std::move(runs_.front());
            runs_.pop_front();
        } else if (runs_.size() == 1) {
            last_ = runs_.front();
        }
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = last_.empty() ? 0 : last_[i % last_.size()];
        }
        return true;
    }

    bool fails = false;
    int fills = 0;

private:
    std::deque<std::vector<std::uint8_t>> runs_;
    std::vector<std::uint8_t> last_;
};

}  // namespace Skorvan::testing
