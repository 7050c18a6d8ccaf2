#pragma once

// The device page of a timecode interface unit: besides what every device page shows, its supply,
// the reception state of both timecode inputs (carrier, grade, time, frame rate, drop frame, the
// fire-file id FSK timecode carries), the decoders' counters in service mode, and the password and
// arm-lock flyouts. The unit announces its changes on the clocks' and the pool's threads, so the
// page moves its reactions to the UI thread.

#include "devices/terrowin.h"
#include "unit_pages/interface_unit_page_interface.h"
#include "unit_pages/interface_unit_password_panel.h"
#include "unit_pages/unit_page.h"

#include <memory>

namespace Skorvan {

class terrowin_page final : public unit_page, public DataModels::interface_unit_page_interface {
public:
    terrowin_page(const unit_page_context& context, std::shared_ptr<DataModels::terrowin> unit);

    std::int32_t get_sort_value() override { return 0; }
    std::string get_display_name() override { return "TERROWIN"; }
    std::shared_ptr<DataModels::interface_unit> get_interface_unit() override { return unit_; }
    bool is_reflashing() override { return unit_reflashing(); }

    // "00.00": two decimals and at least two integer digits.
    static std::string frame_rate_text(double frame_rate);

private:
    void refresh_after_poll() override;
    bool page_action(std::string_view control) override;

    void show_supply_state();
    void show_fsk(const timecode_snapshot& fsk);
    void show_smpte(const timecode_snapshot& smpte);

    const std::shared_ptr<DataModels::terrowin> unit_;
    interface_unit_password_panel passwords_;
};

}  // namespace Skorvan
