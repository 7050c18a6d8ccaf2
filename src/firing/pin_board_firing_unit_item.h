#pragma once

// One pin-board tile: the 16 cue buttons and lamps of one firing address. It decides which cues
// can be pressed (the board's switch, the enable mode against the loaded show, the good-continuity
// filter), records presses in its data for the firing page to send, and blinks the lamps of
// pending cues with the page's 100 ms tick.
//
//     pin_board_firing_unit_item tile(ui);
//     tile.attach_view(&widgets);
//     tile.on_data_context_changed(page.pin_board_firing_units_data()[0]);
//     tile.on_cue_button_pressed(3);     // cue 4 pending: its lamp blinks until it is sent

#include "devices/pin_board_firing_unit_data.h"
#include "platform/ui_dispatcher.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Skorvan {

class pin_board_firing_unit_item_view_interface {
public:
    virtual ~pin_board_firing_unit_item_view_interface() = default;

    virtual void set_firing_address_text(std::string text) = 0;
    // `cue` is 0-based; a cue that cannot be pressed is dimmed.
    virtual void set_cue_button(std::int32_t cue, bool enabled, double opacity) = 0;
    virtual void set_cue_lamp(std::int32_t cue, std::uint32_t argb) = 0;
};

class pin_board_firing_unit_item {
public:
    static constexpr std::uint32_t red_brush = 0xFFFF0000;
    static constexpr std::uint32_t yellow_brush = 0xFFFFFF00;
    static constexpr std::uint32_t black_brush = 0xFF000000;
    static constexpr std::uint32_t transparent_brush = 0x00FFFFFF;
    static constexpr double disabled_opacity = 0.4;

    explicit pin_board_firing_unit_item(ui_dispatcher& ui);
    ~pin_board_firing_unit_item();

    pin_board_firing_unit_item(const pin_board_firing_unit_item&) = delete;
    pin_board_firing_unit_item& operator=(const pin_board_firing_unit_item&) = delete;

    void attach_view(pin_board_firing_unit_item_view_interface* view);
    // The data the tile shows; none leaves it following nothing.
    void on_data_context_changed(std::shared_ptr<DataModels::pin_board_firing_unit_data> data);
    void update_display();
    void on_cue_button_pressed(std::int32_t cue);

    const std::shared_ptr<DataModels::pin_board_firing_unit_data>& unit_data() const { return data_; }
    bool tick_sync_handler_added() const { return tick_sync_handler_added_; }
    // Whether the cue can be pressed now, as update_display shows it.
    bool cue_pressable(std::int32_t cue) const;

    static std::uint32_t action_colour(comms_cuefire_actions action);

private:
    void follow_tick();
    void on_tick_sync();
    void blink(std::int32_t ticks);
    bool scripted_here(std::int32_t cue) const;
    bool good_continuity(std::int32_t cue) const;

    ui_dispatcher& ui_;
    pin_board_firing_unit_item_view_interface* view_ = nullptr;
    std::shared_ptr<DataModels::pin_board_firing_unit_data> data_;
    std::array<subscription, 5> hooks_;  // data, board state, unit list, ignore list, remap list
    subscription tick_hook_;
    bool tick_sync_handler_added_ = false;
    // Posted blinks check this: they run only while the tile still follows the data they were for.
    std::shared_ptr<DataModels::pin_board_firing_unit_data*> followed_ =
        std::make_shared<DataModels::pin_board_firing_unit_data*>(nullptr);
};

}  // namespace Skorvan
