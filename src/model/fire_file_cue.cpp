/*
 * Holds a cue's designed and adjusted contents, announces changes of the adjusted one, and finds
 * cues by address. Constructors and assignment pass the adjusted content to set_changes, which
 * moves the hook along with it.
 */
#include "model/fire_file_cue.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

namespace {

// A null content matches nothing.
bool has_address_and_cue(const std::shared_ptr<fire_file_cue_content>& content, std::uint16_t firing_address,
                         std::int32_t cue)
{
    return content && content->firing_address() == firing_address && content->cue() == cue;
}

template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    v.property("original", self, &fire_file_cue::original, &fire_file_cue::set_original)
        .property("changes", self, &fire_file_cue::changes, &fire_file_cue::set_changes);
}

}  // namespace

// The initialiser copies the pointer, so the body may still move the parameter.
fire_file_cue::fire_file_cue(std::shared_ptr<fire_file_cue_content> content) : original_(content)
{
    set_changes(std::move(content));
}

// Both cues then share the content objects, so an adjustment made through one shows in the other;
// each has its own hook.
fire_file_cue::fire_file_cue(const fire_file_cue& other) : bindable(other), original_(other.original_)
{
    set_changes(other.changes_);
}

fire_file_cue& fire_file_cue::operator=(const fire_file_cue& other)
{
    if (this != &other) {
        original_ = other.original_;
        set_changes(other.changes_);
    }
    return *this;
}

void fire_file_cue::set_changes(std::shared_ptr<fire_file_cue_content> content)
{
    if (changes_ == content) {
        return;
    }
    // Ends the old hook even when the new content is null and no subscription replaces it.
    changes_hook_.reset();
    changes_ = std::move(content);
    if (changes_) {
        changes_hook_ = changes_->PropertyChanged.subscribe(
            [this](const bindable&, std::string_view) { OnPropertyChanged("changes"); });
    }
}

void fire_file_cue::write_json(json_writer& out) const
{
    members(*this, out);
}

void fire_file_cue::read_json(json_reader& in)
{
    members(*this, in);
}

std::vector<std::shared_ptr<fire_file_cue>> fire_file_cue::fire_file_cue_find(
    std::uint16_t firing_address, std::int32_t cue, std::span<const std::shared_ptr<fire_file_cue>> cues)
{
    std::vector<std::shared_ptr<fire_file_cue>> found;
    for (const auto& candidate : cues) {
        // A cue moved from address 0, cue 3 to address 1, cue 5 is found under either pair, and is
        // added once even if both contents match.
        if (candidate && (has_address_and_cue(candidate->changes(), firing_address, cue) ||
                          has_address_and_cue(candidate->original(), firing_address, cue))) {
            found.push_back(candidate);
        }
    }
    return found;
}

}  // namespace Skorvan::DataModels
