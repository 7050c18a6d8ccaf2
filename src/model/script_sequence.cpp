/*
 * Turns a live sequence into the plain record a script stores, and maps that record to and from
 * JSON. The constructor reduces positions to names, materials to guids and timeline items to their
 * tops, then copies the generator parameters. Null entries become blank values, so the lists keep
 * the length and order of their sources. The cue tops come from the last generate_cues, so the
 * cues have to be up to date when the record is made.
 */
#include "model/script_sequence.h"

#include "model/json_record.h"
#include "model/sequence.h"

namespace Skorvan::DataModels {

namespace {

// Locks the weak link once, which keeps the item alive while its top is read. An item that was
// never set and one already destroyed both give 0.0.
double top_of(const std::weak_ptr<coverage_item_interface>& item)
{
    const auto placed = item.lock();
    return placed ? placed->top() : 0.0;
}

// Serves both directions, so a member missing here is neither saved nor loaded. One entry uses
// field_written_as, because it is stored as false whatever the record holds.
template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    v.field("sequence_number", self.sequence_number)
        .field("sequence_hint", self.sequence_hint)
        .field("position_names", self.position_names)
        .field("material_guids", self.material_guids)
        .field("placement_item_top", self.placement_item_top)
        .field("cue_tops", self.cue_tops)
        .field("positions_initial_time", self.positions_initial_time)
        .field("positions_initial_angle", self.positions_initial_angle)
        .field("positions_step_count", self.positions_step_count)
        .field("positions_step_function", self.positions_step_function)
        .field("positions_angle_step", self.positions_angle_step)
        .field("positions_angle_step_accel", self.positions_angle_step_accel)
        .field("positions_time_step", self.positions_time_step)
        .field("positions_time_step_accel", self.positions_time_step_accel)
        .field("positions_material_offset", self.positions_material_offset)
        .field("positions_material_step", self.positions_material_step)
        .field("positions_material_count", self.positions_material_count)
        .field_written_as("positions_material_cycle_reset", self.positions_material_cycle_reset, false)
        .field("positions_time_cycle_reset", self.positions_time_cycle_reset)
        .field("positions_angle_cycle_reset", self.positions_angle_cycle_reset)
        .field("position_step_count", self.position_step_count)
        .field("position_step_function", self.position_step_function)
        .field("position_angle_step", self.position_angle_step)
        .field("position_angle_step_accel", self.position_angle_step_accel)
        .field("position_time_step", self.position_time_step)
        .field("position_time_step_accel", self.position_time_step_accel)
        .field("position_material_duplicate", self.position_material_duplicate)
        .field("position_time_cycle_reset", self.position_time_cycle_reset)
        .field("position_angle_cycle_reset", self.position_angle_cycle_reset);
}

}  // namespace

script_sequence::script_sequence(const sequence& s)
    : sequence_number(s.sequence_number()), sequence_hint(s.sequence_hint()), placement_item_top(top_of(s.coverage_item))
{
    position_names.reserve(s.positions().size());
    for (const auto& p : s.positions()) {
        // A null entry is stored as an empty name instead of being skipped: positions A, null, B
        // become A, an empty string, B.
        position_names.push_back(p ? p->position_name() : std::string());
    }
    material_guids.reserve(s.sequence_material_items().size());
    for (const auto& m : s.sequence_material_items()) {
        // A null material and one without a guid both store none, which the rebuilding constructor
        // of sequence refuses as an unknown guid.
        material_guids.push_back(m ? m->guid() : std::nullopt);
    }
    cue_tops.reserve(s.generated_cues().size());
    for (const auto& c : s.generated_cues()) {
        // The tops match the cues entry by entry, so a cue without an item still takes a slot.
        // Tops of 40, none and 80 are stored as 40, 0 and 80; leaving out the middle one would
        // give the third cue's top to the second.
        cue_tops.push_back(c ? top_of(c->coverage_item) : 0.0);
    }
    // The parameters are copied one by one. A new one needs a line here, in members above and in
    // the rebuilding constructor of sequence, or it is lost on the way.
    positions_initial_time = s.positions_initial_time();
    positions_initial_angle = s.positions_initial_angle();
    positions_step_count = s.positions_step_count();
    positions_step_function = s.positions_step_function();
    positions_angle_step = s.positions_angle_step();
    positions_angle_step_accel = s.positions_angle_step_accel();
    positions_time_step = s.positions_time_step();
    positions_time_step_accel = s.positions_time_step_accel();
    positions_material_offset = s.positions_material_offset();
    positions_material_step = s.positions_material_step();
    positions_material_count = s.positions_material_count();
    positions_time_cycle_reset = s.positions_time_cycle_reset();
    positions_angle_cycle_reset = s.positions_angle_cycle_reset();
    position_step_count = s.position_step_count();
    position_step_function = s.position_step_function();
    position_angle_step = s.position_angle_step();
    position_angle_step_accel = s.position_angle_step_accel();
    position_time_step = s.position_time_step();
    position_time_step_accel = s.position_time_step_accel();
    position_material_duplicate = s.position_material_duplicate();
    position_time_cycle_reset = s.position_time_cycle_reset();
    position_angle_cycle_reset = s.position_angle_cycle_reset();
}

void script_sequence::write_json(json_writer& out) const
{
    members(*this, out);
}

void script_sequence::read_json(json_reader& in)
{
    members(*this, in);
}

}  // namespace Skorvan::DataModels
