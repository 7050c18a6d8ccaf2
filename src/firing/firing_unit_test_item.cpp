/*
 * Draws one firing unit as a test tile and runs the buttons on it. New data subscribes the tile to
 * the unit, the two adjustment lists and the test data itself, and a change in one of them redraws
 * the tile through update_display, which also stores each cue's verdict text for the cue dialog.
 * Commands and dialogs are coroutines that may outlive the tile, so they hold a weak reference to
 * alive_ and test it before touching a member again.
 */
#include "firing/firing_unit_test_item.h"

#include "devices/cue_test_helper.h"
#include "devices/quellix.h"
#include "devices/signal_quality.h"

#include <utility>

namespace Skorvan {

firing_unit_test_item::firing_unit_test_item(ui_dispatcher& ui, logic_dialog_service* dialogs) : ui_(ui), dialogs_(dialogs) {}

void firing_unit_test_item::attach_view(firing_unit_test_item_view_interface* view)
{
    view_ = view;
    // View and data may come in either order: whichever arrives second draws the tile.
    if (prev_test_data_) {
        setup_display();
        update_display();
    }
}

void firing_unit_test_item::on_data_context_changed(std::shared_ptr<DataModels::firing_unit_test_data> data)
{
    // All hooks go first: a missing list would otherwise leave its slot subscribed to the old
    // data.
    for (auto& hook : hooks_) {
        hook.reset();
    }
    prev_test_data_ = std::move(data);
    // Data without a unit counts as no data, which is why the other methods test only
    // prev_test_data_ before they use the unit.
    if (!prev_test_data_ || !prev_test_data_->firing_unit_state) {
        prev_test_data_.reset();
        return;
    }
    const auto refresh = [this](const auto&...) { update_display(); };
    hooks_[0] = prev_test_data_->firing_unit_state->PropertyChanged.subscribe(refresh);
    if (prev_test_data_->cue_ignore_list) {
        hooks_[1] = prev_test_data_->cue_ignore_list->CollectionChanged.subscribe(refresh);
    }
    if (prev_test_data_->cue_remap_list) {
        hooks_[2] = prev_test_data_->cue_remap_list->CollectionChanged.subscribe(refresh);
    }
    hooks_[3] = prev_test_data_->PropertyChanged.subscribe(refresh);
    setup_display();
    update_display();
}

bool firing_unit_test_item::is_quellix() const
{
    return dynamic_cast<const DataModels::quellix*>(prev_test_data_->firing_unit_state.get()) != nullptr;
}

void firing_unit_test_item::setup_display()
{
    if (!view_ || !prev_test_data_) {
        return;
    }
    const bool quellix = is_quellix();
    for (const auto* band_text : {"unit_address_text_block", "unit_state_text_block"}) {
        view_->set_foreground(band_text, state_band_text_brush);
    }
    // Each mode reads by its colour; the short name says which mode it is.
    for (const auto& [indicator, name] : {std::pair{"discreet_state_text_block", "DSC"},
                                          std::pair{"adaptive_state_text_block", "ADP"},
                                          std::pair{"logging_state_text_block", "LOG"}}) {
        view_->set_visible(indicator, quellix);
        view_->set_text(indicator, name);
    }
    // A quellix shows the load test level as text, so its font is set once here; for other units
    // supply_and_load_update sets the glyph's font on each redraw.
    if (quellix) {
        view_->set_font("load_test_amps_text_block", "");
    }
    view_->set_bold("load_test_amps_text_block", !quellix);
}

void firing_unit_test_item::update_display()
{
    if (!view_ || !prev_test_data_) {
        return;
    }
    auto& unit = *prev_test_data_->firing_unit_state;
    view_->set_foreground("discreet_state_text_block", unit.discreet_mode() ? black_brush : orange_brush);
    view_->set_foreground("logging_state_text_block", unit.logging_mode() ? orange_brush : black_brush);
    view_->set_foreground("adaptive_state_text_block", unit.adaptive_firing_active() ? orange_brush : black_brush);
    view_->set_text("unit_address_text_block", std::to_string(unit.unit_address() + 1U));
    supply_and_load_update(unit);
    // A negative count is raised to 0 first, as the unsigned cast would turn -1 into a huge size.
    const auto cues = static_cast<std::size_t>(std::max(unit.get_cue_count(), 0));
    // The size set here is also the bound in on_cue_button_pressed, so a press before the first
    // redraw is ignored.
    cue_result_descriptions_.assign(cues, "");
    for (std::size_t cue = 0; cue < cues; ++cue) {
        const auto verdict = cue_test_helper::result_get(*prev_test_data_, static_cast<std::int32_t>(cue));
        cue_result_descriptions_[cue] = verdict.description.value_or("");
        view_->set_cue_button_background(static_cast<std::int32_t>(cue), verdict.indicator_colour);
    }
    const auto activity = unit.comms_activity_indicator();
    view_->set_comms_lamp(activity == -1 ? comms_lamp::red : activity == 1 ? comms_lamp::green : comms_lamp::grey);
    arm_lock_state_change_update(unit);
    unit_state_update(unit);
    update_signal_quality(unit);
}

void firing_unit_test_item::supply_and_load_update(const DataModels::firing_unit& unit)
{
    const auto battery = unit.battery_quality_result_get();
    view_->set_foreground("battery_icon", battery.battery_quality_colour);
    view_->set_font("battery_icon", battery.battery_quality_glyph_font);
    view_->set_text("battery_icon", battery.battery_quality_glyph);
    view_->set_text("supply_voltage_text_block", battery.battery_quality_level);
    view_->set_foreground("load_test_amps_text_block", battery.load_test_quality_colour);
    if (is_quellix()) {
        view_->set_text("load_test_amps_text_block", battery.load_test_quality_level);
    } else {
        view_->set_font("load_test_amps_text_block", battery.load_test_quality_glyph_font);
        view_->set_text("load_test_amps_text_block", battery.load_test_quality_glyph);
    }
}

void firing_unit_test_item::arm_lock_state_change_update(const DataModels::firing_unit& unit)
{
    const bool unlocked = unit.arm_lock_state();
    view_->set_text("arm_lock_state_text_block", DataModels::glyph_text(unlocked ? open_lock_glyph : lock_glyph));
    view_->set_foreground("arm_lock_state_text_block", unlocked ? red_brush : black_brush);
}

void firing_unit_test_item::unit_state_update(const DataModels::firing_unit& unit)
{
    const auto state = unit.get_state_string_display();
    view_->set_background("unit_state_panel", state.colour);
    view_->set_text("unit_state_text_block", state.state);
}

std::string firing_unit_test_item::signal_glyph(std::int32_t quality_index)
{
    // Indexes 0 to 3 pick from the table, so 2 gives U+E86E; anything else, such as -1 or 4, gives
    // U+E870 without reading past the table.
    static constexpr char32_t bars[] = {U'\uE86C', U'\uE86D', U'\uE86E', U'\uE86F'};
    return DataModels::glyph_text(quality_index >= 0 && quality_index < 4 ? bars[quality_index] : U'\uE870');
}

void firing_unit_test_item::update_signal_quality(DataModels::firing_unit& unit)
{
    // A cross-cast to an interface only some units have: it is null for the others, and their icon
    // is hidden. The cast to a non-const interface is why this method takes the unit non-const.
    auto* radio = dynamic_cast<signal_quality_state_interface*>(&unit);
    view_->set_visible("signal_strength_icon", radio != nullptr);
    if (!radio) {
        return;
    }
    const auto quality = radio->signal_quality_result_get();
    view_->set_foreground("signal_strength_icon", quality.severity_colour);
    view_->set_text("signal_strength_icon", signal_glyph(quality.quality_index));
}

// Disables the button for as long as the command runs, so it cannot be pressed again meanwhile,
// and drops the command's result: what changed on the unit reaches the tile through the hooks.
completion<void> firing_unit_test_item::run_command(std::string_view button,
                                                    std::function<completion<bool>(DataModels::firing_unit&)> command)
{
    if (!prev_test_data_) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    // Copied, because the text behind `button` may be gone once the coroutine resumes.
    const std::string element(button);
    // A strong reference of its own keeps the unit alive through the command, even if the tile is
    // given other data meanwhile.
    auto unit = prev_test_data_->firing_unit_state;
    if (view_) {
        view_->set_enabled(element, false);
    }
    auto running = command(*unit);
    (void)co_await running.resume_on(ui_);
    // The order matters: once the tile is destroyed, view_ must not be read at all.
    if (!alive.expired() && view_) {
        view_->set_enabled(element, true);
    }
}

// Not a coroutine itself: like the two handlers below, it returns the completion of run_command,
// which holds the lambda in its own parameter while it runs.
completion<void> firing_unit_test_item::do_firing_unit_state_get_pressed()
{
    return run_command("firing_unit_state_get_button", [](DataModels::firing_unit& unit) { return unit.status_update(); });
}

completion<void> firing_unit_test_item::do_firing_unit_cue_test_pressed()
{
    return run_command("firing_unit_cue_test_button", [](DataModels::firing_unit& unit) { return unit.do_cue_test(); });
}

completion<void> firing_unit_test_item::do_firing_unit_load_test_pressed()
{
    return run_command("firing_unit_load_test_button", [](DataModels::firing_unit& unit) { return unit.do_load_test(); });
}

completion<void> firing_unit_test_item::on_cue_button_pressed(std::int32_t cue)
{
    if (!prev_test_data_ || !dialogs_ || cue < 0 || static_cast<std::size_t>(cue) >= cue_result_descriptions_.size()) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    // Held here until the await ends, since the dialog service is handed only a reference.
    auto dialog = std::make_shared<firing_unit_test_cue_dialog>(prev_test_data_, cue,
                                                                cue_result_descriptions_[static_cast<std::size_t>(cue)]);
    const auto closed = co_await dialogs_->show_async(*dialog);
    // Primary leaves the lists unchanged, so it needs no redraw. The other results redraw even if
    // the hooks already did.
    if (closed != logic_dialog_result::primary && !alive.expired()) {
        update_display();
    }
}

}  // namespace Skorvan
