// The firing page's show: opening a fire file, installing a decoded show with its checks, closing
// it, the time line and the grouped test view.

#include "firing/firing_file_check.h"
#include "firing/firing_page.h"
#include "clocks/fsk_timecode_mux.h"
#include "clocks/smpte_timecode_mux.h"
#include "model/fire_file_utils.h"
#include "platform/thread_pool.h"

#include <algorithm>
#include <map>

namespace Skorvan {
namespace {

using DataModels::fire_file;
using DataModels::firing_file_time_line_view_data;

// Carries a show from the file picker to the page and off it again. The file is read on the
// background executor, control comes back to the UI thread, and the refusal test runs before the
// new show replaces the loaded one. Installing closes the old show first, then shares the new one
// with the test and pin board records, sets up its safety groups and builds one time line item per
// cue and pause point. Closing empties the same state and redraws the views from it. Both display
// views are derived: they are rebuilt from unsorted lists, so a change to a list shows only after
// its update method has run.
constexpr std::uint32_t all_groups = 0xFFFFFFFFU;

// A show written without one of its lists has none of that kind.
void fill_absent_lists(fire_file& ff)
{
    // The install code dereferences these lists without a test, so the gaps have to be filled
    // before it gets to them. A list that is present is left alone, even when it is empty.
    if (!ff.cues()) {
        ff.set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
    }
    if (!ff.pause_points) {
        ff.pause_points.emplace();
    }
    if (!ff.material_safety_groups) {
        ff.material_safety_groups.emplace();
    }
    if (!ff.position_safety_groups) {
        ff.position_safety_groups.emplace();
    }
}

}  // namespace

executor& FiringPage::background()
{
    return services_.background ? *services_.background : thread_pool::shared();
}

void FiringPage::set_loading(bool loading)
{
    if (view_) {
        view_->set_loading(loading);
    }
}

// Changes nothing, so it can be asked before a show is given up. The armed state is tested first
// and hides any problem of the show itself until the system is disarmed. An empty result means the
// install may go ahead.
std::optional<content_dialog_request> FiringPage::firing_file_install_refusal(const fire_file& file) const
{
    if (system_armed_ || arming_) {
        // Installing selects every group again and the next ARM would enable them all.
        return make_dismiss_dialog("File load error.", "Disarm the system before loading.");
    }
    if (const auto reason = firing_file_send_problem(file)) {
        return make_dismiss_dialog("File load error.", "The show cannot be sent to the firing units: " + *reason);
    }
    return std::nullopt;
}

// True means the request was carried out, which includes closing the show on a null file. False
// means a dialog was shown and the loaded show is still in place.
bool FiringPage::firing_file_install(std::shared_ptr<fire_file> file)
{
    if (!file) {
        // No show: the loaded one is closed, under the same rule as loading one.
        if (system_armed_ || arming_) {
            dialogs_.show(make_dismiss_dialog("File load error.", "Disarm the system before loading."), {});
            return false;
        }
        firing_file_close();
        // Closing returns early when no show is loaded, so the controls are refreshed here for
        // that case too.
        ui_controls_state_set(false);
        return true;
    }
    if (auto refusal = firing_file_install_refusal(*file)) {
        set_loading(false);
        dialogs_.show(std::move(*refusal), {});
        return false;
    }
    firing_file_install_checked(std::move(file));
    return true;
}

// Expects a non-null show for which firing_file_install_refusal has just returned nothing; neither
// is tested again here.
void FiringPage::firing_file_install_checked(std::shared_ptr<fire_file> file)
{
    // The steps below append to the time line list and the safety groups, so entries of the old
    // show would stay among the new ones if it were not closed first.
    if (firing_file_) {
        firing_file_close();
    }
    fill_absent_lists(*file);
    firing_file_ = std::move(file);
    // The callback captures this page, and the hook is kept so that closing the show can end the
    // subscription.
    firing_file_hook_ = firing_file_->PropertyChanged.subscribe([this](const bindable&, std::string_view) { schedule_statistics(); });
    // Both muxes start with pause on timecode loss and resume on timecode presence switched off;
    // script_arm configures them again with the operator's choices.
    fsk_mux.configure(false, false, firing_file_->ff_id);
    smpte_mux.configure(false, false, 0.0);
    if (view_) {
        view_->set_text("script_title_text_block", firing_file_->title.value_or(""));
        view_->set_text("location_text_block", firing_file_->location.value_or(""));
        view_->set_text("client_text_block", firing_file_->client.value_or(""));
        view_->set_text("date_time_block", firing_file_->show_date_time.value_or(""));
        view_->set_text("ff_id_block", std::to_string(firing_file_->ff_id));
    }
    for (const auto& entry : firing_units_test_data_) {
        entry->set_firing_file(firing_file_);
    }
    for (const auto& row : pin_board_firing_units_data_) {
        row->set_firing_file(firing_file_);
    }
    update_firing_units_test_data_view();
    update_statistics();
    install_safety_groups();
    for (const auto& cue : *firing_file_->cues()) {
        if (!cue) {
            continue;  // an empty slot of the list is no cue
        }
        auto item = std::make_shared<firing_file_time_line_view_data>();
        item->firing_file = firing_file_;
        item->ffc = cue;
        // Each cue item is given the same two group collections, which install_safety_groups has
        // filled by now.
        item->material_safety_groups = material_script_firing_safety_groups_;
        item->position_safety_groups = position_script_firing_safety_groups_;
        firing_file_time_line_view_data_list_.push_back(std::move(item));
    }
    // Pause points are appended after the cues. The later sort is stable, so a cue and a pause
    // point that are both at 12.0 s are listed cue first.
    for (const auto& point : *firing_file_->pause_points) {
        auto item = std::make_shared<firing_file_time_line_view_data>();
        item->ffpp = point;
        firing_file_time_line_view_data_list_.push_back(std::move(item));
    }
    update_firing_file_time_line_view();
    init_active_firing_list();
    set_loading(false);
    ui_controls_state_set(false);
}

void FiringPage::install_safety_groups()
{
    material_flags_ = all_groups;
    std::vector<std::int32_t> material_numbers;
    for (const auto& group : *firing_file_->material_safety_groups) {
        material_script_firing_safety_groups_->add(
            std::make_shared<DataModels::material_safety_group_item>(group.group_number, group.group_name.value_or("")));
        material_numbers.push_back(group.group_number);
    }
    position_flags_ = all_groups;
    std::vector<std::int32_t> position_numbers;
    for (const auto& group : *firing_file_->position_safety_groups) {
        position_script_firing_safety_groups_->add(
            std::make_shared<DataModels::position_safety_group_item>(group.group_number, group.group_name.value_or("")));
        position_numbers.push_back(group.group_number);
    }
    // Every group of the show starts selected.
    if (view_) {
        view_->select_all_items("material_safety_groups_list_view");
        view_->select_all_items("position_safety_groups_list_view");
    }
    // The numbers are passed on directly and not read back from the list views, so the selection
    // is also applied when no view is attached.
    on_material_safety_group_selection_changed(material_numbers);
    on_position_safety_group_selection_changed(position_numbers);
}

// Does not look at the armed state; that is for the callers to settle first. With no show loaded
// it returns without touching anything.
void FiringPage::firing_file_close()
{
    if (!firing_file_) {
        return;
    }
    if (view_) {
        for (const auto* block : {"script_title_text_block", "location_text_block", "client_text_block", "date_time_block",
                                  "ff_id_block"}) {
            view_->set_text(block, "");
        }
    }
    // The records were given the show as well, so clearing firing_file_ alone would leave them
    // holding it.
    for (const auto& entry : firing_units_test_data_) {
        entry->set_firing_file(nullptr);
    }
    for (const auto& row : pin_board_firing_units_data_) {
        row->set_firing_file(nullptr);
    }
    firing_file_hook_.reset();
    firing_file_.reset();
    firing_file_time_line_view_data_list_.clear();
    material_script_firing_safety_groups_->clear();
    material_flags_ = all_groups;
    position_script_firing_safety_groups_->clear();
    position_flags_ = all_groups;
    // These updates come after the show and its lists are gone, so they draw the empty state; run
    // earlier, they would draw the old show again.
    update_firing_units_test_data_view();
    update_statistics();
    update_firing_file_time_line_view();
    active_firing_view_data_list_.clear();
    if (view_) {
        // The records do not announce a cleared show.
        view_->refresh_firing_unit_test_items();
        view_->refresh_pin_board_items();
        view_->set_enabled("close_firing_file", false);
        // The toggle is unchecked as well as disabled, so a show loaded later does not find script
        // arming already switched on.
        view_->set_checked("script_arm_disarm_enable_toggle", false);
        view_->set_enabled("script_arm_disarm_enable_toggle", false);
        view_->set_enabled("script_arm_disarm_button", false);
        view_->set_enabled("script_pause_resume_button", false);
    }
    fsk_mux.configure(false, false, 0);
    smpte_mux.configure(false, false, 0.0);
    ui_controls_state_set(false);
}

void FiringPage::close_firing_file_pressed()
{
    if (firing_file_ && !system_armed_ && !arming_) {
        firing_file_close();
    }
}

completion<void> FiringPage::open_firing_file_pressed()
{
    if (!services_.pickers) {
        co_return;
    }
    // The weak pointer can be tested after the page is gone. It is checked after each wait that is
    // followed by more use of the page.
    const std::weak_ptr<bool> alive = alive_;
    open_file_request request;
    request.file_type_filter.push_back(".skf");
    request.start_location = picker_start_location::documents_library;
    const auto picked = co_await services_.pickers->pick_open_file_async(std::move(request));
    if (!picked || alive.expired()) {
        co_return;
    }
    set_loading(true);
    const std::filesystem::path path = *picked;
    // The task captures its own copy of the path and nothing of the page, so it can finish even if
    // the page has been closed meanwhile.
    auto loading = run_on<std::shared_ptr<fire_file>>(background(), [path] { return DataModels::fire_file_utils::load_fire_file(path); });
    auto file = co_await loading.resume_on(ui_);
    if (alive.expired()) {
        co_return;
    }
    if (!file) {
        co_await show_load_failure("File could not be opened").resume_on(ui_);
        co_return;
    }
    co_await install_loaded(std::move(file)).resume_on(ui_);
}

// A load ends on the UI thread; the system may have been armed meanwhile.
completion<void> FiringPage::install_loaded(std::shared_ptr<fire_file> file)
{
    if (auto refusal = firing_file_install_refusal(*file)) {
        set_loading(false);
        co_await dialogs_.show_async(std::move(*refusal));
        co_return;
    }
    firing_file_install_checked(std::move(file));
}

void FiringPage::update_firing_file_time_line_view()
{
    // The sort works on a copy, which leaves the source list in the order it was built.
    firing_file_time_line_view_ = firing_file_time_line_view_data_list_;
    std::stable_sort(firing_file_time_line_view_.begin(), firing_file_time_line_view_.end(),
                     [](const auto& a, const auto& b) { return a->time() < b->time(); });
    // Numbers follow the time order and start at 0: items at 5.0, 2.0 and 9.0 s get 1, 0 and 2.
    std::int32_t number = 0;
    for (const auto& item : firing_file_time_line_view_) {
        item->set_ordered_number(number++);
    }
    if (view_) {
        view_->set_time_line(firing_file_time_line_view_);
    }
}

void FiringPage::update_firing_units_test_data_view()
{
    // Sorting by unit address first fixes the order inside each group, because the grouping below
    // appends the entries in the order it meets them.
    auto ordered = firing_units_test_data_.items();
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a->firing_unit_state->unit_address() < b->firing_unit_state->unit_address();
    });
    std::map<std::uint32_t, std::vector<std::shared_ptr<DataModels::firing_unit_test_data>>> by_address;
    for (const auto& entry : ordered) {
        // Group headings count from 1, so units with firing address 0 appear under "1". Units that
        // share a firing address land in one group. The key stays a number until the heading is
        // made, which puts group 10 after group 2; as text it would come before it.
        by_address[entry->firing_unit_state->firing_address() + 1U].push_back(entry);
    }
    firing_units_test_groups_.clear();
    for (const auto& [key, entries] : by_address) {
        firing_units_test_groups_.emplace_back(std::to_string(key), entries);
    }
    if (view_) {
        view_->set_firing_units_test_groups(firing_units_test_groups_);
    }
}

}  // namespace Skorvan
