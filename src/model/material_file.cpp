#include "model/material_file.h"

#include "model/json_record.h"

#include <memory>
#include <string>
#include <vector>

namespace Skorvan::DataModels {

namespace {

json materials_to_json(const observable_collection<material_item>& items)
{
    json array = json::array();
    for (const auto& item : items) {
        if (!item) {
            array.push_back(nullptr);
            continue;
        }
        json_writer out;
        write_material_item_json(out, *item);
        array.push_back(out.take());
    }
    return array;
}

observable_collection<material_item> materials_from_json(const json& array)
{
    if (!array.is_array()) {
        throw json_read_error("material_items: expected a list");
    }
    std::vector<std::shared_ptr<material_item>> items;
    items.reserve(array.size());
    for (const auto& element : array) {
        if (element.is_null()) {
            items.emplace_back();
            continue;
        }
        if (!element.is_object()) {
            throw json_read_error("material_items: expected a record");
        }
        auto item = std::make_shared<material_item>();
        json_reader in(element);
        read_material_item_json(in, *item);
        items.push_back(std::move(item));
    }
    return observable_collection<material_item>(items);
}

template <class Setter>
void read_text(json_reader& in, std::string_view name, Setter&& set)
{
    in.property<nullable_text>(name, std::forward<Setter>(set));
}

}  // namespace

void write_material_item_json(json_writer& out, const material_item& item)
{
    out.field("media", item.media().items())
        .field("guid", item.guid())
        .field("part_number", item.part_number())
        .field("type", item.type())
        .field("classification", item.classification())
        .field("description", item.description())
        .field("label_description", item.label_description())
        .field("unit_price", item.unit_price())
        .field("gross_weight", item.gross_weight())
        .field("net_explosive_weight", item.net_explosive_weight())
        .field("projectile_mass", item.projectile_mass())
        .field("projectile_diameter", item.projectile_diameter())
        .field("burst_diameter", item.burst_diameter())
        .field("calibre", item.calibre())
        .field("shots", item.shots())
        .field("lift_time", item.lift_time())
        .field("duration", item.duration())
        .field("muzzle_velocity", item.muzzle_velocity())
        .field("safety_group_assignments", item.safety_group_assignments())
        .field("manuf", item.manuf())
        .field("manuf_part_number", item.manuf_part_number())
        .field("supplier", item.supplier())
        .field("supplier_part_number", item.supplier_part_number())
        .field("mortar_count", item.mortar_count())
        .field("predominant_colours", item.predominant_colours())
        .field("stock_link", item.stock_link())
        .field("stock_link_id", item.stock_link_id())
        .field("stock_level", item.stock_level())
        .field("stock_link_last_updated", item.stock_link_last_updated())
        .field("stock_location", item.stock_location())
        .field("is_switch", item.is_switch());
}

void read_material_item_json(json_reader& in, material_item& item)
{
    in.property<std::vector<std::string>>("media", [&](std::vector<std::string> media) {
        item.media().clear();
        for (auto& path : media) {
            item.media().add(std::move(path));
        }
    });
    read_text(in, "guid", [&](nullable_text v) { item.set_guid(std::move(v)); });
    read_text(in, "part_number", [&](nullable_text v) { item.set_part_number(std::move(v)); });
    read_text(in, "type", [&](nullable_text v) { item.set_type(std::move(v)); });
    read_text(in, "classification", [&](nullable_text v) { item.set_classification(std::move(v)); });
    read_text(in, "description", [&](nullable_text v) { item.set_description(std::move(v)); });
    read_text(in, "label_description", [&](nullable_text v) { item.set_label_description(std::move(v)); });
    in.property<double>("unit_price", [&](double v) { item.set_unit_price(v); })
        .property<double>("gross_weight", [&](double v) { item.set_gross_weight(v); })
        .property<double>("net_explosive_weight", [&](double v) { item.set_net_explosive_weight(v); })
        .property<double>("projectile_mass", [&](double v) { item.set_projectile_mass(v); })
        .property<double>("projectile_diameter", [&](double v) { item.set_projectile_diameter(v); })
        .property<double>("burst_diameter", [&](double v) { item.set_burst_diameter(v); })
        .property<double>("calibre", [&](double v) { item.set_calibre(v); })
        .property<double>("shots", [&](double v) { item.set_shots(v); })
        .property<double>("lift_time", [&](double v) { item.set_lift_time(v); })
        .property<double>("duration", [&](double v) { item.set_duration(v); })
        .property<double>("muzzle_velocity", [&](double v) { item.set_muzzle_velocity(v); })
        .property<std::uint32_t>("safety_group_assignments", [&](std::uint32_t v) { item.set_safety_group_assignments(v); });
    read_text(in, "manuf", [&](nullable_text v) { item.set_manuf(std::move(v)); });
    read_text(in, "manuf_part_number", [&](nullable_text v) { item.set_manuf_part_number(std::move(v)); });
    read_text(in, "supplier", [&](nullable_text v) { item.set_supplier(std::move(v)); });
    read_text(in, "supplier_part_number", [&](nullable_text v) { item.set_supplier_part_number(std::move(v)); });
    in.property<std::int32_t>("mortar_count", [&](std::int32_t v) { item.set_mortar_count(v); })
        .property<std::vector<std::uint32_t>>("predominant_colours",
                                              [&](const std::vector<std::uint32_t>& v) { item.set_predominant_colours(v); });
    read_text(in, "stock_link", [&](nullable_text v) { item.set_stock_link(std::move(v)); });
    read_text(in, "stock_link_id", [&](nullable_text v) { item.set_stock_link_id(std::move(v)); });
    in.property<double>("stock_level", [&](double v) { item.set_stock_level(v); });
    read_text(in, "stock_link_last_updated", [&](nullable_text v) { item.set_stock_link_last_updated(std::move(v)); });
    read_text(in, "stock_location", [&](nullable_text v) { item.set_stock_location(std::move(v)); });
    in.property<bool>("is_switch", [&](bool v) { item.set_is_switch(v); });
}

void material_file::write_json(json_writer& out) const
{
    out.field("file_version", file_version).field("material_items", material_items ? materials_to_json(*material_items) : json());
}

void material_file::read_json(json_reader& in)
{
    in.field("file_version", file_version);
    if (const json* stored = in.find("material_items")) {
        if (stored->is_null()) {
            material_items.reset();
        } else {
            material_items = materials_from_json(*stored);
        }
    }
}

}  // namespace Skorvan::DataModels
