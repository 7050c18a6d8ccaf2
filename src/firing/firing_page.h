#pragma once

// The firing page's logic: arming and disarming the units, the 100 ms transmit tick that keeps
// them armed or disarmed, the script clock, manual firing, the test statistics and which controls
// work when. It talks to its widgets only through firing_page_view_interface.
//
//     FiringPage page(services);           // the tick starts here and runs until the page ends
//     page.attach_view(view);
//     page.firing_file_install(show);
//     page.on_arm_disarm_button_pressed(); // arms, asking the operator through `dialogs`
//
// Threads. The UI thread runs every handler, arming and every dialog. The tick runs on its own
// thread; it only reads the state under `script_state_lock` and posts its display work to the UI.
// The ARM payload is built on the multiplexer's worker at transmit time.
//
// Disarming always wins. `system_disarm` clears the armed flags under `script_state_lock` before
// anything else; every ARM is queued under that lock after checking them, and checked again when
// it is about to go out (it is withdrawn if the system was disarmed meanwhile), so no ARM follows
// a DISARM. Arming notes the disarm count when it starts and gives up after any await once the
// count has moved.
//
// A page outlives none of its work: every continuation (after an await, a post, a callback)
// checks the page's liveness before it touches the page, so a page may end while a unit's answer
// or a dialog is still to come.
//
// The split across files follows the concerns: firing_page.cpp (construction, unit list, pulse
// box, display request), firing_page_arming.cpp, firing_page_tick.cpp, firing_page_script.cpp,
// firing_page_manual.cpp, firing_page_statistics.cpp, firing_page_file.cpp (the show, its time
// line and test view), firing_page_csv.cpp, firing_page_adjustments.cpp, firing_page_tests.cpp
// (broadcast cue and load tests) and firing_page_pin_board.cpp.

#include "devices/firing_unit.h"
#include "devices/firing_unit_test_data.h"
#include "devices/interface_unit.h"
#include "devices/pin_board_firing_unit_data.h"
#include "devices/pin_board_state.h"
#include "devices/unit_protocol_mux.h"
#include "audio/audio_player.h"
#include "firing/computer_fire_timer.h"
#include "firing/firing_page_view_interface.h"
#include "firing/manual_firing_command.h"
#include "firing/script_arm_setup.h"
#include "firing/test_statistics.h"
#include "model/cue_ignore_entry.h"
#include "model/cue_remap_entry.h"
#include "model/csv_reader.h"
#include "model/debug_log.h"
#include "model/fire_file.h"
#include "model/fire_timer.h"
#include "model/firing_file_time_line_view_data.h"
#include "model/observable_collection.h"
#include "model/time_source.h"
#include "model/timer_sync_tick.h"
#include "platform/coalesced_ui_work.h"
#include "platform/completion.h"
#include "platform/content_dialog_service.h"
#include "platform/display_request.h"
#include "platform/executor.h"
#include "platform/file_picker_service.h"
#include "platform/logic_dialog_service.h"
#include "platform/periodic_timer.h"
#include "platform/ui_dispatcher.h"
#include "platform/ui_interface.h"
#include "platform/waitable_time_source.h"

#include <any>
#include <array>
#include <chrono>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {

class fsk_timecode_mux;
class smpte_timecode_mux;
class audio_graph_factory;

// Shows the setup dialog; none when the operator cancels it.
using script_arm_setup_prompt = std::function<completion<std::optional<script_arm_setup>>()>;

struct firing_page_services {
    const debug_log& dbg_log;
    unit_protocol_mux& firing_units_mux;
    observable_collection<DataModels::firing_unit>& firing_units;
    observable_collection<DataModels::interface_unit>& interface_units;
    fsk_timecode_mux& fsk_mux;
    smpte_timecode_mux& smpte_mux;
    ui_dispatcher& ui;
    content_dialog_service& dialogs;
    waitable_time_source& tick_clock;  // times the 100 ms transmit tick
    const monotonic_time_source& monotonic;
    const wall_time_source& wall;
    audio_graph_factory* audio = nullptr;  // no show audio without one
    display_request_factory* display = nullptr;
    script_arm_setup_prompt script_setup;
    file_picker_service* pickers = nullptr;  // no file operations without one
    executor* background = nullptr;          // file reads and imports; the shared pool when none
    logic_dialog_service* logic_dialogs = nullptr;  // the Finale 3D options; no such import without one
};

// The firing units of one effective firing address in the test view, keyed by that address plus one.
using firing_units_test_group = GroupInfoList<std::string, std::shared_ptr<DataModels::firing_unit_test_data>>;

class FiringPage final : public ui_interface {
public:
    explicit FiringPage(firing_page_services services);
    ~FiringPage() override;

    FiringPage(const FiringPage&) = delete;
    FiringPage& operator=(const FiringPage&) = delete;

    // The view gets the page's state at once; the page outlives no view it was given.
    void attach_view(firing_page_view_interface* view);

    // ui_interface.
    std::int32_t get_sort_value() override { return 0; }
    std::string get_display_name() override { return ""; }
    void becomes_active() override;
    void becomes_inactive() override;
    // The window is closing: stops the tick and waits for one in progress, so nothing is queued on
    // the multiplexer once it stops.
    void destroy() override;

    // The show (firing_page_file.cpp). Installing is refused (false, with a dialog) while armed
    // or arming, and for a show the units could not be sent; the loaded show then stays. None
    // closes the loaded show.
    bool firing_file_install(std::shared_ptr<DataModels::fire_file> file);
    void firing_file_close();
    completion<void> open_firing_file_pressed();
    void close_firing_file_pressed();
    // CSV imports (firing_page_csv.cpp).
    completion<void> open_skorvan_csv_file_pressed();
    completion<void> open_finale_generic_csv_file_pressed();
    void update_firing_file_time_line_view();
    void update_firing_units_test_data_view();
    const std::shared_ptr<DataModels::fire_file>& firing_file() const { return firing_file_; }
    // The time line in its shown order, and the grouped test view as last built.
    const std::vector<std::shared_ptr<DataModels::firing_file_time_line_view_data>>& time_line() const
    {
        return firing_file_time_line_view_;
    }
    const std::vector<firing_units_test_group>& firing_units_test_groups() const { return firing_units_test_groups_; }
    const observable_collection<DataModels::material_safety_group_item>& material_script_firing_safety_groups() const
    {
        return *material_script_firing_safety_groups_;
    }
    const observable_collection<DataModels::position_safety_group_item>& position_script_firing_safety_groups() const
    {
        return *position_script_firing_safety_groups_;
    }
    observable_collection<DataModels::cue_remap_entry>& cue_remap_list() { return *cue_remap_list_; }
    observable_collection<DataModels::cue_ignore_entry>& cue_ignore_list() { return *cue_ignore_list_; }
    const observable_collection<DataModels::firing_unit_test_data>& firing_units_test_data() const
    {
        return firing_units_test_data_;
    }

    // Broadcast cue and load tests (firing_page_tests.cpp). The button comes back when the wait of
    // the last listed unit ends.
    void do_cue_test_pressed();
    void do_load_test_pressed();

    // Adjustments files (firing_page_adjustments.cpp).
    completion<void> save_adjustments_file_pressed();
    completion<void> load_adjustments_file_pressed();
    const std::vector<std::uint16_t>& pin_board_firing_address_positions_list() const
    {
        return pin_board_firing_address_positions_list_;
    }

    // The pin board (firing_page_pin_board.cpp): one data per firing address in use, in the stored
    // order; its tiles are pin_board_firing_unit_item.
    void update_pin_board_view();
    void regenerate_pin_board_view();
    void pin_board_firing_command_send();
    void pin_board_reset();
    void on_pin_board_arm_toggled(bool on);
    void on_pin_board_good_continuity_checked_change(bool checked);
    void on_pin_board_group_mode_button_pressed();
    void on_pin_board_group_fire_button_pressed() { pin_board_firing_command_send(); }
    void on_pin_board_action_button_pressed(std::string_view element);
    void on_pin_board_enable_radio_checked(std::string_view tag);
    observable_collection<DataModels::pin_board_firing_unit_data>& pin_board_firing_units_data()
    {
        return pin_board_firing_units_data_;
    }
    const std::shared_ptr<DataModels::pin_board_state>& pin_board_state() const { return pb_state_shared_; }
    // What the pin board tiles follow besides their data.
    const std::shared_ptr<observable_collection<DataModels::firing_unit>>& firing_units_shared() const
    {
        return firing_units_shared_;
    }

    // Arming (firing_page_arming.cpp).
    void on_arm_disarm_button_pressed();
    void on_arm_button_enable_toggled();
    completion<void> system_arm();
    void system_disarm();
    completion<void> check_state_pressed();
    bool system_armed() const { return system_armed_.load(); }
    bool arm_packets_allowed() const { return system_armed_arm_packets_allowed_.load(); }
    bool arming() const { return arming_; }

    // The tick (firing_page_tick.cpp). `tx_timer_handler` is what the 100 ms timer runs; tests call
    // it directly on a clock that never moves.
    void tx_timer_handler();
    void send_arm_command(std::any state);
    void send_disarm_command();
    void broadcast_overrides();
    void on_logging_override_button_pressed();
    void on_adaptive_override_button_pressed();
    void on_discreet_override_button_pressed();
    const std::shared_ptr<DataModels::timer_sync_tick>& tx_timer_sync_tick() const { return tx_timer_sync_tick_; }
    std::int32_t timer_sync_ticks() const { return tx_timer_sync_tick_->timer_sync_ticks(); }

    // The script clock (firing_page_script.cpp).
    completion<void> on_script_arm_disarm_button_pressed();
    void on_script_arm_disarm_button_enable_toggled();
    void script_arm(const script_arm_setup& setup);
    void script_disarm();
    void script_pause_resume_button_pressed();
    void timecode_display_update();
    bool script_armed() const { return script_armed_.load(); }

    // Manual firing (firing_page_manual.cpp). Beside the box, `manual_firing_command_status_textblock`
    // says why a command was refused or what was sent, until the operator edits the box again.
    void on_manual_firing_command_button(std::string_view element);
    void manual_firing_command_enter_pressed();
    void manual_firing_command_text_edited();
    void do_manual_firing_command(comms_cuefire_actions action);
    std::uint16_t get_manual_firing_pulse() const;
    // False when nothing went out (disarmed meanwhile, or a time the wire cannot carry).
    bool transmit_manual_firing_command(const manual_firing_command& command);

    // Firing pulse box and igniter presets.
    void firing_pulse_textbox_changed();
    void igniter_used_radio_checked(std::string_view tag);

    // Statistics and controls (firing_page_statistics.cpp).
    test_statistics update_statistics();
    void ui_controls_state_set(bool script_clock_runs);
    void on_material_safety_group_selection_changed(const std::vector<std::int32_t>& group_numbers);
    void on_position_safety_group_selection_changed(const std::vector<std::int32_t>& group_numbers);
    void init_active_firing_list();
    void timer_update_active_firing_list(double time);
    void safety_group_update_active_firing_list();
    // The active firing list in the order it is shown: by fire time, ties in show order.
    std::vector<std::shared_ptr<DataModels::firing_file_time_line_view_data>> active_firing_list() const;
    // The lists the page's views show; each announces its own changes, except the pause points,
    // which the view hears of through pause_points_changed.
    const observable_collection<DataModels::firing_file_time_line_view_data>& active_firing_view_data_list() const
    {
        return active_firing_view_data_list_;
    }
    const DataModels::fire_timer_pause_point_list& script_pause_points() const { return script_pause_points_; }
    std::uint32_t material_script_safety_group_flags() const { return material_flags_.load(); }
    std::uint32_t position_script_safety_group_flags() const { return position_flags_.load(); }
    std::uint8_t master_logging_mode() const { return master_logging_mode_.load(); }
    std::uint8_t master_adaptive_mode() const { return master_adaptive_mode_.load(); }
    std::uint8_t master_discreet_mode() const { return master_discreet_mode_.load(); }

    // Test seam: runs inside the tick between its snapshot and its queueing, so a test can make
    // the world change exactly there.
    std::function<void()> tick_after_snapshot_for_test;

private:
    struct arming_run;

    // The liveness token a continuation copies before it waits: false once the page has ended.
    using liveness = std::shared_ptr<const bool>;
    liveness alive() const { return alive_; }

    // firing_page.cpp
    void on_firing_units_collection_changed(const collection_changed_args<DataModels::firing_unit>& change);
    void igniter_used_radio_buttons_set();
    void post(ui_dispatcher::priority level, std::function<void()> work);

    // firing_page_arming.cpp
    completion<bool> system_arm_run(arming_run& run);
    completion<bool> arm_interface_units(arming_run& run);
    completion<bool> arm_show_check(arming_run& run);
    completion<bool> arm_remap_check(arming_run& run);
    completion<bool> arm_firing_unit(arming_run& run, const std::shared_ptr<DataModels::firing_unit>& unit);
    completion<bool> arm_incomplete_check(arming_run& run);
    void arm_complete(arming_run& run);
    void system_arm_stages_begin(std::string title, double stages);
    void system_arm_stages_next();
    void system_arm_stages_done();
    void firing_units_status_update();

    // firing_page_tick.cpp
    void arm_tx_handler(tx_state& ts);
    void send_override_press(std::atomic<std::uint8_t>& mode, std::string_view text,
                             const std::array<std::uint32_t, 3>& colours);
    void low_priority_display(std::int64_t wall_ms, DataModels::fire_timer_state start_reading);
    void high_priority_display(std::int64_t wall_ms, bool script_set_up, DataModels::fire_timer_state reading);
    void clock_change_display(DataModels::fire_timer_state reading);
    void script_pause_points_set(DataModels::fire_timer_pause_point_list points);

    // firing_page_file.cpp
    std::optional<content_dialog_request> firing_file_install_refusal(const DataModels::fire_file& file) const;
    void firing_file_install_checked(std::shared_ptr<DataModels::fire_file> file);
    void install_safety_groups();
    void set_loading(bool loading);
    executor& background();
    completion<void> install_loaded(std::shared_ptr<DataModels::fire_file> file);
    completion<void> show_load_failure(std::string content);

    // firing_page_csv.cpp
    completion<std::shared_ptr<csv_reader>> read_csv_file();

    // firing_page_tests.cpp
    void broadcast_test(bool cue_test);
    void run_test(bool cue_test, std::shared_ptr<DataModels::firing_unit> unit, std::uint8_t counter, bool last);

    // firing_page_pin_board.cpp
    void pin_board_init();
    void on_pin_board_firing_units_data_changed(const collection_changed_args<DataModels::pin_board_firing_unit_data>& change);
    void on_pin_board_firing_unit_data_changed(DataModels::pin_board_firing_unit_data& data, std::string_view name);
    void follow_pin_board_list(bool follow);
    bool pin_board_pulse(bool fire_pending, std::uint16_t& pulse);
    bool script_clock_running() const;
    void add_pending_entries(DataModels::pin_board_firing_unit_data& data, const DataModels::pin_board_firing_unit_data::actions& actions,
                             std::uint16_t pulse, std::vector<manual_firing_command_entry>& entries) const;

    // firing_page_statistics.cpp
    void schedule_statistics();
    void overall_state_update();

    firing_page_services services_;
    const debug_log& dbg_log;
    unit_protocol_mux& firing_units_mux;
    observable_collection<DataModels::firing_unit>& firing_units;
    observable_collection<DataModels::interface_unit>& interface_units;
    fsk_timecode_mux& fsk_mux;
    smpte_timecode_mux& smpte_mux;
    ui_dispatcher& ui_;
    content_dialog_service& dialogs_;
    firing_page_view_interface* view_ = nullptr;

    std::unique_ptr<display_request> display_request_;
    observable_collection<DataModels::firing_unit_test_data> firing_units_test_data_;
    std::shared_ptr<DataModels::fire_file> firing_file_;
    subscription firing_file_hook_;
    std::vector<std::shared_ptr<DataModels::firing_file_time_line_view_data>> firing_file_time_line_view_data_list_;
    std::vector<std::shared_ptr<DataModels::firing_file_time_line_view_data>> firing_file_time_line_view_;
    std::vector<firing_units_test_group> firing_units_test_groups_;
    observable_collection<DataModels::pin_board_firing_unit_data> pin_board_firing_units_data_;
    // Every firing address 0..255 once, in the order the pin board shows its tiles.
    std::vector<std::uint16_t> pin_board_firing_address_positions_list_;
    subscription pin_board_list_hook_;
    std::map<const DataModels::pin_board_firing_unit_data*, subscription> pin_board_data_hooks_;
    std::shared_ptr<observable_collection<DataModels::cue_ignore_entry>> cue_ignore_list_;
    std::shared_ptr<observable_collection<DataModels::cue_remap_entry>> cue_remap_list_;
    subscription units_list_hook_;
    subscription cue_ignore_hook_;
    subscription cue_remap_hook_;
    std::map<const DataModels::firing_unit*, subscription> unit_hooks_;
    observable_collection<DataModels::firing_file_time_line_view_data> active_firing_view_data_list_;
    std::shared_ptr<observable_collection<DataModels::material_safety_group_item>> material_script_firing_safety_groups_ =
        std::make_shared<observable_collection<DataModels::material_safety_group_item>>();
    std::shared_ptr<observable_collection<DataModels::position_safety_group_item>> position_script_firing_safety_groups_ =
        std::make_shared<observable_collection<DataModels::position_safety_group_item>>();
    // Units the last completed arming left with the whole show.
    std::map<const DataModels::firing_unit*, bool> unit_complete_;

    // Written on the UI thread; read by the tick and the multiplexer's worker.
    std::atomic<std::uint8_t> master_discreet_mode_{1};
    std::atomic<std::uint8_t> master_adaptive_mode_{1};
    std::atomic<std::uint8_t> master_logging_mode_{1};
    std::atomic<bool> system_armed_{false};
    std::atomic<bool> system_armed_arm_packets_allowed_{false};
    std::atomic<std::uint64_t> disarm_count_{0};
    std::atomic<std::uint32_t> material_flags_{0xFFFFFFFFU};
    std::atomic<std::uint32_t> position_flags_{0xFFFFFFFFU};

    // Only the tick thread.
    std::int32_t overrides_rate_limit_ = 0;
    std::int32_t arm_disarm_command_rate_limit_ = 0;

    // UI thread.
    bool arming_ = false;
    double system_arm_disarm_stage_ = -1.0;
    double system_arm_disarm_stages_ = -1.0;
    std::string system_arm_disarm_stage_title_;
    coalesced_ui_work statistics_recount_{ui_, [this] { update_statistics(); }};
    bool igniter_used_ignore_events_ = false;
    double manual_firing_last_clock_ = 0.0;
    DataModels::pin_board_state pb_state_;
    // The same objects as shared pointers that own nothing, for the records that hold them.
    std::shared_ptr<DataModels::pin_board_state> pb_state_shared_{std::shared_ptr<void>(), &pb_state_};
    std::shared_ptr<observable_collection<DataModels::firing_unit>> firing_units_shared_;
    // Counted by the tick, announced on the UI thread.
    std::shared_ptr<DataModels::timer_sync_tick> tx_timer_sync_tick_ = std::make_shared<DataModels::timer_sync_tick>();

    // Each guards itself.
    computer_fire_timer manual_firing_clock_;
    computer_fire_timer manual_firing_start_clock_;

    // Guards the script state below; taken before any clock's own lock, never after.
    mutable std::recursive_mutex script_state_lock_;
    std::atomic<bool> script_armed_{false};
    DataModels::fire_timer* script_firing_clock_ = nullptr;  // the show clock while set up
    std::unique_ptr<computer_fire_timer> script_computer_clock_;
    std::int32_t script_firing_clock_changes_last_ = 0;
    double script_first_lift_time_ = 0.0;
    double script_final_lift_time_ = 0.0;
    std::unique_ptr<audio_player> audio_playback_;
    DataModels::fire_timer_pause_point_list script_pause_points_;  // UI thread: the list shown

    // ARM handlers reach the page through this, so one that comes up after the page ended finds
    // no page and withdraws.
    struct arm_tx_gate {
        std::mutex mutex;
        FiringPage* page = nullptr;
    };
    std::shared_ptr<arm_tx_gate> tx_gate_ = std::make_shared<arm_tx_gate>();

    // Posted work checks this before touching the page; the page ends on the UI thread.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<periodic_timer> tx_timer_;  // last: stopped first
};

}  // namespace Skorvan
