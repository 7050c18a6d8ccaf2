/*
 * Ties one firing's material, position and sequence together and derives its times and
 * descriptions from them. The derived values are not cached: the getters ask the held object at
 * that moment and fall back to zero, false or empty text when it is absent. The setters for held
 * objects hook onto the new one, so its later changes are announced again under the cue's own
 * property names.
 */
#include "model/cue.h"

#include "model/sequence.h"
#include "model/sequence_math.h"

namespace Skorvan::DataModels {

namespace {

const nullable_text& no_text()
{
    // Static because callers get a reference, which must outlive the call when there is no
    // material.
    static const nullable_text empty{std::string()};
    return empty;
}

const std::string& no_name()
{
    static const std::string empty;
    return empty;
}

}  // namespace

void cue::set_material(std::shared_ptr<material_item> value)
{
    set_hooked_property(material_, std::move(value), material_hook_, "material",
                        [this](const bindable&, std::string_view name) { material_changed(name); });
}

void cue::material_changed(std::string_view name)
{
    OnPropertyChanged("material");
    // fire_time() subtracts the lift time, so it changes along with it.
    if (name == "lift_time") {
        OnPropertyChanged("fire_time");
    } else if (name == "is_switch") {
        OnPropertyChanged("is_switch");
    }
}

void cue::set_position(std::shared_ptr<DataModels::position> value)
{
    set_hooked_property(position_, std::move(value), position_hook_, "position",
                        [this](const bindable&, std::string_view) { OnPropertyChanged("position"); });
}

void cue::set_sequence(const std::shared_ptr<DataModels::sequence>& value)
{
    // Same control block means same object, even when the old sequence has already ended.
    const bool same = !sequence_.owner_before(value) && !value.owner_before(sequence_);
    if (same) {
        return;
    }
    // The old hook ends before the link moves; a null value then leaves no sequence hook at all.
    sequence_hook_.reset();
    sequence_ = value;
    if (value) {
        sequence_hook_ = value->PropertyChanged.subscribe([this](const bindable&, std::string_view name) {
            if (name == "firing_pulse") {
                OnPropertyChanged("fire_time");
            }
        });
    }
    OnPropertyChanged("sequence");
}

void cue::set_cue_time(double value)
{
    if (set_property(cue_time_, round_to_thousandths_half_even(value), "cue_time")) {
        OnPropertyChanged("fire_time");
    }
}

double cue::fire_time() const
{
    // An effect seen at 5.0 s with a lift time of 2.5 and a firing pulse of 0.5 fires at 2.0. A
    // missing material, sequence or pulse counts as 0.
    const double lift_time = material_ ? material_->lift_time() : 0.0;
    const auto owner = sequence_.lock();
    const double pulse = (owner && owner->firing_pulse()) ? owner->firing_pulse()->time() : 0.0;
    return cue_time_ - lift_time - pulse;
}

double cue::duration() const
{
    return material_ ? material_->duration() : 0.0;
}

double cue::end_time() const
{
    // Counted from the visible effect, not from firing: 5.0 plus a duration of 2.0 ends at 7.0.
    return cue_time_ + duration();
}

const nullable_text& cue::material_guid() const
{
    return material_ ? material_->guid() : no_text();
}

const nullable_text& cue::part_number() const
{
    return material_ ? material_->part_number() : no_text();
}

double cue::material_calibre() const
{
    return material_ ? material_->calibre() : 0.0;
}

double cue::material_shots() const
{
    return material_ ? material_->shots() : 0.0;
}

const nullable_text& cue::material_type() const
{
    return material_ ? material_->type() : no_text();
}

const nullable_text& cue::material_label_description() const
{
    return material_ ? material_->label_description() : no_text();
}

const nullable_text& cue::material_description() const
{
    return material_ ? material_->description() : no_text();
}

bool cue::is_switch() const
{
    return material_ && material_->is_switch();
}

const std::string& cue::position_name() const
{
    return position_ ? position_->position_name() : no_name();
}

std::int32_t cue::sequence_number() const
{
    const auto owner = sequence_.lock();
    // 0 also stands for a sequence that has ended, since the link is weak.
    return owner ? owner->sequence_number() : 0;
}

std::string cue::sequence_hint() const
{
    const auto owner = sequence_.lock();
    return owner ? owner->sequence_hint() : std::string();
}

bool cue::trajectory_can_be_calculated() const
{
    // Each value must be above zero, so one that is not a number fails too. The angle limit is
    // inclusive: 180.0 passes, 181.0 does not.
    return material_ && material_->burst_diameter() > 0.0 && material_->muzzle_velocity() > 0.0 &&
           material_->projectile_mass() > 0.0 && material_->projectile_diameter() > 0.0 && angle_ <= 180.0;
}

}  // namespace Skorvan::DataModels
