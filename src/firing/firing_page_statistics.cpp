// The firing page's statistics texts, overall state and control states.

#include "firing/firing_controls_state.h"
#include "firing/firing_overall_state.h"
#include "firing/firing_page.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Skorvan {
namespace {

using counted = std::int32_t test_statistics::*;

// Each row pairs a view element with the counter it shows, so a further counter needs only a new
// row and a larger array size. The total of listed units is not here because it comes from the
// list's size, not from a counter.
constexpr std::array<std::pair<const char*, counted>, 16> statistics_texts{{
    {"firing_units_expected_text_block", &test_statistics::firing_units_expected_ff},
    {"firing_units_missing_text_block", &test_statistics::firing_units_missing_ff},
    {"firing_units_additional_text_block", &test_statistics::firing_units_additional},
    {"units_signal_issues_text_block", &test_statistics::firing_units_signal_quality_issues},
    {"units_arm_unlocked_text_block", &test_statistics::units_arm_unlocked},
    {"units_disarmed_text_block", &test_statistics::units_disarmed},
    {"units_adaptive_text_block", &test_statistics::units_adaptive},
    {"units_logging_text_block", &test_statistics::units_logging},
    {"units_discreet_text_block", &test_statistics::units_discreet},
    {"cues_passed_ff_text_block", &test_statistics::cues_passed_ff},
    {"cues_failed_ff_text_block", &test_statistics::cues_failed_ff},
    {"cues_passed_additional_text_block", &test_statistics::cues_passed_additional},
    {"cues_failed_additional_text_block", &test_statistics::cues_failed_additional},
    {"batteries_passed_text_block", &test_statistics::batteries_passed},
    {"batteries_failed_text_block", &test_statistics::batteries_failed},
    {"batteries_load_test_performed_text_block", &test_statistics::batteries_unit_load_tests_performed},
}};

}  // namespace

// A poll of every unit changes many properties at once: one recount per turn of the UI thread.
void FiringPage::schedule_statistics() { statistics_recount_.request(); }

test_statistics FiringPage::update_statistics()
{
    statistics_recount_.settle();
    const auto counts = test_statistics_count(firing_units_test_data_.items(), firing_file_.get(), cue_remap_list_.get());
    // The counts are made and returned without a view too; only the texts and the overall state
    // need one.
    if (view_) {
        for (const auto& [element, field] : statistics_texts) {
            view_->set_text(element, std::to_string(counts.*field));
        }
        view_->set_text("units_total_text_block", std::to_string(firing_units_test_data_.size()));
        overall_state_update();
    }
    return counts;
}

void FiringPage::overall_state_update()
{
    if (!view_) {
        return;
    }
    std::vector<firing_overall_unit> units;
    units.reserve(firing_units_test_data_.size());
    for (const auto& entry : firing_units_test_data_) {
        const auto& unit = entry->firing_unit_state;
        // The map is keyed by the raw unit pointer. A unit with no entry counts as not complete,
        // and find, unlike operator[], adds no entry for it.
        const auto complete = unit_complete_.find(unit.get());
        units.push_back({unit->get_is_armed(), unit->comms_activity_indicator() < 0,
                         complete != unit_complete_.end() && complete->second});
    }
    const auto state = firing_overall_state_get(
        {system_arm_disarm_stage_, system_arm_disarm_stages_, system_arm_disarm_stage_title_, system_armed_.load(), units});
    view_->set_text("overall_state_textblock", state.text);
    view_->set_foreground("overall_state_textblock", state.foreground);
}

void FiringPage::ui_controls_state_set(bool script_clock_runs)
{
    if (!view_) {
        return;
    }
    // The braces fill the struct by position, so this order must follow its members. The clock
    // flag and the firing file test are neighbouring bools: swapped, they would still compile.
    firing_controls_state_apply(*view_, {system_armed_.load(), arming_, script_armed_.load(), script_clock_runs,
                                         firing_file_ != nullptr, pb_state_.enabled(), pb_state_.action(),
                                         pb_state_.cue_enable_mode(), pb_state_.group_mode()});
}

namespace {

// Numbers wrap at 32, so group 33 shares bit 1 with group 1. The cast to unsigned comes first so
// that a negative number still gives a valid shift: -1 becomes bit 31.
std::uint32_t group_bit(std::int32_t number)
{
    return 1U << (static_cast<std::uint32_t>(number) % 32U);
}

// The selection switches only the groups the show lists: a group the operator was never offered
// stays enabled, so none of its cues is held back.
template <class Groups>
std::uint32_t group_flags(const Groups& listed, const std::vector<std::int32_t>& group_numbers)
{
    // All bits start set, the listed groups are cleared, then the selected ones are set again.
    // With groups 1, 2 and 3 listed and only 2 selected, 0xFFFFFFFF becomes 0xFFFFFFF1 and then
    // 0xFFFFFFF5. Clearing must come before setting, or the selection would be lost.
    std::uint32_t flags = 0xFFFFFFFFU;
    for (const auto& group : listed) {
        flags &= ~group_bit(group->group_number());
    }
    for (const auto number : group_numbers) {
        flags |= group_bit(number);
    }
    return flags;
}

}  // namespace

void FiringPage::on_material_safety_group_selection_changed(const std::vector<std::int32_t>& group_numbers)
{
    // Stored before the ARMs are queued, because arm_tx_handler loads the flags when each packet
    // is transmitted. While disarmed nothing is sent here, and the first ARM after arming picks
    // the new flags up in the same way.
    material_flags_ = group_flags(*material_script_firing_safety_groups_, group_numbers);
    if (system_armed_) {
        for (int i = 0; i < 3; ++i) {
            send_arm_command({});
        }
    }
    safety_group_update_active_firing_list();
}

void FiringPage::on_position_safety_group_selection_changed(const std::vector<std::int32_t>& group_numbers)
{
    // Only the position word changes here, but the ARM payload and the list update below carry
    // both words.
    position_flags_ = group_flags(*position_script_firing_safety_groups_, group_numbers);
    if (system_armed_) {
        for (int i = 0; i < 3; ++i) {
            send_arm_command({});
        }
    }
    safety_group_update_active_firing_list();
}

void FiringPage::init_active_firing_list()
{
    // Without a firing file the previous list stays as it is. A file without cues, by contrast,
    // replaces it with an empty list.
    if (!firing_file_) {
        return;
    }
    std::vector<std::shared_ptr<DataModels::firing_file_time_line_view_data>> items;
    if (firing_file_->cues()) {
        for (const auto& cue : *firing_file_->cues()) {
            auto item = std::make_shared<DataModels::firing_file_time_line_view_data>();
            item->ffc = cue;
            item->firing_file = firing_file_;
            item->material_safety_groups = material_script_firing_safety_groups_;
            item->position_safety_groups = position_script_firing_safety_groups_;
            item->firing_time = -1.0;
            item->material_script_safety_group_flags = material_flags_.load();
            item->position_script_safety_group_flags = position_flags_.load();
            items.push_back(std::move(item));
        }
    }
    // One reset for the whole list, as the view wants it.
    active_firing_view_data_list_ = observable_collection<DataModels::firing_file_time_line_view_data>(items);
}

std::vector<std::shared_ptr<DataModels::firing_file_time_line_view_data>> FiringPage::active_firing_list() const
{
    // Sorts a copy, so the observable list keeps the file's order. The sort is stable: cues with
    // equal fire times stay in the order they have in the file.
    auto sorted = active_firing_view_data_list_.items();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->fire_time() < b->fire_time(); });
    return sorted;
}

void FiringPage::timer_update_active_firing_list(double time)
{
    std::vector<std::shared_ptr<DataModels::firing_file_time_line_view_data>> done;
    for (const auto& item : active_firing_list()) {
        // The list is sorted by fire time, so the first item still ahead of the clock ends the
        // walk.
        if (item->fire_time() > time) {
            break;
        }
        const auto& cue = item->ffc ? item->ffc->changes() : nullptr;
        // A due cue leaves the list once its material has burnt out: with cue_time 12.0 and
        // material_duration 3.0 it goes at a reading of 15.0. An item without cue content has no
        // such end and can leave only through the safety test below.
        if (cue && time >= cue->cue_time + cue->material_duration) {
            done.push_back(item);
        } else if (item->safety_disabled()) {
            done.push_back(item);
        } else {
            item->active_firing_update(time, material_flags_.load(), position_flags_.load());
        }
    }
    for (const auto& item : done) {
        active_firing_view_data_list_.remove(item);
    }
}

// Updates every row at once, due or not, and removes none. A row whose group was just switched off
// stays listed until timer_update_active_firing_list reaches its fire time.
void FiringPage::safety_group_update_active_firing_list()
{
    for (const auto& item : active_firing_view_data_list_) {
        item->active_firing_update(-1.0, material_flags_.load(), position_flags_.load());
    }
}

}  // namespace Skorvan
