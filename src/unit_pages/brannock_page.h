#pragma once

// The device page of a control interface unit: besides what every device page shows, its radio,
// join, supply and extension-port state; it starts a radio join, gives the radio network a new key
// (random or from a key file), saves the unit's key to a key file, and sets the unit's password and
// arm lock. Key bytes are never logged or shown, and the page wipes its copies after use.

#include "devices/brannock.h"
#include "platform/random_source.h"
#include "unit_pages/interface_unit_page_interface.h"
#include "unit_pages/interface_unit_password_panel.h"
#include "unit_pages/unit_page.h"

#include <memory>

namespace Skorvan {

class brannock_page final : public unit_page, public DataModels::interface_unit_page_interface {
public:
    brannock_page(const unit_page_context& context, std::shared_ptr<DataModels::brannock> unit, random_source& random);

    std::int32_t get_sort_value() override { return 0; }
    std::string get_display_name() override { return "BRANNOCK"; }
    std::shared_ptr<DataModels::interface_unit> get_interface_unit() override { return unit_; }
    bool is_reflashing() override { return unit_reflashing(); }

private:
    void refresh_after_poll() override;
    bool page_action(std::string_view control) override;

    void show_extension_state();
    void show_supply_state();
    void show_radio_state();

    completion<void> join_new_unit_pressed();
    completion<void> set_security_key_pressed();
    completion<void> save_security_key_pressed();
    completion<void> send_key(std::vector<std::uint8_t> key);

    const std::shared_ptr<DataModels::brannock> unit_;
    random_source& random_;
    interface_unit_password_panel passwords_;
};

}  // namespace Skorvan
