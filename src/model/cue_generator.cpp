/*
 * Expands a sequence's stepping parameters into timed cues through two nested walks. The outer
 * walk steps over the positions, carrying an angle and a time; for each position it visits, it
 * picks materials and runs the inner walk over that selection, starting from the outer angle and
 * time. Outer state lives in walk_ for a whole run, while inner state is a fresh local for each
 * visit. Parameters are copied once by the constructor, but positions, materials and duration are
 * read from the owner during the run, and making cues can lengthen that duration.
 */
#include "model/cue_generator.h"

#include "model/sequence.h"
#include "model/sequence_math.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Skorvan::DataModels {

namespace {

// Material selection indexes wrap like the 32-bit integers of saved scripts, never overflow.
std::int32_t wrapping_add(std::int32_t a, std::int32_t b)
{
    // Signed overflow would be undefined, so the sum is made unsigned: 2147483647 + 1 gives
    // -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t wrapping_multiply(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

std::int32_t half_rounded_up(std::size_t count)
{
    // The middle element belongs to the half: 5 gives 3, 4 gives 2, and an empty list gives 0.
    return static_cast<std::int32_t>((count + 1) / 2);
}

// Not a number sorts after every time, so the order stays strict even for a broken parameter.
bool earlier(const std::shared_ptr<cue>& a, const std::shared_ptr<cue>& b)
{
    const double ta = a->cue_time();
    const double tb = b->cue_time();
    if (std::isnan(ta)) {
        return false;
    }
    if (std::isnan(tb)) {
        return true;
    }
    return ta < tb;
}

// The larger of 0 and t; a time that is not a number stays so.
double not_before_zero(double t)
{
    // Without the test, std::max(0.0, t) would turn a time that is not a number into 0.
    return std::isnan(t) ? t : std::max(0.0, t);
}

}  // namespace

// Takes a snapshot, so parameters changed on the owner afterwards do not reach this generator. In
// p_ the names with `positions_` steer the outer walk and those with `position_` the inner one.
// The owner itself is kept by reference and must outlive the generator.
cue_generator::cue_generator(sequence& owner) : owner_(owner)
{
    p_.initial_time = owner.positions_initial_time();
    p_.initial_angle = owner.positions_initial_angle();
    p_.positions_step_count = owner.positions_step_count();
    p_.positions_function = owner.positions_step_function();
    p_.positions_angle_step = owner.positions_angle_step();
    p_.positions_angle_step_accel = owner.positions_angle_step_accel();
    p_.positions_time_step = owner.positions_time_step();
    p_.positions_time_step_accel = owner.positions_time_step_accel();
    p_.material_offset = owner.positions_material_offset();
    p_.material_step = owner.positions_material_step();
    p_.material_count = owner.positions_material_count();
    p_.positions_time_cycle_reset = owner.positions_time_cycle_reset();
    p_.positions_angle_cycle_reset = owner.positions_angle_cycle_reset();
    p_.position_step_count = owner.position_step_count();
    p_.position_function = owner.position_step_function();
    p_.position_angle_step = owner.position_angle_step();
    p_.position_angle_step_accel = owner.position_angle_step_accel();
    p_.position_time_step = owner.position_time_step();
    p_.position_time_step_accel = owner.position_time_step_accel();
    p_.material_duplicate = owner.position_material_duplicate();
    p_.position_time_cycle_reset = owner.position_time_cycle_reset();
    p_.position_angle_cycle_reset = owner.position_angle_cycle_reset();
}

std::vector<std::shared_ptr<cue>> cue_generator::generate()
{
    // Drops cues left behind by an earlier run that ended in an exception.
    cues_.clear();
    if (p_.positions_function == SEQUENCE_STEP_FUNCTION_PAUSE_POINT) {
        return {};
    }
    // The cues' back links are made from this pointer, so a sequence that no std::shared_ptr holds
    // cannot generate.
    owner_shared_ = owner_.weak_from_this().lock();
    if (!owner_shared_) {
        throw std::logic_error("A sequence makes cues only while a std::shared_ptr holds it");
    }
    start_positions();
    // This counts steps, not cues: a W step can visit two positions, and each visit makes as many
    // cues as the inner walk asks for. A count of zero or less makes none.
    for (std::int32_t step = 0; step < p_.positions_step_count; ++step) {
        switch (p_.positions_function) {
        case SEQUENCE_STEP_FUNCTION_LOOP:
        case SEQUENCE_STEP_FUNCTION_CUE:
            positions_loop_step();
            break;
        case SEQUENCE_STEP_FUNCTION_Z:
            positions_z_step();
            break;
        case SEQUENCE_STEP_FUNCTION_W_IN:
        case SEQUENCE_STEP_FUNCTION_W_OUT:
            positions_w_step();
            break;
        default:
            break;
        }
    }
    // Stable, so cues of equal time come in the order they were made on every run.
    std::stable_sort(cues_.begin(), cues_.end(), earlier);
    // A member is not moved on return by itself; std::move avoids copying the list, and the next
    // run starts with clear().
    return std::move(cues_);
}

void cue_generator::start_positions()
{
    // A fresh state makes a repeated run start from the same place as the first.
    walk_ = positions_state{};
    walk_.angle = p_.initial_angle;
    walk_.angle_step = p_.positions_angle_step;
    walk_.time = p_.initial_time;
    walk_.time_step = p_.positions_time_step;
    switch (p_.positions_function) {
    case SEQUENCE_STEP_FUNCTION_W_IN:
    case SEQUENCE_STEP_FUNCTION_W_OUT:
        walk_.angle_step_initial = p_.positions_angle_step;
        // The W walks index only half of the positions, because each step also fires the mirrored
        // one.
        walk_.index_limit = half_rounded_up(owner_.positions().size());
        if (p_.positions_function == SEQUENCE_STEP_FUNCTION_W_OUT) {
            // W_OUT starts in the middle and moves outwards. With 5 positions the limit is 3, so
            // it fires 2 alone, then 1 with 3, then 0 with 4. With no positions the index is -1,
            // which position_at refuses.
            walk_.index = walk_.index_limit - 1;
            walk_.direction = -1;
        }
        break;
    default:
        break;
    }
}

const std::shared_ptr<DataModels::position>& cue_generator::position_at(std::int32_t index) const
{
    const auto& positions = owner_.positions();
    // The step methods come through here before they take a modulo by the number of positions, so
    // an empty list ends in this error and not in a division by zero.
    if (index < 0 || static_cast<std::size_t>(index) >= positions.size()) {
        throw sequence_generation_error("The sequence has no position to fire from");
    }
    return positions[static_cast<std::size_t>(index)];
}

cue_generator::material_selection cue_generator::materials_for(std::int32_t position_index) const
{
    const auto& materials = owner_.sequence_material_items();
    material_selection selection;
    // With step 2, offset 1 and position index 2, d starts at 5; a count of 3 over 4 materials
    // then selects indexes 1, 2 and 3.
    std::int32_t d = wrapping_add(wrapping_multiply(p_.material_step, position_index), p_.material_offset);
    for (std::int32_t i = 0; i < p_.material_count; ++i) {
        // Tested inside the loop, so a count of zero or less returns an empty selection without an
        // error, even when there are no materials.
        if (materials.empty()) {
            throw sequence_generation_error("The sequence has no materials to select");
        }
        selection.push_back(materials[static_cast<std::size_t>(positive_modulo(d, static_cast<std::int32_t>(materials.size())))]);
        d = wrapping_add(d, 1);
    }
    return selection;
}

void cue_generator::positions_cycle_resets_loop()
{
    // The angle reset restores both the angle and its step, but the time reset restores only the
    // step, since time has to run on from one cycle to the next. The callers add the step after
    // this, so a cycle that follows a reset begins at the initial angle plus one step.
    if (p_.positions_angle_cycle_reset) {
        walk_.angle_step = p_.positions_angle_step;
        walk_.angle = p_.initial_angle;
    }
    if (p_.positions_time_cycle_reset) {
        walk_.time_step = p_.positions_time_step;
    }
}

void cue_generator::positions_loop_step()
{
    // The current state fires first and is advanced afterwards, so the first step uses the initial
    // angle and time unchanged.
    position_fn_execute(position_at(walk_.index), walk_.angle, false, walk_.time, materials_for(walk_.index));
    const auto count = static_cast<std::int32_t>(owner_.positions().size());
    walk_.index = positive_modulo(walk_.index + 1, count);
    if (walk_.index == 0) {
        positions_cycle_resets_loop();
    }
    walk_.angle += walk_.angle_step;
    walk_.angle_step *= p_.positions_angle_step_accel;
    // The step is added before it is scaled: from time 0 with step 1 and factor 2 the visits fall
    // at 0, 1, 3 and 7.
    walk_.time += walk_.time_step;
    walk_.time_step *= p_.positions_time_step_accel;
}

void cue_generator::positions_z_step()
{
    position_fn_execute(position_at(walk_.index), walk_.angle, false, walk_.time, materials_for(walk_.index));
    const auto count = static_cast<std::int32_t>(owner_.positions().size());
    walk_.index += walk_.direction;
    if (walk_.index == -1 || walk_.index == count) {
        walk_.direction = -walk_.direction;
        // Turning back skips the end just fired: going up over 4 positions, index 4 becomes 2, so
        // the visits run 2, 3, 2, 1. With a single position the modulo brings -1 back to 0.
        walk_.index = positive_modulo(walk_.index + 2 * walk_.direction, count);
        positions_cycle_resets_loop();
    }
    walk_.angle += walk_.angle_step;
    walk_.angle_step *= p_.positions_angle_step_accel;
    walk_.time += walk_.time_step;
    walk_.time_step *= p_.positions_time_step_accel;
}

void cue_generator::positions_w_step()
{
    position_fn_execute(position_at(walk_.index), walk_.angle, false, walk_.time, materials_for(walk_.index));
    const auto count = static_cast<std::int32_t>(owner_.positions().size());
    const std::int32_t mirror = count - walk_.index - 1;
    // With 5 positions, index 1 pairs with 3 at the same time, while index 2 is its own mirror and
    // must fire only once.
    if (mirror != walk_.index) {
        position_fn_execute(position_at(mirror), angle_mirror_horizontal(walk_.angle), true, walk_.time,
                            materials_for(mirror));
    }
    walk_.index += walk_.direction;
    if (walk_.index == -1 || walk_.index == walk_.index_limit) {
        walk_.direction = -walk_.direction;
        // The turn is made within the half: with a limit of 3, index 3 becomes 1, so the middle is
        // not fired twice in a row.
        walk_.index = positive_modulo(walk_.index + 2 * walk_.direction, walk_.index_limit);
        // The angle sweep turns back from where it is; the angle itself is not reset.
        if (p_.positions_angle_cycle_reset) {
            // The sign flips at each turn, so an initial step of 10 becomes -10, then 10 again,
            // and any acceleration gathered so far is dropped.
            walk_.angle_step_initial = -walk_.angle_step_initial;
            walk_.angle_step = walk_.angle_step_initial;
        }
        if (p_.positions_time_cycle_reset) {
            walk_.time_step = p_.positions_time_step;
        }
    }
    walk_.angle += walk_.angle_step;
    walk_.angle_step *= p_.positions_angle_step_accel;
    // The W walk scales the time step before adding it, unlike LOOP and Z.
    walk_.time_step *= p_.positions_time_step_accel;
    // From time 0 with step 1 and factor 2 this gives 0, 2, 6 and 14, where LOOP gives 0, 1, 3 and
    // 7.
    walk_.time += walk_.time_step;
}

void cue_generator::position_fn_execute(const std::shared_ptr<DataModels::position>& where, double angle,
                                        bool mirroring, double time, const material_selection& materials)
{
    position_state state;
    // The state only points at the caller's position and selection. The selection is a temporary
    // of the calling expression, so the state must not be kept after this method returns.
    state.where_shared = &where;
    state.materials = &materials;
    state.initial_angle = angle;
    state.initial_time = time;
    state.angle = angle;
    // A mirrored position sweeps the other way, so a step of 5 becomes -5 there.
    state.angle_step = mirroring ? -p_.position_angle_step : p_.position_angle_step;
    state.time = time;
    state.time_step = p_.position_time_step;
    if (p_.position_function == SEQUENCE_STEP_FUNCTION_W_IN || p_.position_function == SEQUENCE_STEP_FUNCTION_W_OUT) {
        // As in the outer walk, W indexes half of the selection and W_OUT starts at its middle. An
        // empty selection gives W_OUT index -1, which material_at refuses.
        state.index_limit = half_rounded_up(materials.size());
        if (p_.position_function == SEQUENCE_STEP_FUNCTION_W_OUT) {
            state.index = state.index_limit - 1;
            state.direction = -1;
        }
    }
    for (std::int32_t step = 0; step < p_.position_step_count; ++step) {
        switch (p_.position_function) {
        case SEQUENCE_STEP_FUNCTION_LOOP:
            position_loop_step(state);
            break;
        case SEQUENCE_STEP_FUNCTION_Z:
            position_z_step(state);
            break;
        case SEQUENCE_STEP_FUNCTION_W_IN:
        case SEQUENCE_STEP_FUNCTION_W_OUT:
            position_w_step(state);
            break;
        default:
            return;  // pause points and single cues make nothing at this level
        }
    }
}

const std::shared_ptr<material_item>& cue_generator::material_at(const position_state& state, std::int32_t index) const
{
    const material_selection& materials = *state.materials;
    // Fails on an empty selection, which a material count of zero or less produces. The inner
    // steps call this before their modulo by the selection size, so that size is not zero there.
    if (index < 0 || static_cast<std::size_t>(index) >= materials.size()) {
        throw sequence_generation_error("The sequence's material selection is empty");
    }
    return materials[static_cast<std::size_t>(index)];
}

void cue_generator::position_advance_angle_and_time(position_state& state) const
{
    // The inner walk scales both steps before adding them: from angle 0 with step 10 and factor
    // 0.5 the next angles are 5 and 7.5. Direction turns only the angle, as time keeps its own
    // sign.
    state.angle_step *= p_.position_angle_step_accel;
    state.angle += state.direction * state.angle_step;
    state.time_step *= p_.position_time_step_accel;
    state.time += state.time_step;
}

void cue_generator::position_cycle_resets(position_state& state) const
{
    // Only the angle and time go back to their starting values; their steps keep the acceleration
    // gathered so far, whereas the outer resets restore the steps.
    if (p_.position_angle_cycle_reset) {
        state.angle = state.initial_angle;
    }
    if (p_.position_time_cycle_reset) {
        state.time = state.initial_time;
    }
}

void cue_generator::position_loop_step(position_state& state)
{
    make_cues(state, material_at(state, state.index), state.angle, state.time);
    // LOOP keeps direction +1, so this is angle += angle step.
    position_advance_angle_and_time(state);
    state.index = positive_modulo(state.index + 1, static_cast<std::int32_t>(state.materials->size()));
    if (state.index == 0) {
        // The reset comes after the advance, so its values stand: from 90 with step 10, factor 1
        // and 3 materials the angles run 90, 100, 110, 90.
        position_cycle_resets(state);
    }
}

void cue_generator::position_z_step(position_state& state)
{
    make_cues(state, material_at(state, state.index), state.angle, state.time);
    position_advance_angle_and_time(state);
    const auto count = static_cast<std::int32_t>(state.materials->size());
    state.index += state.direction;
    if (state.index == -1 || state.index == count) {
        state.direction = -state.direction;
        state.index = positive_modulo(state.index + 2 * state.direction, count);
        // The advance has already gone one step past the end, so two steps back give the next
        // material its former angle. With 3 materials, step 10 and factor 1, angles 0, 10, 20
        // advance to 30, and the turn makes that 10 for index 1.
        state.angle += 2 * state.direction * state.angle_step;
        if (state.index == 0) {
            position_cycle_resets(state);
        }
    }
}

void cue_generator::position_w_step(position_state& state)
{
    make_cues(state, material_at(state, state.index), state.angle, state.time);
    const auto count = static_cast<std::int32_t>(state.materials->size());
    const std::int32_t mirror = count - state.index - 1;
    if (mirror != state.index) {
        // The mirrored material lies as many angle steps away as its index does. With 5 materials,
        // step 10 and factor 1 from angle 60, index 0 fires at 60 and its mirror 4 at 100, then 1
        // and 3 at 70 and 90, then 2 alone at 80.
        make_cues(state, material_at(state, mirror), state.angle + (mirror - state.index) * state.angle_step,
                  state.time);
    }
    position_advance_angle_and_time(state);
    state.index += state.direction;
    if (state.index == -1 || state.index == state.index_limit) {
        state.direction = -state.direction;
        state.index = positive_modulo(state.index + 2 * state.direction, state.index_limit);
        // Undoes the overshoot as in Z: in the same example the angle has advanced to 90 at index
        // 3, and the turn makes it 70 for index 1.
        state.angle += 2 * state.direction * state.angle_step;
        if (state.index == 0) {
            position_cycle_resets(state);
        }
    }
}

void cue_generator::make_cues(const position_state& state, const std::shared_ptr<material_item>& material,
                              double angle, double time)
{
    // Duplicates share material, position, angle and time but are separate cue objects; a count of
    // zero or less makes none.
    for (std::int32_t i = 0; i < p_.material_duplicate; ++i) {
        auto made = std::make_shared<cue>();
        // Only the cue gets the wrapped angle and the time held at zero; the walk goes on with its
        // raw values. An angle of 370 is stored as 10, and a time of -0.5 as 0.
        made->set_angle(positive_modulo(angle, 360.0));
        made->set_cue_time(not_before_zero(time));
        made->set_position(*state.where_shared);
        made->set_sequence(owner_shared_);
        made->set_material(material);
        cues_.push_back(made);

        const double end = material->duration() + made->cue_time();
        // The duration grows here and is not shortened. With an initial time of 10 and a duration
        // of 3, a cue at 12 whose material lasts 4 ends at 16, past 13, so the duration becomes 6.
        // A time that is not a number fails the comparison and leaves it alone.
        if (end > owner_.positions_initial_time() + owner_.duration()) {
            owner_.set_duration(end - owner_.positions_initial_time());
        }
    }
}

}  // namespace Skorvan::DataModels
