#pragma once

// The device pages of the two firing-unit models, one design: besides what every device page
// shows, the unit's arm lock, battery level and radio signal, and in service mode its calibration.
// The models differ by one row of data (the model's name, its diagnostic prefix, and whether the
// log controls are a tab shown only in service mode); the battery text comes from the model.

#include "devices/quellix.h"
#include "devices/vantor.h"
#include "unit_pages/firing_unit_page_interface.h"
#include "unit_pages/unit_page.h"

#include <memory>
#include <string_view>

namespace Skorvan {

struct firing_unit_page_variant {
    std::string_view model_name;
    unit_page_kind kind;
};

class firing_unit_page : public unit_page, public DataModels::firing_unit_page_interface {
public:
    // The unit's address plus one, right-aligned in four characters, ": " and the model's name.
    std::int32_t get_sort_value() override { return unit_->unit_address(); }
    std::string get_display_name() override;
    std::shared_ptr<DataModels::firing_unit> get_firing_unit() override { return unit_; }
    bool is_reflashing() override { return unit_reflashing(); }

protected:
    firing_unit_page(const unit_page_context& context, std::shared_ptr<DataModels::radio_firing_unit> unit,
                     const firing_unit_page_variant& variant);

private:
    void refresh_after_poll() override;
    bool page_action(std::string_view control) override;
    void show_calibration_readouts(const vantor_calibration_data& record);

    const std::shared_ptr<DataModels::radio_firing_unit> unit_;
    const firing_unit_page_variant& variant_;
};

class vantor_page final : public firing_unit_page {
public:
    vantor_page(const unit_page_context& context, std::shared_ptr<DataModels::vantor> unit);
};

class quellix_page final : public firing_unit_page {
public:
    quellix_page(const unit_page_context& context, std::shared_ptr<DataModels::quellix> unit);
};

}  // namespace Skorvan
