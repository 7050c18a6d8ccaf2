#pragma once

// What the four device pages share: while shown, the page polls its unit every 500 ms (never two
// polls at once) and shows its activity lamp, link quality, versions and arm lock; it updates
// the unit's firmware from an image file, retrieves, shows, saves, loads and clears the unit's
// log, and in service mode reads and writes the unit's calibration. Each page adds its own
// panels (refresh_after_poll) and controls (page_action).
//
// Everything runs on the UI thread. Reports from background work arrive through a shared relay;
// every continuation and post checks the page's liveness, which destroy clears, so nothing
// touches the page or its view once destroy has returned.

#include "devices/comms_quality.h"
#include "model/debug_log.h"
#include "platform/completion.h"
#include "platform/content_dialog_service.h"
#include "platform/file_picker_service.h"
#include "platform/page_services.h"
#include "platform/ui_dispatcher.h"
#include "platform/ui_interface.h"
#include "platform/ui_timer.h"
#include "unit_pages/calibration_activation.h"
#include "unit_pages/calibration_form.h"
#include "unit_pages/device_page_unit.h"
#include "unit_pages/unit_page_relay.h"
#include "unit_pages/unit_page_view_interface.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Skorvan {

// What every device page is made with besides its unit.
struct unit_page_context {
    const debug_log& dbg_log;
    DataModels::calibration_activation& calib_activation;
    page_services services;
    unit_page_view_interface& view;
};

// How one page kind differs in the shared part.
struct unit_page_kind {
    std::string_view diagnostic_prefix;
    // Disabled while a firmware update runs (stop_reprogram is enabled instead).
    std::span<const std::string_view> firmware_update_buttons;
    // The unit announces its changes on other threads: the lamp and link text are posted, at
    // low priority, instead of being shown at once.
    bool link_state_posted = false;
    std::optional<double> arm_lock_glyph_size;
    // A pivot item shown only in service mode, or none.
    std::optional<std::string_view> service_mode_pivot_item;
};

// Red and black padlocks, colours and the icon font of the pages.
namespace unit_page_look {
inline constexpr std::uint32_t red = 0xFFFF0000;
inline constexpr std::uint32_t black = 0xFF000000;
inline constexpr std::uint32_t dark_green = 0xFF006400;
inline constexpr std::string_view glyph_font = "Segoe MDL2 Assets";
// One or two icon-font glyphs as UTF-8.
std::string glyphs(char32_t first, char32_t second = 0);
}  // namespace unit_page_look

class unit_page : public ui_interface, private unit_page_relay::receiver {
public:
    static constexpr std::chrono::milliseconds status_poll_interval{500};

    ~unit_page() override;
    unit_page(const unit_page&) = delete;
    unit_page& operator=(const unit_page&) = delete;

    void becomes_active() override;
    void becomes_inactive() override;
    // Stops the poll, ends the subscriptions and the relay's deliveries and lets go of the view.
    // Later calls do nothing.
    void destroy() override;

    // True while the unit has been told to reflash and has not yet come back.
    bool unit_reflashing() const { return relay_->reflashing(); }

    // The text of a log progress status, and of a failed log file load (a negative code).
    static std::string log_status_text(std::int32_t status);
    static std::string log_load_error_text(std::int32_t code);

protected:
    // The liveness token a continuation copies before it waits: false once the page is destroyed.
    using liveness = std::shared_ptr<const bool>;

    unit_page(const unit_page_context& context, std::unique_ptr<device_page_unit> unit, const unit_page_kind& kind);

    // After a successful poll, once versions are shown: arm lock, supply and the page's panels.
    virtual void refresh_after_poll() = 0;
    // One of the page's own controls was used; false when the page has none of that name.
    virtual bool page_action(std::string_view control) = 0;
    // A firmware update has ended (its final report): the page re-enables what it disabled.
    virtual void firmware_update_ended() {}

    unit_page_view_interface& view() const { return view_; }
    ui_dispatcher& dispatcher() const { return services_.dispatcher; }
    content_dialog_service& dialogs() const { return services_.dialogs; }
    file_picker_service& pickers() const { return services_.pickers; }
    const debug_log& dbg_log() const { return dbg_log_; }
    DataModels::calibration_activation& calib_activation() const { return calib_activation_; }
    liveness alive() const { return alive_; }

    // Picker requests; made before a co_await, never inside one: GCC 12 mishandles braced
    // temporaries and initializer lists inside a co_await expression.
    static open_file_request open_request(std::string extension);
    static save_file_request save_request(std::string suggested_name, std::string description, std::string extension);

    void show_arm_lock(bool unlocked);
    // A dialog with a title, a text and the one button "Dismiss" (or `button`).
    void show_message(std::string title, std::string text, std::string button = "Dismiss");

    template <class Record>
    completion<void> read_calibration(completion<std::optional<Record>> pending, const calibration_form<Record>& form,
                                      std::type_identity_t<std::function<void(const Record&)>> also_show = {});
    template <class Record, class Send>
    completion<void> write_calibration(const calibration_form<Record>& form, Send send);

private:
    void on_action(std::string_view control);
    void on_unit_property_changed(std::string_view name);
    void apply_service_mode();
    void show_link_state();
    void set_firmware_buttons_enabled(bool enabled);

    void status_poll_timer_tick();
    completion<void> poll_status();

    void reprogram_pressed();
    completion<void> reprogram_flow();
    void stop_reprogram_pressed();
    void firmware_stage_reported(reprogram_stages stage, std::int32_t progress, const std::string& text) override;

    completion<void> retrieve_log_pressed();
    void stop_retrieve_log_pressed();
    void log_status_reported(std::int32_t status) override;
    completion<void> save_log_pressed();
    completion<void> load_log_pressed();
    completion<void> clear_log_pressed();
    void show_log_html();

    const debug_log& dbg_log_;
    DataModels::calibration_activation& calib_activation_;
    page_services services_;
    unit_page_view_interface& view_;
    const std::unique_ptr<device_page_unit> unit_;
    const unit_page_kind& kind_;
    const std::shared_ptr<unit_page_relay> relay_;
    std::unique_ptr<ui_timer> status_polling_timer_;
    bool status_timer_operation_active_ = false;
    // Cleared by destroy; read on the UI thread only.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    subscription unit_changes_;
    subscription calib_activation_changes_;
};

template <class Record>
completion<void> unit_page::read_calibration(completion<std::optional<Record>> pending, const calibration_form<Record>& form,
                                             std::type_identity_t<std::function<void(const Record&)>> also_show)
{
    const liveness page_alive = alive();
    const auto record = co_await pending.resume_on(dispatcher());
    if (!*page_alive) {
        co_return;
    }
    if (!record) {
        show_message("Get calibration failed", "Unable to get calibration.");
        co_return;
    }
    form.show(*record, view());
    if (also_show) {
        also_show(*record);
    }
}

template <class Record, class Send>
completion<void> unit_page::write_calibration(const calibration_form<Record>& form, Send send)
{
    const liveness page_alive = alive();
    auto parsed = form.parse(view());
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        show_message("Set calibration failed", "Text input entry error: " + *error);
        co_return;
    }
    const bool written = co_await send(std::get<Record>(std::move(parsed))).resume_on(dispatcher());
    if (!*page_alive) {
        co_return;
    }
    if (!written) {
        show_message("Set calibration failed", "Comms failure");
    }
}

}  // namespace Skorvan
