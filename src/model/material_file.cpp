/*
 * Converts materials and their file wrapper to and from JSON. One property list drives both
 * directions for a single material; the list functions call it for each record, and the wrapper
 * adds the version number around them. A list that cannot be read is reported by throwing, so
 * callers have to be ready for json_read_error.
 */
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
            // An empty slot is stored as null and keeps its place, so the records after it do not
            // shift when the list is read back.
            array.push_back(nullptr);
            continue;
        }
        json_writer out;
        write_material_item_json(out, *item);
        array.push_back(out.take());
    }
    return array;
}

// Accepts what materials_to_json produces: a list whose elements are records or null. Anything
// else throws, and the materials built so far are dropped with the local vector.
observable_collection<material_item> materials_from_json(const json& array)
{
    if (!array.is_array()) {
        throw json_read_error("material_items: expected a list");
    }
    // Gathered in a plain vector first, so the collection is constructed once, from the complete
    // list.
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

// Together with set_media this gives the property list a getter and setter pair over plain
// strings, because the material exposes its media as a collection to be edited and not as a value
// to be assigned.
const std::vector<std::string>& media_of(const material_item& item)
{
    return item.media().items();
}

void set_media(material_item& item, std::vector<std::string> media)
{
    // The material's own list is emptied and refilled through its own calls. Without the clear,
    // reading into a material that already has media would append to it.
    item.media().clear();
    for (auto& path : media) {
        item.media().add(std::move(path));
    }
}

// Reading goes through the setters, so the material announces what it reads.
template <class Self, class Visitor>
void material_members(Self& item, Visitor& v)
{
    using m = material_item;
    // These names are the keys in stored files. Changing one here changes reading and writing
    // together, so files written earlier would no longer match it.
    v.property("media", item, &media_of, &set_media)
        .property("guid", item, &m::guid, &m::set_guid)
        .property("part_number", item, &m::part_number, &m::set_part_number)
        .property("type", item, &m::type, &m::set_type)
        .property("classification", item, &m::classification, &m::set_classification)
        .property("description", item, &m::description, &m::set_description)
        .property("label_description", item, &m::label_description, &m::set_label_description)
        .property("unit_price", item, &m::unit_price, &m::set_unit_price)
        .property("gross_weight", item, &m::gross_weight, &m::set_gross_weight)
        .property("net_explosive_weight", item, &m::net_explosive_weight, &m::set_net_explosive_weight)
        .property("projectile_mass", item, &m::projectile_mass, &m::set_projectile_mass)
        .property("projectile_diameter", item, &m::projectile_diameter, &m::set_projectile_diameter)
        .property("burst_diameter", item, &m::burst_diameter, &m::set_burst_diameter)
        .property("calibre", item, &m::calibre, &m::set_calibre)
        .property("shots", item, &m::shots, &m::set_shots)
        .property("lift_time", item, &m::lift_time, &m::set_lift_time)
        .property("duration", item, &m::duration, &m::set_duration)
        .property("muzzle_velocity", item, &m::muzzle_velocity, &m::set_muzzle_velocity)
        .property("safety_group_assignments", item, &m::safety_group_assignments, &m::set_safety_group_assignments)
        .property("manuf", item, &m::manuf, &m::set_manuf)
        .property("manuf_part_number", item, &m::manuf_part_number, &m::set_manuf_part_number)
        .property("supplier", item, &m::supplier, &m::set_supplier)
        .property("supplier_part_number", item, &m::supplier_part_number, &m::set_supplier_part_number)
        .property("mortar_count", item, &m::mortar_count, &m::set_mortar_count)
        .property("predominant_colours", item, &m::predominant_colours, &m::set_predominant_colours)
        .property("stock_link", item, &m::stock_link, &m::set_stock_link)
        .property("stock_link_id", item, &m::stock_link_id, &m::set_stock_link_id)
        .property("stock_level", item, &m::stock_level, &m::set_stock_level)
        .property("stock_link_last_updated", item, &m::stock_link_last_updated, &m::set_stock_link_last_updated)
        .property("stock_location", item, &m::stock_location, &m::set_stock_location)
        .property("is_switch", item, &m::is_switch, &m::set_is_switch);
}

}  // namespace

void write_material_item_json(json_writer& out, const material_item& item)
{
    material_members(item, out);
}

void read_material_item_json(json_reader& in, material_item& item)
{
    material_members(item, in);
}

void material_file::write_json(json_writer& out) const
{
    // A missing list is written as null and an empty one as an empty array, so the two stay
    // distinct after reading.
    out.field("file_version", file_version).field("material_items", material_items ? materials_to_json(*material_items) : json());
}

void material_file::read_json(json_reader& in)
{
    in.field("file_version", file_version);
    // A key that is absent leaves the current list as it was; only an explicit null clears it.
    if (const json* stored = in.find("material_items")) {
        if (stored->is_null()) {
            material_items.reset();
        } else {
            // The assignment happens after the whole list has been converted, so a throw leaves
            // the previous list in place.
            material_items = materials_from_json(*stored);
        }
    }
}

}  // namespace Skorvan::DataModels
