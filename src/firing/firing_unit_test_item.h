#pragma once

// One tile of the firing page's test view: a firing unit's state, arm lock, modes, battery, link
// lamp and radio bars, and for each of its cues the verdict of the cue test against the loaded
// show and the adjustments. It offers the unit's own status, cue-test and load-test commands, and
// a press on a cue opens the test cue dialog.
//
//     firing_unit_test_item tile(ui, &logic_dialogs);
//     tile.attach_view(&widgets);
//     tile.on_data_context_changed(page.firing_units_test_data()[0]);

#include "devices/firing_unit_test_data.h"
#include "firing/firing_unit_test_cue_dialog.h"
#include "platform/completion.h"
#include "platform/ui_dispatcher.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

enum class comms_lamp { grey, red, green };

// Elements by name: `unit_state_panel`, `unit_state_text_block`, `arm_lock_state_text_block`, the
// three mode indicators, `comms_activity_lamp`, the three command buttons, `unit_address_text_block`,
// `battery_icon`, `supply_voltage_text_block`, `load_test_amps_text_block`, `signal_strength_icon`.
class firing_unit_test_item_view_interface {
public:
    virtual ~firing_unit_test_item_view_interface() = default;

    virtual void set_text(std::string_view element, std::string text) = 0;
    virtual void set_foreground(std::string_view element, std::uint32_t argb) = 0;
    virtual void set_background(std::string_view element, std::uint32_t argb) = 0;
    virtual void set_visible(std::string_view element, bool visible) = 0;
    virtual void set_enabled(std::string_view element, bool enabled) = 0;
    // An empty family is the platform's automatic text font.
    virtual void set_font(std::string_view element, std::string family) = 0;
    virtual void set_bold(std::string_view element, bool bold) = 0;
    virtual void set_comms_lamp(comms_lamp lamp) = 0;
    // `cue` is 0-based.
    virtual void set_cue_button_background(std::int32_t cue, std::uint32_t argb) = 0;
};

class firing_unit_test_item {
public:
    static constexpr std::uint32_t black_brush = 0xFF000000;
    static constexpr std::uint32_t orange_brush = 0xFFFF8C00;  // DarkOrange
    static constexpr std::uint32_t red_brush = 0xFFFF0000;
    // The state band is black, orange or red: its texts are white to be read on each.
    static constexpr std::uint32_t state_band_text_brush = 0xFFFFFFFF;
    static constexpr char32_t lock_glyph = U'\uE72E';
    static constexpr char32_t open_lock_glyph = U'\uE785';

    // The test cue dialog opens through `dialogs`; none opens without it.
    firing_unit_test_item(ui_dispatcher& ui, logic_dialog_service* dialogs);

    void attach_view(firing_unit_test_item_view_interface* view);
    void on_data_context_changed(std::shared_ptr<DataModels::firing_unit_test_data> data);
    void setup_display();
    void update_display();

    completion<void> do_firing_unit_state_get_pressed();
    completion<void> do_firing_unit_cue_test_pressed();
    completion<void> do_firing_unit_load_test_pressed();
    completion<void> on_cue_button_pressed(std::int32_t cue);

    const std::shared_ptr<DataModels::firing_unit_test_data>& test_data() const { return prev_test_data_; }
    const std::vector<std::string>& cue_result_descriptions() const { return cue_result_descriptions_; }

    static std::string signal_glyph(std::int32_t quality_index);

private:
    bool is_quellix() const;
    void supply_and_load_update(const DataModels::firing_unit& unit);
    void arm_lock_state_change_update(const DataModels::firing_unit& unit);
    void unit_state_update(const DataModels::firing_unit& unit);
    void update_signal_quality(DataModels::firing_unit& unit);
    completion<void> run_command(std::string_view button, std::function<completion<bool>(DataModels::firing_unit&)> command);

    ui_dispatcher& ui_;
    logic_dialog_service* dialogs_;
    firing_unit_test_item_view_interface* view_ = nullptr;
    std::shared_ptr<DataModels::firing_unit_test_data> prev_test_data_;
    std::array<subscription, 4> hooks_;  // unit, ignore list, remap list, the data itself
    std::vector<std::string> cue_result_descriptions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Skorvan
