#pragma once

#include "model/bindable.h"
#include "model/holder_lifetime.h"
#include "model/material_item.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace Skorvan::DataModels {

// One row of the pick list: how many of one material the show needs. Every change of the held
// material is announced again as "material".
class pick_list_item : public bindable {
public:
    pick_list_item() = default;
    pick_list_item(const pick_list_item&) = delete;
    pick_list_item& operator=(const pick_list_item&) = delete;
    ~pick_list_item() override = default;

    const std::shared_ptr<material_item>& material() const { return material_; }
    std::int32_t quantity() const { return quantity_; }

    void set_material(std::shared_ptr<material_item> value);
    // Announces "quantity", "gross_weight" and "net_explosive_weight" when it changes.
    void set_quantity(std::int32_t value);

    // Quantity times the material's value of one item.
    double gross_weight() const;
    double net_explosive_weight() const;
    double sub_total_price() const;
    const nullable_text& material_description() const;
    const nullable_text& part_number() const;
    const nullable_text& stock_location() const;
    double material_calibre() const;
    double material_shots() const;
    const nullable_text& material_type() const;
    const nullable_text& material_classification() const;
    double stock_level() const;

    // The first row whose material's guid equals the text exactly, or none.
    static std::shared_ptr<pick_list_item> pick_list_item_find(std::span<const std::shared_ptr<pick_list_item>> items,
                                                               std::string_view guid);

private:
    double times_quantity(double per_item) const { return static_cast<double>(quantity_) * per_item; }

    holder_lifetime lifetime_;
    std::shared_ptr<material_item> material_;
    std::int32_t quantity_ = 0;
    subscription material_hook_;
};

}  // namespace Skorvan::DataModels
