#pragma once

#include "model/bindable.h"
#include "model/coverage_item_interface.h"
#include "model/material_item.h"
#include "model/position.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Skorvan::DataModels {

class sequence;

// One firing of one material from one position at one angle and time, made by a sequence. The
// cue shares its material and position; its sequence is a weak back link, because the sequence
// holds its generated cues. Changes of the held objects come back as the cue's own
// announcements: any material change as "material" (with "fire_time" for "lift_time" and
// "is_switch" for "is_switch"), any position change as "position", and the sequence's
// "firing_pulse" as "fire_time".
//
// A show holds tens of thousands of cues, so their handlers capture only `this`, which the event
// keeps without a heap allocation. That is safe because every hook is a subscription member that
// ends in the destructor, and an event never calls a subscription that has ended, even in the
// middle of a delivery; cues live on the UI thread.
class cue : public bindable {
public:
    cue() = default;
    cue(const cue&) = delete;
    cue& operator=(const cue&) = delete;
    ~cue() override = default;

    // The editor's timeline item for this cue, or none.
    std::weak_ptr<coverage_item_interface> coverage_item;

    const std::shared_ptr<material_item>& material() const { return material_; }
    // Degrees, 0 <= angle < 360 as generated.
    double angle() const { return angle_; }
    const std::shared_ptr<DataModels::position>& position() const { return position_; }
    // Seconds: the moment the effect is seen, kept in thousandths.
    double cue_time() const { return cue_time_; }
    std::shared_ptr<DataModels::sequence> sequence() const { return sequence_.lock(); }

    void set_material(std::shared_ptr<material_item> value);
    void set_angle(double value) { set_property(angle_, value, "angle"); }
    void set_position(std::shared_ptr<DataModels::position> value);
    // Rounded to thousandths (halves to even) before the comparison; announces "cue_time" and
    // then "fire_time" when it changes.
    void set_cue_time(double value);
    void set_sequence(const std::shared_ptr<DataModels::sequence>& value);

    // cue_time - the material's lift time - the sequence's firing pulse; may be negative.
    double fire_time() const;
    double duration() const;
    double end_time() const;
    const nullable_text& material_guid() const;
    const nullable_text& part_number() const;
    double material_calibre() const;
    double material_shots() const;
    const nullable_text& material_type() const;
    const nullable_text& material_label_description() const;
    const nullable_text& material_description() const;
    bool is_switch() const;
    const std::string& position_name() const;
    std::int32_t sequence_number() const;
    std::string sequence_hint() const;
    // The ballistic data is complete and the cue fires at or above the horizontal.
    bool trajectory_can_be_calculated() const;
    bool get_trajectory_can_be_calculated() const { return trajectory_can_be_calculated(); }

private:
    void material_changed(std::string_view name);

    std::shared_ptr<material_item> material_;
    double angle_ = 0.0;
    std::shared_ptr<DataModels::position> position_;
    double cue_time_ = 0.0;
    std::weak_ptr<DataModels::sequence> sequence_;
    subscription material_hook_;
    subscription position_hook_;
    subscription sequence_hook_;
};

}  // namespace Skorvan::DataModels
