#pragma once

#include "model/bindable.h"
#include "model/observable_collection.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

// A cue of a firing unit that the cue tests skip. Both values are 0-based.
class cue_ignore_entry : public bindable {
public:
    cue_ignore_entry() = default;
    cue_ignore_entry(std::uint16_t unit, std::int32_t cue_terminal) : unit_address(unit), cue(cue_terminal) {}

    std::uint16_t unit_address = 0;
    std::int32_t cue = 0;

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);

    // The first entry with both values equal, or none.
    static std::shared_ptr<cue_ignore_entry> find_entry(std::span<const std::shared_ptr<cue_ignore_entry>> entries,
                                                        std::uint16_t unit_address, std::int32_t cue);
    static std::shared_ptr<cue_ignore_entry> find_entry(const observable_collection<cue_ignore_entry>& entries,
                                                        std::uint16_t unit_address, std::int32_t cue)
    {
        return find_entry(std::span(entries.items()), unit_address, cue);
    }
};

}  // namespace Skorvan::DataModels
