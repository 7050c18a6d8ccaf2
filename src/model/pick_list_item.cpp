/*
 * Answers a row's questions from the material it holds, so weights, prices and texts are worked
 * out on each call and never stored in the row. Without a material, figures are 0.0 and texts come
 * from one shared empty value. Setting the material also renews the hook that passes its changes
 * on, and setting the quantity announces the weights that depend on it.
 */
#include "model/pick_list_item.h"

namespace Skorvan::DataModels {

namespace {

// The getters return references, so the fallback must outlive the call; a static does, where a
// local would dangle.
const nullable_text& no_text()
{
    static const nullable_text empty{std::string()};
    return empty;
}

}  // namespace

void pick_list_item::set_material(std::shared_ptr<material_item> value)
{
    // Whichever property of the material changes, the row announces only "material", so listeners
    // should then read again everything they take from it.
    set_hooked_property(material_, std::move(value), material_hook_, "material",
                        lifetime_.weakly([this](const bindable&, std::string_view) { OnPropertyChanged("material"); }));
}

void pick_list_item::set_quantity(std::int32_t value)
{
    // The weights are computed from quantity_, so they are announced only if the quantity really
    // changed.
    if (set_property(quantity_, value, "quantity")) {
        OnPropertyChanged("gross_weight");
        OnPropertyChanged("net_explosive_weight");
    }
}

double pick_list_item::gross_weight() const
{
    // Scaled by the row's quantity: 3 pieces of 1.5 each give 4.5.
    return material_ ? times_quantity(material_->gross_weight()) : 0.0;
}

double pick_list_item::net_explosive_weight() const
{
    return material_ ? times_quantity(material_->net_explosive_weight()) : 0.0;
}

double pick_list_item::sub_total_price() const
{
    return material_ ? times_quantity(material_->unit_price()) : 0.0;
}

const nullable_text& pick_list_item::material_description() const
{
    return material_ ? material_->description() : no_text();
}

const nullable_text& pick_list_item::part_number() const
{
    return material_ ? material_->part_number() : no_text();
}

const nullable_text& pick_list_item::stock_location() const
{
    return material_ ? material_->stock_location() : no_text();
}

double pick_list_item::material_calibre() const
{
    // Describes a single piece, so unlike the weights it is not multiplied by the quantity.
    return material_ ? material_->calibre() : 0.0;
}

double pick_list_item::material_shots() const
{
    return material_ ? material_->shots() : 0.0;
}

const nullable_text& pick_list_item::material_type() const
{
    return material_ ? material_->type() : no_text();
}

const nullable_text& pick_list_item::material_classification() const
{
    return material_ ? material_->classification() : no_text();
}

double pick_list_item::stock_level() const
{
    // The material's own figure, not reduced by the quantity this row asks for.
    return material_ ? material_->stock_level() : 0.0;
}

std::shared_ptr<pick_list_item> pick_list_item::pick_list_item_find(
    std::span<const std::shared_ptr<pick_list_item>> items, std::string_view guid)
{
    for (const auto& item : items) {
        // Empty entries and rows without a material are skipped before the guid is read. If
        // several rows match, the first in the span's order is returned.
        if (item && item->material() && item->material()->guid() == guid) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace Skorvan::DataModels
