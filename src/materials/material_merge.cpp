/*
 * Brings one incoming material into the database, either by adding it or by updating the material
 * with the same GUID. For an update, the dialog's options choose which fields are copied and how
 * the media lists are combined. The existing material's own change announcements are watched
 * throughout, and they decide whether the database needs saving.
 */
#include "materials/material_merge.h"

#include "model/material_utils.h"
#include "model/text_compare.h"

#include <algorithm>

namespace Skorvan {

using DataModels::material_item;

void material_merge::merge(DataModels::material_db& database, const std::shared_ptr<material_item>& incoming,
                           const material_merge_settings_dialog& options)
{
    if (!incoming) {
        return;
    }
    const auto existing =
        DataModels::material_utils::material_item_find_by_guid(database.material_items.items(), incoming->guid().value_or(""));
    if (!existing) {
        // A material not yet in the database is added whole; no field or media option is
        // consulted.
        database.material_items.add(incoming);
        database.save_needed = true;
        return;
    }
    // With new_only set, a known material keeps all its values and save_needed stays as it was.
    if (options.new_only) {
        return;
    }
    // Every setter announces only a real change, so the announcements tell whether anything did.
    bool changed = false;
    // Both subscriptions must exist before the first setter runs, or a change made earlier would
    // go unnoticed. They capture the flag by reference, so it is declared ahead of them and
    // outlives them.
    const auto watch = existing->PropertyChanged.subscribe([&changed](const bindable&, std::string_view) { changed = true; });
    const auto watch_media =
        existing->media().CollectionChanged.subscribe([&changed](const auto&, const auto&) { changed = true; });
    // No option governs this flag: it is copied on every update of an existing material.
    existing->set_is_switch(incoming->is_switch());
    merge_fields(*existing, *incoming, options);
    merge_media(*existing, *incoming, options.media_update_mode);
    // A media step marks the database even when it changed nothing.
    if (changed || options.media_update_mode != material_merge_media_update_mode_none) {
        // The flag is only ever raised here. An update with equal values and media mode none
        // leaves it alone, so a need to save from an earlier merge is not lost.
        database.save_needed = true;
    }
}

// Each option copies its value as it stands, without checking whether the incoming material has
// anything useful there, so a ticked option can also overwrite a filled field with a blank one.
void material_merge::merge_fields(material_item& e, const material_item& m, const material_merge_settings_dialog& o)
{
    if (o.part_number_update) e.set_part_number(m.part_number());
    if (o.muzzle_velocity_update) e.set_muzzle_velocity(m.muzzle_velocity());
    if (o.projectile_mass_update) e.set_projectile_mass(m.projectile_mass());
    if (o.projectile_diameter_update) e.set_projectile_diameter(m.projectile_diameter());
    if (o.burst_diameter_update) e.set_burst_diameter(m.burst_diameter());
    if (o.stock_level_update) e.set_stock_level(m.stock_level());
    // One option moves the link, its ID and its update time together, so the three keep describing
    // the same source.
    if (o.stock_link_update) {
        e.set_stock_link(m.stock_link());
        e.set_stock_link_id(m.stock_link_id());
        e.set_stock_link_last_updated(m.stock_link_last_updated());
    }
    if (o.stock_location_update) e.set_stock_location(m.stock_location());
    if (o.unit_price_update) e.set_unit_price(m.unit_price());
    if (o.type_update) e.set_type(m.type());
    if (o.classification_update) e.set_classification(m.classification());
    if (o.description_update) e.set_description(m.description());
    if (o.label_description_update) e.set_label_description(m.label_description());
    if (o.gross_weight_update) e.set_gross_weight(m.gross_weight());
    if (o.net_weight_update) e.set_net_explosive_weight(m.net_explosive_weight());
    if (o.calibre_update) e.set_calibre(m.calibre());
    if (o.shots_update) e.set_shots(m.shots());
    if (o.mortar_count_update) e.set_mortar_count(m.mortar_count());
    if (o.lift_time_update) e.set_lift_time(m.lift_time());
    if (o.duration_update) e.set_duration(m.duration());
    if (o.safety_group_assignments_update) e.set_safety_group_assignments(m.safety_group_assignments());
    if (o.manufacturer_update) e.set_manuf(m.manuf());
    if (o.manufacturer_part_number_update) e.set_manuf_part_number(m.manuf_part_number());
    if (o.supplier_update) e.set_supplier(m.supplier());
    if (o.supplier_part_number_update) e.set_supplier_part_number(m.supplier_part_number());
    if (o.predominant_colour_update) e.set_predominant_colours(m.predominant_colours());
}

// Replacing takes over the incoming list in its order, repeats included. Adding keeps the held
// entries in place and appends the new ones, ignoring case: held "A.jpg" with incoming "a.JPG",
// "b.png" and "B.PNG" becomes "A.jpg", "b.png".
void material_merge::merge_media(material_item& e, const material_item& m, material_merge_media_update_modes mode)
{
    switch (mode) {
    case material_merge_media_update_mode_none: return;
    case material_merge_media_update_mode_replace:
        e.media().clear();
        for (const auto& entry : m.media().items()) {
            e.media().add(entry);
        }
        return;
    case material_merge_media_update_mode_add_only:
        for (const auto& entry : m.media().items()) {
            // Also against entries this step appended.
            const bool present = std::ranges::any_of(e.media().items(), [&](const std::string& held) {
                return DataModels::text_compare::equals_ignore_case(held, entry);
            });
            if (!present) {
                e.media().add(entry);
            }
        }
        return;
    }
}

}  // namespace Skorvan
