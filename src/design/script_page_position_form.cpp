// The script's position form and safety-group form: filling them from the grids' selections,
// adding, changing, renaming, adopting and removing positions, the wiring-group suggestions, and
// naming the script's position safety groups. Every accepted change marks the script changed; a
// refused one changes nothing.

#include "design/script_page.h"
#include "design/script_picking_rules.h"
#include "design/script_position_rules.h"
#include "model/number_formatter.h"
#include "platform/ui_dispatcher.h"

#include <string>
#include <utility>

namespace Skorvan {

using DataModels::position;

namespace {

constexpr std::string_view positions_grid = "script_positions_group_grid_view";
constexpr std::string_view name_mark = "script_position_name_err_image";
constexpr std::string_view name_box = "script_position_name_text_block";
constexpr std::string_view wiring_group_box = "script_position_wiring_group_suggest_box";
constexpr std::string_view height_box = "script_position_height_text_block";
constexpr std::string_view position_groups_grid = "position_safety_group_grid_view";
constexpr std::string_view group_number_box = "safety_group_number_text_block";
constexpr std::string_view group_name_box = "safety_group_name_text_block";
constexpr std::string_view group_number_mark = "safety_group_number_err_image";
constexpr std::string_view group_name_mark = "safety_group_name_err_image";

// Gives the position the form's values; true when any of them differed.
bool position_form_apply(position& p, const std::string& wiring_group, double height, std::uint32_t mask)
{
    const bool differs =
        p.wiring_group_custom() != wiring_group || p.height() != height || p.safety_group_assignments() != mask;
    p.set_safety_group_assignments(mask);
    p.set_height(height);
    p.set_wiring_group_custom(wiring_group);
    return differs;
}

}  // namespace

std::shared_ptr<position> script_page::script_positions_grid_selected() const
{
    auto* v = view();
    if (v == nullptr) {
        return nullptr;
    }
    const auto rows = v->selected_rows(positions_grid);
    return !rows.empty() && rows.front() < positions_list_view_.count() ? positions_list_view_[rows.front()] : nullptr;
}

void script_page::script_positions_grid_view_selection_changed(const std::vector<std::size_t>& selected_rows)
{
    auto* v = view();
    if (v == nullptr) {
        return;
    }
    const bool selected = !selected_rows.empty() && selected_rows.front() < positions_list_view_.count();
    script_positions_just_selected_ = selected ? positions_list_view_[selected_rows.front()] : nullptr;
    if (!selected) {
        return;
    }
    const position& p = *script_positions_just_selected_;
    v->set_text(name_box, p.position_name());
    v->set_text(wiring_group_box, p.wiring_group_custom());
    v->set_text(height_box, DataModels::general_number_text(p.height()));
    v->set_selected_rows(position_groups_grid,
                         safety_group_rows_of(p.safety_group_assignments(), position_script_safety_groups_.size()));
}

// Clicking the tile that was already selected deselects it. The grid tells of the selection a
// click makes before it tells of the click, so a click that has just selected its tile keeps it.
// The grid deselects after it has handled the click, so the step waits for the dispatcher; the
// form keeps what it shows.
void script_page::script_positions_grid_view_selection_clicked(std::size_t row)
{
    const auto just_selected = std::exchange(script_positions_just_selected_, nullptr);
    auto* v = view();
    if (v == nullptr || row >= positions_list_view_.count()) {
        return;
    }
    const auto& clicked = positions_list_view_[row];
    if (script_positions_grid_selected() != clicked || just_selected == clicked) {
        return;
    }
    const std::weak_ptr<bool> alive = alive_;
    services_.pages.dispatcher.post(ui_dispatcher::priority::normal, [this, alive] {
        if (alive.expired()) {
            return;
        }
        if (auto* shown = view()) {
            shown->set_selected_rows(positions_grid, {});
        }
    });
}

void script_page::script_position_wiring_group_suggest_box_changed(const std::string& text)
{
    if (auto* v = view()) {
        v->set_suggestions(wiring_group_box, wiring_group_suggestions_get(positions_list_.items(), text));
    }
}

// A name already listed changes that position (its letter case kept); otherwise the selected
// position takes the new name; otherwise a position of that name the sequences use joins the
// list; otherwise a new position is made.
void script_page::script_position_add_change_button_pressed()
{
    auto* v = view();
    if (v == nullptr) {
        return;
    }
    clear_errors();
    const std::string name = v->text(name_box);
    const std::string wiring_group = v->text(wiring_group_box);
    const auto checked = script_position_form_check(positions_list_.items(), name, wiring_group, v->text(height_box));
    if (!checked.marks.empty()) {
        for (const auto mark : checked.marks) {
            v->set_visible(mark, true);
        }
        return;
    }
    const auto selected_groups = v->selected_rows(position_groups_grid);
    const std::uint32_t mask = safety_group_mask_of(position_script_safety_groups_.items(), selected_groups);
    const std::shared_ptr<position> selected = script_positions_grid_selected();

    auto wiring_quiet = wiring_connections_list_view_.defer_refresh();
    auto material_positions_quiet = material_position_list_view_.defer_refresh();
    auto cues_quiet = script_cue_list_view_.defer_refresh();
    bool changed = false;
    if (auto listed = position::find_position(positions_list_.items(), name)) {
        changed = position_form_apply(*listed, wiring_group, checked.height, mask);
    } else if (selected) {
        selected->set_position_name(name);
        position_form_apply(*selected, wiring_group, checked.height, mask);
        changed = true;
    } else {
        changed = script_position_add_new(name, wiring_group, checked.height, mask);
    }
    if (changed) {
        changes_made_ = true;
    }
}

// A position the sequences (or the form) already use joins the script as it is, so their cues keep
// pointing at the script's own position.
bool script_page::script_position_add_new(const std::string& name, const std::string& wiring_group, double height,
                                          std::uint32_t mask)
{
    std::shared_ptr<position> adopted;
    for (const auto& s : sequences_list_) {
        if ((adopted = position::find_position(s->positions().items(), name))) {
            break;
        }
    }
    if (!adopted) {
        adopted = position::find_position(sequence_positions_list_.items(), name);
    }
    if (adopted) {
        position_form_apply(*adopted, wiring_group, height, mask);
        position_adopt(adopted, new_position_colour(), new_position_marker_width(), new_position_marker_height(), true);
    } else {
        position_create(name, wiring_group, mask, height, new_position_colour(), new_position_marker_width(),
                        new_position_marker_height(), true);
    }
    return true;
}

// A position a sequence uses stays, and the name box says which sequence holds it.
void script_page::script_position_remove_button_pressed()
{
    auto* v = view();
    if (v == nullptr) {
        return;
    }
    v->set_visible(name_mark, false);
    const auto p = position::find_position(positions_list_.items(), v->text(name_box));
    if (!p) {
        return;
    }
    if (const auto refusal = position_remove(p)) {
        show_error_mark(name_mark, *refusal);
    }
}

void script_page::safety_group_grid_view_selection_changed(const std::vector<std::size_t>& selected_rows)
{
    auto* v = view();
    if (v == nullptr || selected_rows.empty() || selected_rows.front() >= position_script_safety_groups_.size()) {
        return;
    }
    const auto& group = *position_script_safety_groups_[selected_rows.front()];
    v->set_text(group_number_box, std::to_string(group.group_number()));
    v->set_text(group_name_box, group.group_name());
    v->set_visible(group_number_mark, false);
    v->set_visible(group_name_mark, false);
}

// An empty name, or the default's, makes the group follow its default's name again; the box then
// shows the name the group now has.
void script_page::save_safety_group_pressed()
{
    auto* v = view();
    if (v == nullptr) {
        return;
    }
    const auto number = safety_group_number_check(v->text(group_number_box), position_script_safety_groups_.size());
    if (!number) {
        v->set_visible(group_number_mark, true);
        return;
    }
    v->set_visible(group_number_mark, false);
    auto& group = *position_script_safety_groups_[*number];
    const std::string before = group.own_group_name();
    group.set_group_name(v->text(group_name_box));
    v->set_text(group_name_box, group.group_name());
    if (group.own_group_name() != before) {
        changes_made_ = true;
    }
}

}  // namespace Skorvan
