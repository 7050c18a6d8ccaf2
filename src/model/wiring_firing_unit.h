#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Skorvan::DataModels {

// A firing unit in the wiring plan, handing out its cue terminals to the wiring algorithm. It
// announces nothing.
class wiring_firing_unit {
public:
    virtual ~wiring_firing_unit() = default;

    std::int32_t unused_count = 0;   // cue terminals not yet used
    std::vector<bool> cue_states;    // one per terminal, true when used
    std::uint16_t firing_address = 0;  // 0-based; set by its creator
    std::string wiring_group;

    virtual std::int32_t get_cue_count() const = 0;
    virtual std::string get_firing_unit_model() const { return {}; }
    std::string firing_unit_model() const { return get_firing_unit_model(); }

    std::uint16_t firing_address_display() const { return static_cast<std::uint16_t>(firing_address + 1U); }
    bool is_unused() const { return unused_count == get_cue_count(); }

    // -1 when every terminal is used, else the lowest unused one. Throws std::logic_error "Bad
    // internal cue state" when the count says a terminal is free but none is.
    std::int32_t get_unused_cue() const;
    // Neither looks at the terminal's previous state: the wiring algorithm calls each only for a
    // terminal in the opposite state. A terminal outside the unit throws std::out_of_range.
    void use_cue(std::int32_t cue);
    void unuse_cue(std::int32_t cue);

    void set_wiring_group(std::string value)
    {
        if (wiring_group != value) {
            wiring_group = std::move(value);
        }
    }

protected:
    wiring_firing_unit() = default;
    explicit wiring_firing_unit(std::int32_t cue_count);
    wiring_firing_unit(const wiring_firing_unit&) = default;
    wiring_firing_unit& operator=(const wiring_firing_unit&) = default;

private:
    std::size_t terminal_index(std::int32_t cue) const;
};

}  // namespace Skorvan::DataModels
