// The sequence editor: validating, placing, replacing and removing sequences with their timeline
// items and cues, loading a sequence back into the form, and the script's firing pulse.

#include "design/firing_pulse_rule.h"
#include "design/script_page.h"
#include "design/script_position_rules.h"

#include "model/number_formatter.h"
#include "model/show_time_text.h"
#include "placement_surface/cue_placement_item.h"
#include "placement_surface/pause_point_placement_item.h"
#include "placement_surface/placement_item_z_order.h"
#include "placement_surface/sequence_placement_item.h"
#include "placement_surface/timeline_placement_item.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace Skorvan {

using DataModels::cue;
using DataModels::sequence;
using PlacementSurface::cue_placement_item;
using PlacementSurface::pause_point_placement_item;
using PlacementSurface::placement_item;
using PlacementSurface::sequence_placement_item;
namespace elements = sequence_form_elements;

namespace {

// Passed as the top when no earlier item and no stored value supplies one. NaN compares unequal
// even to itself, so a test for it needs std::isnan, not ==.
constexpr double no_top = std::numeric_limits<double>::quiet_NaN();

constexpr std::string_view ematch_radio = "igniter_used_ematch_radio_button";
constexpr std::string_view talon_radio = "igniter_used_talon_radio_button";
constexpr std::string_view firing_pulse_box = "firing_pulse_textbox";
constexpr std::string_view firing_pulse_mark = "firing_pulse_err_image";

// Only the step function over the positions decides this; the per-position function has no say.
// The answer picks the kind of timeline item and whether the sequence is kept in
// pause_point_sequences_list_, so adding and removing must both ask here.
bool is_pause_point(const sequence& s)
{
    return s.positions_step_function() == DataModels::SEQUENCE_STEP_FUNCTION_PAUSE_POINT;
}

// Ties a step function to the view element that stands for it, so that one loop can set a whole
// radio group.
struct radio_of_function {
    DataModels::sequence_step_function function;
    std::string_view radio;
};

constexpr std::array<radio_of_function, 6> positions_radios{{
    {DataModels::SEQUENCE_STEP_FUNCTION_LOOP, elements::positions_loop},
    {DataModels::SEQUENCE_STEP_FUNCTION_Z, elements::positions_z},
    {DataModels::SEQUENCE_STEP_FUNCTION_W_IN, elements::positions_win},
    {DataModels::SEQUENCE_STEP_FUNCTION_W_OUT, elements::positions_wout},
    {DataModels::SEQUENCE_STEP_FUNCTION_PAUSE_POINT, elements::positions_pause_point},
    {DataModels::SEQUENCE_STEP_FUNCTION_CUE, elements::positions_cue},
}};

// Pause point and cue have no entry here. A sequence holding either as its per-position function
// would show with no radio of this group checked.
constexpr std::array<radio_of_function, 4> position_radios{{
    {DataModels::SEQUENCE_STEP_FUNCTION_LOOP, elements::position_loop},
    {DataModels::SEQUENCE_STEP_FUNCTION_Z, elements::position_z},
    {DataModels::SEQUENCE_STEP_FUNCTION_W_IN, elements::position_win},
    {DataModels::SEQUENCE_STEP_FUNCTION_W_OUT, elements::position_wout},
}};

// Writes every radio of the table, not just the matching one, so the result does not depend on the
// view unchecking the others. A function without an entry leaves the whole group unchecked.
template <std::size_t n>
void check_radio_of(script_page_view_interface& v, const std::array<radio_of_function, n>& radios,
                    DataModels::sequence_step_function function)
{
    for (const auto& entry : radios) {
        v.set_checked(entry.radio, entry.function == function);
    }
}

std::string shortest(double value)
{
    return DataModels::general_number_text(value);
}

}  // namespace

// Validation.

std::optional<sequence_form_result> script_page::sequence_validate()
{
    // Without a view the answer is the same empty result as for a rejected form, so callers need
    // only one test.
    auto* v = view();
    if (v == nullptr) {
        return std::nullopt;
    }
    // Marks from an earlier attempt go first; otherwise a field since corrected would still look
    // wrong.
    clear_errors();
    // The form is judged against the lists as they stand now. A new material or position only
    // travels back in the result here; it enters the script later, through sequence_form_commit.
    const sequence_form_context context{sequence_materials_list_.items(), sequence_positions_list_.items(),
                                        positions_list_.items(),          material_.material_items.items(),
                                        material_safety_group_defaults_.items(), firing_pulse_};
    auto outcome = sequence_form_validate(sequence_form_snapshot::read(*v), context);
    // The outcome is either one mark to show or a finished result. A further alternative would
    // need its own branch, because std::get below throws for anything but a result.
    if (const auto* mark = std::get_if<sequence_form_mark>(&outcome)) {
        show_error_mark(mark->element, mark->tooltip);
        return std::nullopt;
    }
    return std::get<sequence_form_result>(std::move(outcome));
}

// An empty tooltip leaves the mark's present one in place, so a mark with a fixed text can be
// shown without repeating it. Without a view nothing happens.
void script_page::show_error_mark(std::string_view mark, const std::string& tooltip)
{
    if (auto* v = view()) {
        if (!tooltip.empty()) {
            v->set_tooltip(mark, tooltip);
        }
        v->set_visible(mark, true);
    }
}

// Turns a generation error into a false return, a log line and a mark in the form; other
// exceptions pass through to the caller. It has to succeed before sequence_place_generated, which
// takes the cues as already made.
bool script_page::sequence_cues_generate(sequence& s)
{
    try {
        s.generate_cues();
        return true;
    } catch (const DataModels::sequence_generation_error& error) {
        dbg_log_.log(std::string("Sequence ") + std::to_string(s.sequence_number()) + ": " + error.what());
        show_error_mark("sequence_positions_err_image", error.what());
        return false;
    }
}

// Placing.

bool script_page::sequence_place(sequence_form_result& result, const std::shared_ptr<sequence>& replaced, double top)
{
    // The pointer is tested before it is dereferenced, and generation comes last because it is the
    // step with effects. When it fails, nothing has been committed and the script's lists are as
    // before.
    if (destroyed_ || !result.s || !sequence_cues_generate(*result.s)) {
        return false;
    }
    sequence_place_generated(result, replaced, top);
    return true;
}

// Needs a non-null result.s whose cues are already generated. The commit comes first, so a new
// material or position is taken in before the cues that use it. The replaced sequence only hands
// over its timeline items here; it stays in the lists until the caller passes it to
// sequence_remove.
void script_page::sequence_place_generated(const sequence_form_result& result, const std::shared_ptr<sequence>& replaced,
                                           double top)
{
    sequence_form_commit(result);
    sequence_add_generated(result.s, replaced, top, nullptr);
    changes_made_ = true;
}

// Takes in what the form created and updates the form's own lists. A new material or position is
// added only while its list does not hold it yet, so a result that names an existing one adds
// nothing.
void script_page::sequence_form_commit(const sequence_form_result& result)
{
    if (destroyed_) {
        return;
    }
    if (result.new_material && !material_.material_items.contains(result.new_material)) {
        material_.material_items.add(result.new_material);
        // The materials carry a save flag of their own besides the script's changes_made_, so both
        // have to be set.
        material_.save_needed = true;
        changes_made_ = true;
    }
    if (result.new_position && !positions_list_.contains(result.new_position)) {
        position_adopt(result.new_position, new_position_colour(), new_position_marker_width(),
                       new_position_marker_height(), true);
    }
    // An absent list leaves the form's list alone, while a present but empty one empties it. The
    // same holds for the positions below.
    if (result.form_materials) {
        sequence_materials_list_.clear();
        for (const auto& m : *result.form_materials) {
            sequence_materials_list_.add(m);
        }
    }
    if (result.form_positions) {
        sequence_positions_list_.clear();
        for (const auto& p : *result.form_positions) {
            sequence_positions_list_.add(p);
        }
    }
}

// For a sequence whose cues are not made yet. Unlike sequence_place it lets a generation error
// reach the caller, shows no mark and does not set changes_made_. Generation runs before any list
// is touched, so a throw leaves the lists as they were. cue_tops, when given, holds one top for
// each cue in generated order.
void script_page::sequence_add(const std::shared_ptr<sequence>& s, const std::shared_ptr<sequence>& replaced, double top,
                               const std::vector<double>* cue_tops)
{
    if (destroyed_ || !s) {
        return;
    }
    s->generate_cues();
    sequence_add_generated(s, replaced, top, cue_tops);
}

// The common end of placing, adding and pasting; the cues of s must exist by now. With a replaced
// sequence, its cue items and its own item are taken over where they fit, but its list entries
// remain. A null replaced or cue_tops simply means there is nothing to take over.
void script_page::sequence_add_generated(const std::shared_ptr<sequence>& s, const std::shared_ptr<sequence>& replaced,
                                         double top, const std::vector<double>* cue_tops)
{
    sequence_add_cues(s->generated_cues(), replaced ? &replaced->generated_cues() : nullptr, cue_tops);
    sequence_add_item(s, replaced, top);
    sequences_list_.push_back(s);
    // A pause point replacing a pause point is appended too; removing the old one afterwards
    // leaves exactly one entry.
    if (is_pause_point(*s)) {
        pause_point_sequences_list_.add(s);
    }
}

// The sequence's own timeline item: a pause-point mark or a bar, the replaced sequence's when it
// is of the same kind.
void script_page::sequence_add_item(const std::shared_ptr<sequence>& s, const std::shared_ptr<sequence>& replaced, double top)
{
    auto& surface = *timeline_placement_surface_;
    std::shared_ptr<placement_item> reused;
    if (replaced) {
        reused = PlacementSurface::coverage_placement_item(replaced->coverage_item);
        // The cast is chosen by the new sequence's kind. If a bar is replaced by a pause point,
        // the cast fails and the bar is not reused; a replaced sequence without an item counts as
        // a different kind too.
        const bool same_kind = reused && (is_pause_point(*s) ? std::dynamic_pointer_cast<pause_point_placement_item>(reused) != nullptr
                                                             : std::dynamic_pointer_cast<sequence_placement_item>(reused) != nullptr);
        if (same_kind) {
            // The old item's place wins over the top passed in. It matters for a bar only, since a
            // pause-point mark is activated without a top.
            top = reused->top_get();
            reused->deactivate();
            // Without this, removing the replaced sequence later would return to the surface the
            // very item the new sequence is using.
            replaced->coverage_item.reset();
        } else {
            // The item stays linked to the replaced sequence, and sequence_remove hands it back
            // from there.
            reused.reset();
        }
    }
    if (is_pause_point(*s)) {
        // A static cast is enough, because reused is still set only if the dynamic cast above
        // succeeded.
        auto item = reused ? std::static_pointer_cast<pause_point_placement_item>(reused)
                           : surface.get_placement_item<pause_point_placement_item>();
        // Pause-point marks are shown whatever timeline_sequences_visibility_ says; only the bars
        // below follow that setting.
        item->set_user_visibility(PlacementSurface::visibility::visible);
        item->activate(timeline_visible_height_, true, s);
        item->visibility_change();
        // This link is how later code finds the item again, both for a takeover and for its return
        // to the surface.
        s->coverage_item = item;
        return;
    }
    auto item = reused ? std::static_pointer_cast<sequence_placement_item>(reused)
                       : surface.get_placement_item<sequence_placement_item>();
    item->set_user_visibility(timeline_sequences_visibility_);
    item->activate(top, PlacementSurface::placement_item_z_order::dynamic, s, &pause_point_sequences_list_);
    item->visibility_change();
    s->coverage_item = item;
}

// Pairs new and old cues by index. With five new cues and three old ones, the first three take
// over items and tops, and the last two get fresh items. With three new and five old, two old
// items stay linked to their cues until sequence_remove returns them.
void script_page::sequence_add_cues(const std::vector<std::shared_ptr<cue>>& cues,
                                    const std::vector<std::shared_ptr<cue>>* replaced_cues,
                                    const std::vector<double>* cue_tops)
{
    auto& surface = *timeline_placement_surface_;
    std::size_t next_old = 0;
    for (std::size_t k = 0; k < cues.size(); ++k) {
        // The stored top is only a starting value: an item taken over below replaces it with its
        // own. A cue_tops list shorter than the cues leaves the rest at no_top.
        double top = (cue_tops != nullptr && k < cue_tops->size()) ? (*cue_tops)[k] : no_top;
        std::shared_ptr<cue_placement_item> item;
        if (replaced_cues != nullptr && next_old < replaced_cues->size()) {
            // The index moves on even if this old cue has no cue item, so a gap does not shift the
            // pairs after it.
            const auto& old = (*replaced_cues)[next_old++];
            item = std::dynamic_pointer_cast<cue_placement_item>(PlacementSurface::coverage_placement_item(old->coverage_item));
            if (item) {
                top = item->top_get();
                item->deactivate();
                // Cut for the same reason as the sequence's own link: the old cue must not return
                // an item that now shows another cue.
                old->coverage_item.reset();
            }
        }
        if (!item) {
            item = surface.get_placement_item<cue_placement_item>();
        }
        item->set_user_visibility(timeline_cues_visibility_);
        item->activate(top, PlacementSurface::placement_item_z_order::dynamic, cues[k], &pause_point_sequences_list_);
        cues[k]->coverage_item = item;
    }
    // Both views depend on the cue list, so their refreshes are held back while it grows and not
    // run once for each cue. The items are linked before any cue joins the list.
    const refresh_deferral cue_views = script_cue_list_view_.defer_refresh();
    const refresh_deferral report_view = material_position_list_view_.defer_refresh();
    for (const auto& c : cues) {
        // The cues go in back to back and in generated order, which the position hint in
        // sequence_remove relies on for speed.
        script_cue_list_.add(c);
    }
}

// Returns the first entry with this number, or null. During a replacement two entries share a
// number, and the older one is found because new sequences are appended.
std::shared_ptr<sequence> script_page::sequence_find(std::int32_t number) const
{
    const auto found = std::find_if(sequences_list_.begin(), sequences_list_.end(),
                                    [number](const auto& s) { return s->sequence_number() == number; });
    return found == sequences_list_.end() ? nullptr : *found;
}

// Accepts null, which is normal for a sequence or cue whose item was taken over. The caller must
// clear its coverage link afterwards, because the surface may hand the item out again.
void script_page::timeline_item_return(const std::shared_ptr<placement_item>& item)
{
    if (item) {
        item->deactivate();
        timeline_placement_surface_->return_placement_item(item);
    }
}

// Also copes with a sequence that is in no list or whose items were taken over; each step then
// finds nothing to do. s is still used after the erase, so callers must pass a pointer they hold
// themselves, not a reference to the element in sequences_list_.
void script_page::sequence_remove(const std::shared_ptr<sequence>& s)
{
    if (destroyed_ || !s) {
        return;
    }
    changes_made_ = true;
    const auto found = std::find(sequences_list_.begin(), sequences_list_.end(), s);
    if (found != sequences_list_.end()) {
        sequences_list_.erase(found);
    }
    if (is_pause_point(*s)) {
        pause_point_sequences_list_.remove(s);
    }
    // The pooled item may show another sequence next, so the link goes too.
    timeline_item_return(PlacementSurface::coverage_placement_item(s->coverage_item));
    s->coverage_item.reset();
    // Taken in the order the views are released in reverse.
    refresh_deferral report_view = material_position_list_view_.defer_refresh();
    refresh_deferral cue_views = script_cue_list_view_.defer_refresh();
    // A sequence's cues were appended together and in order, so each is looked for first where
    // the one before it was.
    std::size_t hint = 0;
    for (const auto& c : s->generated_cues()) {
        // If the cues sit at 40, 41 and 42, the first misses the hint of 0 and is searched for.
        // Once it is removed the next one slides down to 40, where the hint finds it at once, so a
        // long list is searched once and not for every cue.
        const bool at_hint = hint < script_cue_list_.size() && script_cue_list_[hint] == c;
        const std::ptrdiff_t at = at_hint ? static_cast<std::ptrdiff_t>(hint) : script_cue_list_.index_of(c);
        // A cue missing from the list leaves the hint where it was, and its timeline item is still
        // returned below.
        if (at >= 0) {
            script_cue_list_.remove_at(static_cast<std::size_t>(at));
            hint = static_cast<std::size_t>(at);
        }
        timeline_item_return(PlacementSurface::coverage_placement_item(c->coverage_item));
        c->coverage_item.reset();
    }
    cue_views.release();
    report_view.release();
}

// Builds a new sequence from the clipboard record, starting at the given time, and returns false
// if there is none to copy or its cues cannot be generated. The number, the firing pulse and the
// positions are this script's; the remaining settings come from the source.
bool script_page::sequence_copy(const PlacementSurface::clipboard_sequence& record, double time)
{
    if (destroyed_ || !record.s) {
        return false;
    }
    const auto& source = *record.s;
    // The copy is tied to this script's pulse object, so a later change of the pulse reaches it
    // like the other sequences.
    auto s = std::make_shared<sequence>(firing_pulse_);
    s->set_sequence_number(sequence_next_);
    // The positions the copy would make are planned first and made only once it can make its
    // cues, so a paste that fails leaves the script as it was.
    std::vector<std::shared_ptr<DataModels::position>> planned = positions_list_.items();
    std::vector<std::shared_ptr<DataModels::position>> made;
    for (const auto& from : source.positions()) {
        // A null or refused position is skipped without failing the paste; the copy then runs over
        // fewer positions.
        if (!from || position_copy_refused(*from, planned)) {
            continue;
        }
        // Positions are matched by name. The planned list includes those made in this loop, so a
        // new name that comes up twice yields one new position.
        auto at = DataModels::position::find_position(planned, from->position_name());
        if (!at) {
            at = std::make_shared<DataModels::position>();
            at->set_position_name(from->position_name());
            at->set_wiring_group_custom(from->wiring_group_custom());
            // The mask has meaning only next to the group list it was made with, so it is
            // translated from the record's groups to this script's.
            at->set_safety_group_assignments(position_safety_mask_translate(
                from->safety_group_assignments(), record.position_safety_groups, position_script_safety_groups_.items()));
            at->set_height(from->height());
            planned.push_back(at);
            made.push_back(at);
        }
        s->positions().add(at);
    }
    s->set_sequence_hint(source.sequence_hint());
    for (const auto& m : source.sequence_material_items()) {
        s->sequence_material_items().add(m);
    }
    // Of the settings set from here on, this is the only one not taken from the source. They are
    // carried over one by one, so a new field of the sequence needs its own line here or a paste
    // will drop it.
    s->set_positions_initial_time(time);
    s->set_positions_initial_angle(source.positions_initial_angle());
    s->set_positions_step_count(source.positions_step_count());
    s->set_positions_step_function(source.positions_step_function());
    s->set_positions_angle_step(source.positions_angle_step());
    s->set_positions_angle_step_accel(source.positions_angle_step_accel());
    s->set_positions_time_step(source.positions_time_step());
    s->set_positions_time_step_accel(source.positions_time_step_accel());
    s->set_positions_material_offset(source.positions_material_offset());
    s->set_positions_material_step(source.positions_material_step());
    s->set_positions_material_count(source.positions_material_count());
    s->set_positions_time_cycle_reset(source.positions_time_cycle_reset());
    s->set_positions_angle_cycle_reset(source.positions_angle_cycle_reset());
    s->set_position_step_count(source.position_step_count());
    s->set_position_step_function(source.position_step_function());
    s->set_position_angle_step(source.position_angle_step());
    s->set_position_angle_step_accel(source.position_angle_step_accel());
    s->set_position_time_step(source.position_time_step());
    s->set_position_time_step_accel(source.position_time_step_accel());
    s->set_position_material_duplicate(source.position_material_duplicate());
    s->set_position_time_cycle_reset(source.position_time_cycle_reset());
    s->set_position_angle_cycle_reset(source.position_angle_cycle_reset());
    // Generation is called directly and not through sequence_cues_generate, so a failed paste is
    // logged without putting a mark on the form.
    try {
        s->generate_cues();
    } catch (const DataModels::sequence_generation_error& error) {
        dbg_log_.log(std::string("Paste: sequence ") + std::to_string(source.sequence_number()) + " left out: " + error.what());
        return false;
    }
    // The number is used up only now, so a failed paste leaves no gap in the numbering.
    ++sequence_next_;
    for (const auto& p : made) {
        position_adopt(p, new_position_colour(), new_position_marker_width(), new_position_marker_height(), true);
    }
    // Nothing is replaced, so the items come fresh from the surface and without a known top.
    sequence_add_generated(s, nullptr, no_top, nullptr);
    changes_made_ = true;
    return true;
}

// The form.

void script_page::sequence_editor_fill_from_sequence(const std::shared_ptr<sequence>& s)
{
    auto* v = view();
    if (v == nullptr || !s) {
        return;
    }
    clear_errors();
    // The number is loaded as well, so applying the form afterwards finds this sequence by it and
    // replaces it.
    v->set_text(elements::number, std::to_string(s->sequence_number()));
    v->set_text(elements::hint, s->sequence_hint());
    check_radio_of(*v, positions_radios, s->positions_step_function());
    v->set_text("sequence_positions_steps_textbox", std::to_string(s->positions_step_count()));
    // The full, pause-point and single-cue forms each have their own time box. All three get the
    // value, so switching between them keeps the time; the initial angle is treated likewise
    // below.
    const std::string initial_time = DataModels::time_line_time_text(s->positions_initial_time());
    v->set_text("sequence_positions_initial_time_textbox", initial_time);
    v->set_text("sequence_positions_pause_point_time_textbox", initial_time);
    v->set_text("sequence_positions_cue_time_textbox", initial_time);
    v->set_text("sequence_positions_time_step_textbox", shortest(s->positions_time_step()));
    v->set_text("sequence_positions_time_step_accel_textbox", shortest(s->positions_time_step_accel()));
    v->set_checked("sequence_positions_time_cycle_reset_checkbox", s->positions_time_cycle_reset());
    const std::string initial_angle = shortest(s->positions_initial_angle());
    v->set_text("sequence_positions_initial_angle_textbox", initial_angle);
    v->set_text("sequence_positions_cue_angle_textbox", initial_angle);
    v->set_text("sequence_positions_angle_step_textbox", shortest(s->positions_angle_step()));
    v->set_text("sequence_positions_angle_step_accel_textbox", shortest(s->positions_angle_step_accel()));
    v->set_checked("sequence_positions_angle_cycle_reset_checkbox", s->positions_angle_cycle_reset());
    v->set_text("sequence_positions_material_count_textbox", std::to_string(s->positions_material_count()));
    v->set_text("sequence_positions_material_offset_textbox", std::to_string(s->positions_material_offset()));
    v->set_text("sequence_positions_material_step_textbox", std::to_string(s->positions_material_step()));
    check_radio_of(*v, position_radios, s->position_step_function());
    v->set_text("sequence_position_steps_textbox", std::to_string(s->position_step_count()));
    v->set_text("sequence_position_time_step_textbox", shortest(s->position_time_step()));
    v->set_text("sequence_position_time_step_accel_textbox", shortest(s->position_time_step_accel()));
    v->set_checked("sequence_position_time_cycle_reset_checkbox", s->position_time_cycle_reset());
    v->set_text("sequence_position_angle_step_textbox", shortest(s->position_angle_step()));
    v->set_text("sequence_position_angle_step_accel_textbox", shortest(s->position_angle_step_accel()));
    v->set_checked("sequence_position_angle_cycle_reset_checkbox", s->position_angle_cycle_reset());
    v->set_text("sequence_position_material_duplicate_textbox", std::to_string(s->position_material_duplicate()));

    sequence_materials_list_.clear();
    for (const auto& m : s->sequence_material_items()) {
        sequence_materials_list_.add(m);
    }
    // The single-cue fields describe the first material only. With no materials they keep what
    // they showed before.
    if (!sequence_materials_list_.empty()) {
        const auto& m = *sequence_materials_list_[0];
        // A missing guid or text becomes an empty box, so nothing of the previous material is left
        // behind.
        v->set_text(elements::cue_guid, m.guid().value_or(""));
        v->set_text(elements::cue_part_number, m.part_number().value_or(""));
        v->set_text("sequence_positions_cue_description_textbox", m.description().value_or(""));
        v->set_text("sequence_positions_cue_duration_textbox", DataModels::time_line_time_text(m.duration()));
        v->set_text("sequence_positions_cue_lift_time_textbox", DataModels::time_line_time_text(m.lift_time()));
        v->set_text("sequence_positions_cue_mortar_count_textbox", std::to_string(m.mortar_count()));
        v->set_text("sequence_positions_cue_calibre_textbox", shortest(m.calibre()));
        v->set_text("sequence_positions_cue_type_suggest_box", m.type().value_or(""));
        v->set_text("sequence_positions_cue_classification_suggest_box", m.classification().value_or(""));
        v->set_selected_rows(elements::cue_safety_groups,
                             safety_group_rows_of(m.safety_group_assignments(), material_safety_group_defaults_.size()));
    }
    sequence_positions_list_.clear();
    for (const auto& p : s->positions()) {
        sequence_positions_list_.add(p);
    }
    if (!sequence_positions_list_.empty()) {
        v->set_text(elements::cue_position, sequence_positions_list_[0]->position_name());
    }
    // Has to come last, because it reads the radios and the guid box filled above.
    sequence_programme_controls_visibility_set();
}

// Shows exactly one of the three function stacks, based on the checked radios. Pause point wins if
// both it and cue are checked.
void script_page::sequence_programme_controls_visibility_set()
{
    auto* v = view();
    if (v == nullptr) {
        return;
    }
    const bool pause_point = v->is_checked(elements::positions_pause_point);
    const bool single_cue = !pause_point && v->is_checked(elements::positions_cue);
    v->set_visible("sequence_full_program_function_stack", !pause_point && !single_cue);
    v->set_visible("sequence_pause_point_program_function_stack", pause_point);
    v->set_visible("sequence_cue_program_function_stack", single_cue);
    // The hand-entry material fields are shown only if the guid matches no known material. In the
    // other two modes their visibility is left alone, since the stack around them is hidden.
    if (single_cue) {
        const bool from_database =
            DataModels::material_utils::material_item_find_by_guid(material_.material_items.items(), v->text(elements::cue_guid)) != nullptr;
        v->set_visible("sequence_positions_cue_material_item_fields_stack", !from_database);
    }
}

// Handlers.

void script_page::sequence_positions_function_checked(std::string_view)
{
    if (!destroyed_) {
        sequence_programme_controls_visibility_set();
    }
}

// Each press uses up a number, even if the form is never applied. With 12 next, the box shows 12
// and the counter goes to 13; applying 12 then leaves it at 13.
void script_page::sequence_new_number_pressed()
{
    auto* v = view();
    if (v == nullptr) {
        return;
    }
    v->set_text(elements::number, std::to_string(sequence_next_));
    ++sequence_next_;
}

// The old sequence goes only once its successor holds the timeline: its number is reused, its
// place in the list is not.
void script_page::sequence_apply_pressed()
{
    if (destroyed_) {
        return;
    }
    auto result = sequence_validate();
    // Validation and generation both finish before anything on the timeline is touched, so a
    // rejected form leaves the old sequence in place.
    if (!result || !sequence_cues_generate(*result->s)) {
        return;
    }
    // Ends any interaction under way before items change hands between the old and new sequence.
    timeline_placement_surface_->cancel_all_item_interaction();
    const std::int32_t number = result->s->sequence_number();
    // Keeps the counter above every number applied. With 7 next, applying 7 gives 8, applying 20
    // gives 21 and applying 3 changes nothing. The largest 32-bit number stays as it is, since
    // adding one would overflow.
    if (number >= sequence_next_) {
        sequence_next_ = number == std::numeric_limits<std::int32_t>::max() ? number : number + 1;
    }
    const auto old = sequence_find(number);
    {
        // The new cues come and the old ones go under one deferral: the cue views rebuild once.
        const refresh_deferral report_view = material_position_list_view_.defer_refresh();
        const refresh_deferral cue_views = script_cue_list_view_.defer_refresh();
        sequence_place_generated(*result, old, no_top);
        if (old) {
            // Items taken over are no longer linked to the old sequence, so only the leftover ones
            // go back to the surface here.
            sequence_remove(old);
        }
    }
    coverage_redraw();
    timeline_values_update();
}

// Text that is no whole number, or a negative one, gets the error mark. A valid number that no
// sequence has is ignored without a mark.
void script_page::sequence_remove_number_pressed()
{
    auto* v = view();
    if (v == nullptr) {
        return;
    }
    clear_errors();
    const auto number = sequence_form_whole_number(v->text(elements::number));
    if (!number || *number < 0) {
        v->set_visible("sequence_number_err_image", true);
        return;
    }
    const auto s = sequence_find(*number);
    if (!s) {
        return;
    }
    {
        // Held around both calls, so the cue list view stays quiet until the timeline values have
        // been updated too.
        const refresh_deferral quiet = script_cue_list_view_.defer_refresh();
        sequence_remove(s);
        timeline_values_update();
    }
    coverage_redraw();
}

// Only the first selected row counts. Rows index the list view, not script_cue_list_, whose order
// can differ; a row past the view's end is ignored, and so is a cue that has no sequence.
void script_page::cues_data_grid_selection_changed(const std::vector<std::size_t>& selected_rows)
{
    if (destroyed_ || selected_rows.empty() || selected_rows.front() >= script_cue_list_view_.count()) {
        return;
    }
    if (auto s = script_cue_list_view_[selected_rows.front()]->sequence()) {
        sequence_editor_fill_from_sequence(s);
    }
}

// The firing pulse.

void script_page::igniter_used_radio_checked(std::string_view tag)
{
    auto* v = view();
    // The ignore flag drops the events raised while igniter_used_radio_buttons_set checks the
    // radios itself; without it, that update would come back in here.
    if (v == nullptr || !page_loaded_ || igniter_used_ignore_events_) {
        return;
    }
    // A tag without a pulse leaves the text alone, and the call below then sets the radios back to
    // match it.
    if (const auto pulse = igniter_pulse_of_tag(tag)) {
        v->set_text(firing_pulse_box, DataModels::general_number_text(*pulse));
    }
    igniter_used_radio_buttons_set();
}

// Changes made while the page is still loading are ignored, so filling the box then neither moves
// the pulse nor marks the script as changed through here.
void script_page::firing_pulse_textbox_changed()
{
    if (!destroyed_ && page_loaded_) {
        igniter_used_radio_buttons_set();
    }
}

// The text box is the source: the radios and the script's pulse both follow from it. If the text
// cannot be read, the mark is shown and both keep their last values.
void script_page::igniter_used_radio_buttons_set()
{
    auto* v = view();
    if (v == nullptr) {
        return;
    }
    const auto reading = firing_pulse_read(v->text(firing_pulse_box));
    if (!reading) {
        show_error_mark(firing_pulse_mark, std::string(value_must_be_positive));
        return;
    }
    v->set_visible(firing_pulse_mark, false);
    igniter_used_ignore_events_ = true;
    // The two radios are set separately, so a pulse that belongs to neither igniter leaves both
    // unchecked.
    v->set_checked(ematch_radio, reading->igniter == igniter_kind::ematch);
    v->set_checked(talon_radio, reading->igniter == igniter_kind::talon);
    igniter_used_ignore_events_ = false;
    // An equal value changes nothing, so a repeated call neither rebuilds the views nor marks the
    // script as changed.
    if (reading->pulse != firing_pulse_->time()) {
        // Every cue's fire time changes: both views over the cues rebuild once afterwards.
        refresh_deferral report_view = material_position_list_view_.defer_refresh();
        refresh_deferral cue_views = script_cue_list_view_.defer_refresh();
        firing_pulse_->set_time(reading->pulse);
        cue_views.release();
        report_view.release();
        changes_made_ = true;
    }
}

}  // namespace Skorvan
