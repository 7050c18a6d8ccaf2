/*
 * Holds one show sequence: its positions, its materials, its step parameters and the cues last
 * generated from them. A sequence is either filled through its lists and setters or rebuilt from a
 * saved record, and then generate_cues stores the cues that generated_cues returns. The setters do
 * not refresh those cues, so after changing a parameter the caller has to generate again.
 * visualise_cues returns a fresh list without replacing the stored one, which suits a preview.
 */
#pragma once

#include "model/bindable.h"
#include "model/coverage_item_interface.h"
#include "model/cue.h"
#include "model/holder_lifetime.h"
#include "model/ignition_time.h"
#include "model/material_item.h"
#include "model/material_utils.h"
#include "model/observable_collection.h"
#include "model/position.h"
#include "model/sequence_math.h"
#include "model/sequence_step_function.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Skorvan::DataModels {

namespace sequence_detail {
// Together with the overload below, lets the rebuilding constructor read records whose text is
// plain or optional. The pointer looks into the argument, so it is valid only as long as the saved
// record is.
inline const std::string* saved_text(const std::string& text) { return &text; }
// Null means that no text was saved; a text that is present but empty still gives a pointer.
inline const std::string* saved_text(const std::optional<std::string>& text) { return text ? &*text : nullptr; }
}  // namespace sequence_detail

// A show sequence: ordered positions and materials and the step parameters from which it
// generates its cues. It announces "firing_pulse" when the script's pulse changes and
// "positions" or "sequence_material_items" when either list (or an item in it) changes.
//
// Hold it in a std::shared_ptr: its cues link back to it weakly.
class sequence : public bindable, public std::enable_shared_from_this<sequence> {
public:
    using positions_view = std::span<const std::shared_ptr<DataModels::position>>;

    // Sets up the announcements and nothing more: the lists start empty, and the parameters keep
    // the defaults given at the members below.
    explicit sequence(std::shared_ptr<ignition_time> firing_pulse);

    // Rebuilds a saved sequence: its positions by name ignoring case, its materials by exact
    // guid, then every stored parameter through the setters. Throws std::runtime_error
    // "Position unknown: <name>" or "Material guid unknown: <guid>".
    template <class saved_sequence>
    sequence(material_utils::materials_view materials, positions_view script_positions, const saved_sequence& saved,
             std::shared_ptr<ignition_time> firing_pulse);

    // The change handlers capture this, so a copy would carry hooks that speak for the original.
    // Deleting the copy operations also keeps the compiler from supplying moves, which would have
    // the same trouble.
    sequence(const sequence&) = delete;
    sequence& operator=(const sequence&) = delete;
    ~sequence() override = default;

    // The editor's timeline item for this sequence (or its pause-point marker), or none.
    std::weak_ptr<coverage_item_interface> coverage_item;

    // Null when the sequence was built without a pulse.
    const std::shared_ptr<ignition_time>& firing_pulse() const { return firing_pulse_; }
    std::int32_t sequence_number() const { return sequence_number_; }
    const std::string& sequence_hint() const { return sequence_hint_; }
    // Hands out the list itself, so callers add and remove directly; the hook on the list turns
    // such a change into an announcement of "positions".
    observable_collection<DataModels::position>& positions() { return positions_; }
    const observable_collection<DataModels::position>& positions() const { return positions_; }
    observable_collection<material_item>& sequence_material_items() { return sequence_material_items_; }
    const observable_collection<material_item>& sequence_material_items() const { return sequence_material_items_; }
    // Seconds from positions_initial_time to the end of the last burning cue; only grows.
    double duration() const { return duration_; }
    // Worked out on each call: an initial time of 12.5 and a duration of 4.0 give 16.5. It has no
    // setter, so a listener that shows it has to follow both of those values.
    double end_time() const { return positions_initial_time_ + duration_; }
    // The cues of the last generate_cues, sorted by cue time.
    const std::vector<std::shared_ptr<cue>>& generated_cues() const { return generated_cues_; }

    // The parameters below form two families, positions_ and position_, whose names differ by one
    // letter. Many members exist in both with the same type, so the compiler does not notice when
    // one is used for the other.
    double positions_initial_time() const { return positions_initial_time_; }  // seconds
    double positions_initial_angle() const { return positions_initial_angle_; }  // degrees
    std::int32_t positions_step_count() const { return positions_step_count_; }
    sequence_step_function positions_step_function() const { return positions_step_function_; }
    double positions_angle_step() const { return positions_angle_step_; }  // degrees
    double positions_angle_step_accel() const { return positions_angle_step_accel_; }  // factor
    double positions_time_step() const { return positions_time_step_; }  // seconds
    double positions_time_step_accel() const { return positions_time_step_accel_; }  // factor
    std::int32_t positions_material_offset() const { return positions_material_offset_; }
    std::int32_t positions_material_step() const { return positions_material_step_; }
    std::int32_t positions_material_count() const { return positions_material_count_; }
    bool positions_time_cycle_reset() const { return positions_time_cycle_reset_; }
    bool positions_angle_cycle_reset() const { return positions_angle_cycle_reset_; }
    std::int32_t position_step_count() const { return position_step_count_; }
    sequence_step_function position_step_function() const { return position_step_function_; }
    double position_angle_step() const { return position_angle_step_; }  // degrees
    double position_angle_step_accel() const { return position_angle_step_accel_; }  // factor
    double position_time_step() const { return position_time_step_; }  // seconds
    double position_time_step_accel() const { return position_time_step_accel_; }  // factor
    std::int32_t position_material_duplicate() const { return position_material_duplicate_; }  // cues each step makes of one material
    bool position_time_cycle_reset() const { return position_time_cycle_reset_; }
    bool position_angle_cycle_reset() const { return position_angle_cycle_reset_; }

    // The setters pass on the member, the new value and the public name. Listeners learn what
    // changed from that string alone, so it has to match the getter's name exactly; a misspelt one
    // still compiles.
    void set_sequence_number(std::int32_t value) { set_property(sequence_number_, value, "sequence_number"); }
    void set_sequence_hint(std::string value) { set_property(sequence_hint_, std::move(value), "sequence_hint"); }
    // This line does not itself refuse a smaller value, so the caller has to keep the rule that
    // the duration only grows.
    void set_duration(double value) { set_property(duration_, value, "duration"); }
    // Also moves end_time, which is derived from this value, although only
    // "positions_initial_time" is named here.
    void set_positions_initial_time(double value) { set_property(positions_initial_time_, value, "positions_initial_time"); }
    void set_positions_initial_angle(double value) { set_property(positions_initial_angle_, value, "positions_initial_angle"); }
    void set_positions_step_count(std::int32_t value) { set_property(positions_step_count_, value, "positions_step_count"); }
    void set_positions_step_function(sequence_step_function value) { set_property(positions_step_function_, value, "positions_step_function"); }
    void set_positions_angle_step(double value) { set_property(positions_angle_step_, value, "positions_angle_step"); }
    void set_positions_angle_step_accel(double value) { set_property(positions_angle_step_accel_, value, "positions_angle_step_accel"); }
    void set_positions_time_step(double value) { set_property(positions_time_step_, value, "positions_time_step"); }
    void set_positions_time_step_accel(double value) { set_property(positions_time_step_accel_, value, "positions_time_step_accel"); }
    void set_positions_material_offset(std::int32_t value) { set_property(positions_material_offset_, value, "positions_material_offset"); }
    void set_positions_material_step(std::int32_t value) { set_property(positions_material_step_, value, "positions_material_step"); }
    void set_positions_material_count(std::int32_t value) { set_property(positions_material_count_, value, "positions_material_count"); }
    void set_positions_time_cycle_reset(bool value) { set_property(positions_time_cycle_reset_, value, "positions_time_cycle_reset"); }
    void set_positions_angle_cycle_reset(bool value) { set_property(positions_angle_cycle_reset_, value, "positions_angle_cycle_reset"); }
    void set_position_step_count(std::int32_t value) { set_property(position_step_count_, value, "position_step_count"); }
    void set_position_step_function(sequence_step_function value) { set_property(position_step_function_, value, "position_step_function"); }
    void set_position_angle_step(double value) { set_property(position_angle_step_, value, "position_angle_step"); }
    void set_position_angle_step_accel(double value) { set_property(position_angle_step_accel_, value, "position_angle_step_accel"); }
    void set_position_time_step(double value) { set_property(position_time_step_, value, "position_time_step"); }
    void set_position_time_step_accel(double value) { set_property(position_time_step_accel_, value, "position_time_step_accel"); }
    void set_position_material_duplicate(std::int32_t value) { set_property(position_material_duplicate_, value, "position_material_duplicate"); }
    void set_position_time_cycle_reset(bool value) { set_property(position_time_cycle_reset_, value, "position_time_cycle_reset"); }
    void set_position_angle_cycle_reset(bool value) { set_property(position_angle_cycle_reset_, value, "position_angle_cycle_reset"); }

    // A new list of this sequence's cues sorted by cue time; cues of equal time keep the order in
    // which they were made. May announce "duration". Throws sequence_generation_error when a step
    // needs a position or a material the sequence does not have.
    std::vector<std::shared_ptr<cue>> visualise_cues();
    // generated_cues = visualise_cues().
    void generate_cues();

    // The namespace has to be spelled out: an unqualified call would find this member first and
    // recurse without end.
    static double angle_mirror_horizontal(double angle) { return DataModels::angle_mirror_horizontal(angle); }

private:
    // Called by the pulse constructor, to which the rebuilding constructor delegates, so the hooks
    // exist before saved values go in. Nobody outside can have subscribed to the sequence by then,
    // so announcements made during the rebuild go unheard.
    void subscribe_own_changes();

    // The pulse handler is wrapped by this member, because the pulse may still announce when the
    // sequence is gone.
    holder_lifetime lifetime_;
    std::shared_ptr<ignition_time> firing_pulse_;
    std::int32_t sequence_number_ = 0;
    std::string sequence_hint_;
    observable_collection<DataModels::position> positions_;
    observable_collection<material_item> sequence_material_items_;
    double duration_ = 0.0;
    double positions_initial_time_ = 0.0;
    double positions_initial_angle_ = 0.0;
    std::int32_t positions_step_count_ = 0;
    sequence_step_function positions_step_function_ = SEQUENCE_STEP_FUNCTION_LOOP;
    double positions_angle_step_ = 0.0;
    // Starts at 1.0, as the other angle factor does, while both time factors start at 0.0. A
    // default script_sequence holds 0.0 here and false for the cycle resets, so a sequence rebuilt
    // from one differs from a newly made sequence.
    double positions_angle_step_accel_ = 1.0;
    double positions_time_step_ = 0.0;
    double positions_time_step_accel_ = 0.0;
    std::int32_t positions_material_offset_ = 0;
    std::int32_t positions_material_step_ = 0;
    std::int32_t positions_material_count_ = 0;
    bool positions_time_cycle_reset_ = true;
    bool positions_angle_cycle_reset_ = true;
    std::int32_t position_step_count_ = 0;
    sequence_step_function position_step_function_ = SEQUENCE_STEP_FUNCTION_LOOP;
    double position_angle_step_ = 0.0;
    double position_angle_step_accel_ = 1.0;
    double position_time_step_ = 0.0;
    double position_time_step_accel_ = 0.0;
    std::int32_t position_material_duplicate_ = 0;
    bool position_time_cycle_reset_ = true;
    bool position_angle_cycle_reset_ = true;
    // Empty until the first generate_cues. The sequence owns its cues while they link back weakly;
    // a strong link back would form a cycle and neither would ever be freed.
    std::vector<std::shared_ptr<cue>> generated_cues_;
    // The hooks are declared last and members are destroyed in reverse order, so they go first,
    // while the lists and the pulse they belong to still exist.
    subscription firing_pulse_hook_;
    subscription positions_hook_;
    subscription materials_hook_;
};

// A sequence that cannot make its cues with the positions and materials it has.
class sequence_generation_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Delegating first means the object counts as constructed before this body runs. If a lookup below
// throws, the destructor runs and releases the hooks and the items already added, so the caller
// gets a complete sequence or none.
template <class saved_sequence>
sequence::sequence(material_utils::materials_view materials, positions_view script_positions,
                   const saved_sequence& saved, std::shared_ptr<ignition_time> firing_pulse)
    : sequence(std::move(firing_pulse))
{
    // Names are resolved in saved order, and one that occurs twice is looked up and added twice.
    for (const auto& saved_name : saved.position_names) {
        const std::string* name = sequence_detail::saved_text(saved_name);
        auto found = name ? DataModels::position::find_position(script_positions, *name) : nullptr;
        // The first unknown name ends the rebuild. With saved names Front and Roof and only Front
        // in the script, Front is added and then "Position unknown: Roof" is thrown. A name saved
        // as none leaves nothing after the colon.
        if (!found) {
            throw std::runtime_error("Position unknown: " + (name ? *name : std::string()));
        }
        positions_.add(std::move(found));
    }
    // Materials follow positions, so a record with an unknown name and an unknown guid reports the
    // name.
    for (const auto& saved_guid : saved.material_guids) {
        const std::string* guid = sequence_detail::saved_text(saved_guid);
        auto found = guid ? material_utils::material_item_find_by_guid(materials, *guid) : nullptr;
        // A guid saved as none skips the lookup and fails here too, since a sequence short of a
        // material would assign the later ones differently.
        if (!found) {
            throw std::runtime_error("Material guid unknown: " + (guid ? *guid : std::string()));
        }
        sequence_material_items_.add(std::move(found));
    }
    set_sequence_number(saved.sequence_number);
    // Without a saved hint the setter is not called, and the hint stays the empty string.
    if (const std::string* hint = sequence_detail::saved_text(saved.sequence_hint)) {
        set_sequence_hint(*hint);
    }
        // The record's positions_material_cycle_reset is not read, because a sequence has no such
        // parameter. The duration is not restored either and stays 0.0 at this point.
        set_positions_initial_time(saved.positions_initial_time);
        set_positions_initial_angle(saved.positions_initial_angle);
        set_positions_step_count(saved.positions_step_count);
        // The cast accepts records that hold the function as a number as well as those that hold
        // the enum. A number without a named step function passes through unchanged.
        set_positions_step_function(static_cast<sequence_step_function>(saved.positions_step_function));
        set_positions_angle_step(saved.positions_angle_step);
        set_positions_angle_step_accel(saved.positions_angle_step_accel);
        set_positions_time_step(saved.positions_time_step);
        set_positions_time_step_accel(saved.positions_time_step_accel);
        set_positions_material_offset(saved.positions_material_offset);
        set_positions_material_step(saved.positions_material_step);
        set_positions_material_count(saved.positions_material_count);
        set_positions_time_cycle_reset(saved.positions_time_cycle_reset);
        set_positions_angle_cycle_reset(saved.positions_angle_cycle_reset);
        set_position_step_count(saved.position_step_count);
        set_position_step_function(static_cast<sequence_step_function>(saved.position_step_function));
        set_position_angle_step(saved.position_angle_step);
        set_position_angle_step_accel(saved.position_angle_step_accel);
        set_position_time_step(saved.position_time_step);
        set_position_time_step_accel(saved.position_time_step_accel);
        set_position_material_duplicate(saved.position_material_duplicate);
        set_position_time_cycle_reset(saved.position_time_cycle_reset);
        // The cues are still missing after this last step. They link back through the owning
        // shared_ptr, which does not exist until construction has ended, so the caller has to call
        // generate_cues afterwards.
        set_position_angle_cycle_reset(saved.position_angle_cycle_reset);
}

}  // namespace Skorvan::DataModels
