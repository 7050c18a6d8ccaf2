#pragma once

#include "model/bindable.h"
#include "model/fire_file_cue_content.h"
#include "model/observable_collection.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

// One scheduled cue of a fire file: its content as designed and as the firing page uses it. A
// freshly generated cue holds one content object as both; a loaded cue holds two equal objects,
// so adjusting `changes` leaves `original` as designed.
class fire_file_cue : public bindable {
public:
    fire_file_cue() = default;
    // A cue whose original and changes are the same content object.
    explicit fire_file_cue(std::shared_ptr<fire_file_cue_content> content);
    fire_file_cue(const fire_file_cue& other);
    fire_file_cue& operator=(const fire_file_cue& other);
    ~fire_file_cue() override = default;

    const std::shared_ptr<fire_file_cue_content>& original() const { return original_; }
    const std::shared_ptr<fire_file_cue_content>& changes() const { return changes_; }

    // Stores without hooking and without announcing.
    void set_original(std::shared_ptr<fire_file_cue_content> content) { original_ = std::move(content); }
    // Follows the new content: each of its property changes is announced by the cue as "changes".
    // Storing itself announces nothing.
    void set_changes(std::shared_ptr<fire_file_cue_content> content);

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);

    // Every cue, in order, whose changes or whose original content has that address and cue.
    static std::vector<std::shared_ptr<fire_file_cue>> fire_file_cue_find(
        std::uint16_t firing_address, std::int32_t cue, std::span<const std::shared_ptr<fire_file_cue>> cues);
    static std::vector<std::shared_ptr<fire_file_cue>> fire_file_cue_find(
        std::uint16_t firing_address, std::int32_t cue, const observable_collection<fire_file_cue>* cues)
    {
        return cues ? fire_file_cue_find(firing_address, cue, std::span(cues->items()))
                    : std::vector<std::shared_ptr<fire_file_cue>>{};
    }

private:
    std::shared_ptr<fire_file_cue_content> original_;
    std::shared_ptr<fire_file_cue_content> changes_;
    subscription changes_hook_;  // ends with the cue, so the handler never outlives it
};

}  // namespace Skorvan::DataModels
