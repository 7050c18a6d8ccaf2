/*
 * Decides which positions get trajectory zones and holds the wind speed and angle variance for
 * them. The constructor fixes the offered list once; after that the selection is kept as row
 * numbers into it and turned back into positions on request. Typed texts and confirmed values are
 * held apart: the texts change freely, and a primary press parses them and copies both numbers
 * over only when both pass. Changes of marks are passed on to the view, if one is set.
 */
#include "design/trajectory_dialog.h"

#include "design/trajectory.h"
#include "model/number_formatter.h"
#include "model/number_parser.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace Skorvan {

trajectory_dialog::trajectory_dialog(const observable_collection<DataModels::position>& page_positions,
                                     double wind_speed, double variance,
                                     const observable_collection<DataModels::cue>& page_cues)
    : wind_speed_text_(DataModels::general_number_text(wind_speed)),
      variance_text_(DataModels::general_number_text(variance)),
      wind_speed_(wind_speed),
      variance_(variance)
{
    // Positions are matched by object identity, not by name, so several cues on one position
    // collapse into one entry. The raw pointers are used only inside this constructor.
    std::unordered_set<const DataModels::position*> computable;
    for (const auto& c : page_cues) {
        if (c->position() && c->trajectory_can_be_calculated()) {
            computable.insert(c->position().get());
        }
    }
    // Walking the page rather than the set keeps the page's order, which the unordered set would
    // lose.
    for (const auto& p : page_positions) {
        if (computable.contains(p.get())) {
            positions_list_.push_back(p);
        }
    }
}

std::vector<std::string> trajectory_dialog::position_names() const
{
    std::vector<std::string> names;
    names.reserve(positions_list_.size());
    for (const auto& p : positions_list_) {
        names.push_back(p->position_name());
    }
    return names;
}

void trajectory_dialog::set_selected_rows(std::vector<std::size_t> rows)
{
    // Rows past the end are dropped here because get_selected_positions indexes the list
    // unchecked. With three positions, rows 2, 5, 0 become 2, 0, still in the user's order.
    std::erase_if(rows, [this](std::size_t row) { return row >= positions_list_.size(); });
    selected_rows_ = std::move(rows);
}

void trajectory_dialog::positions_grid_view_loaded()
{
    selected_rows_.clear();
    for (std::size_t row = 0; row < positions_list_.size(); ++row) {
        selected_rows_.push_back(row);
    }
    notify();
}

std::vector<std::shared_ptr<DataModels::position>> trajectory_dialog::get_selected_positions() const
{
    std::vector<std::shared_ptr<DataModels::position>> selected;
    selected.reserve(selected_rows_.size());
    for (const std::size_t row : selected_rows_) {
        selected.push_back(positions_list_[row]);
    }
    return selected;
}

bool trajectory_dialog::button_pressed(logic_dialog_result button)
{
    // Any other button returns true without parsing, so the confirmed values stay as they were.
    if (button != logic_dialog_result::primary) {
        return true;
    }
    clear_errors();
    const bool passed = check_fields();
    notify();
    return passed;
}

// The wind has no range: a head wind is typed as a negative speed.
bool trajectory_dialog::check_fields()
{
    // The wind is checked first and a failure returns at once, so at most one box is marked per
    // press.
    const auto wind = DataModels::number_parser::parse_decimal(wind_speed_text_);
    if (!wind) {
        wind_speed_error_shown_ = true;
        return false;
    }
    const auto variance = DataModels::number_parser::parse_decimal(variance_text_);
    if (!variance || *variance > trajectory::variance_largest || *variance < 0.0) {
        variance_error_shown_ = true;
        // "9" gives the too-large text and "-1" the too-small one.
        variance_error_text_ = !variance                                  ? ""
                               : *variance > trajectory::variance_largest ? variance_too_large
                                                                          : variance_too_small;
        return false;
    }
    // Stored only after both checks, so a bad variance also leaves the earlier wind speed in
    // place.
    wind_speed_ = *wind;
    variance_ = *variance;
    return true;
}

void trajectory_dialog::clear_errors()
{
    primary_enabled_ = true;
    wind_speed_error_shown_ = false;
    variance_error_shown_ = false;
    variance_error_text_.clear();
    notify();
}

void trajectory_dialog::notify() const
{
    if (view_ != nullptr) {
        view_->dialog_changed();
    }
}

}  // namespace Skorvan
