/*
 * Builds the suggestion lists offered while a user types and finds materials by part number or
 * guid. The suggestion methods pass a field getter to shared helpers, which walk the materials,
 * filter by the typed text and collect distinct values; type and classification then add their
 * built-in lists. Nothing is cached, so each call scans the collection again and reflects its
 * present contents.
 */
#include "model/material_utils.h"

#include "model/text_compare.h"

#include <algorithm>
#include <functional>

namespace Skorvan::DataModels {

// The array size is part of the type: when adding an entry, raise it here and in the header.
// Removing one without lowering it leaves an empty text at the end.
const std::array<std::string_view, 51> material_utils::material_types_builtin = {
    "Rocket", "Rocket Battery", "Line Rocket", "Pidgeon", "Shell", "Shell 50mm/2in", "Shell 75mm/3in",
    "Shell 100mm/4in", "Shell 125mm/5in", "Shell 150mm/6in", "Shell 200mm/8in", "Shell 250mm/10in",
    "Shell 300mm/12in", "Shell 400mm/16in", "Shell 600mm/24in", "Cake", "Single ignition cake", "Cake 8 shot",
    "Cake 16 shot", "Cake 25 shot", "Cake 50 shot", "Cake 80 shot", "Cake 100 shot", "Cake 300 shot",
    "Roman candle", "Mine", "Mine 30mm", "Mine 40mm", "Mine 50mm", "Mine 65mm", "Mine 75mm", "Mine 100mm",
    "Mine 125mm", "Mine 150mm", "Single shot", "Comet", "Salute", "Fan slice", "Strobe", "Flare", "Gerb",
    "Fountain", "Conical Fountain", "Catherine wheel", "Pin wheel", "Wheel", "Setpiece", "Lance", "Lancework",
    "Machine", "Whistle"};

const std::array<std::string_view, 28> material_utils::classification_types_builtin = {
    "Category 1", "Category 2", "Category 3", "Category 4", "1.1B", "1.1C", "1.1D", "1.1E", "1.1F", "1.1G",
    "1.1J", "1.1L", "1.2C", "1.2E", "1.2F", "1.2G", "1.2J", "1.2L", "1.3C", "1.3G", "1.3J", "1.3L",
    "1.4B", "1.4C", "1.4F", "1.4G", "1.4S", "1.5D"};

namespace {

using text_of = std::function<const nullable_text&(const material_item&)>;

// The filter ignores case but the duplicate check does not: with "cake" stored in a material and
// "Cake" built in, typing "CAK" yields both, while a second "Cake" is dropped.
void add_if_matching(std::vector<std::string>& found, std::string_view candidate, std::string_view typed)
{
    if (!text_compare::contains_ignore_case(candidate, typed)) {
        return;
    }
    if (std::find(found.begin(), found.end(), candidate) == found.end()) {
        found.emplace_back(candidate);
    }
}

void add_matching_values(std::vector<std::string>& found, material_utils::materials_view materials, std::string_view typed,
                         const text_of& field)
{
    for (const auto& material : materials) {
        // Skips empty pointers and absent texts; the second test must come before the dereference
        // below. A text that is present but empty passes on to the filter.
        if (material && field(*material)) {
            add_if_matching(found, *field(*material), typed);
        }
    }
}

// Database values are added before the built-in ones, so a text found in both keeps its earlier
// place. A null builtin means the field has no such list.
template <std::size_t n>
std::vector<std::string> suggestions(material_utils::materials_view materials, std::string_view typed,
                                     const text_of& field, const std::array<std::string_view, n>* builtin)
{
    std::vector<std::string> found;
    add_matching_values(found, materials, typed, field);
    if (builtin != nullptr) {
        for (const std::string_view text : *builtin) {
            add_if_matching(found, text, typed);
        }
    }
    return found;
}

}  // namespace

std::vector<std::string> material_utils::part_number_suggestions_get(materials_view materials, std::string_view typed)
{
    // The size cannot be deduced from nullptr, so it is given explicitly; the 1 has no other
    // effect.
    return suggestions<1>(materials, typed, &material_item::part_number, nullptr);
}

std::vector<std::string> material_utils::type_suggestions_get(materials_view materials, std::string_view typed)
{
    return suggestions(materials, typed, &material_item::type, &material_types_builtin);
}

std::vector<std::string> material_utils::classification_suggestions_get(materials_view materials,
                                                                        std::string_view typed)
{
    return suggestions(materials, typed, &material_item::classification, &classification_types_builtin);
}

std::vector<std::string> material_utils::manuf_suggestions_get(materials_view materials, std::string_view typed)
{
    // Two full passes rather than one pass reading both fields, so the manufacturers of all
    // materials precede any supplier. A name found in both roles stays at its manufacturer
    // position.
    std::vector<std::string> found;
    add_matching_values(found, materials, typed, &material_item::manuf);
    add_matching_values(found, materials, typed, &material_item::supplier);
    return found;
}

std::vector<std::string> material_utils::supplier_suggestions_get(materials_view materials, std::string_view typed)
{
    std::vector<std::string> found;
    add_matching_values(found, materials, typed, &material_item::supplier);
    add_matching_values(found, materials, typed, &material_item::manuf);
    return found;
}

std::vector<std::string> material_utils::stock_location_suggestions_get(materials_view materials, std::string_view typed)
{
    return suggestions<1>(materials, typed, &material_item::stock_location, nullptr);
}

std::vector<std::shared_ptr<material_item>> material_utils::material_item_find_by_part_number(
    materials_view materials, std::string_view part_number)
{
    std::vector<std::shared_ptr<material_item>> found;
    for (const auto& material : materials) {
        // An absent part number matches nothing, not even an empty search text, whereas a present
        // empty one does match it. The result shares ownership of the materials, so editing one
        // edits the collection's own object.
        if (material && material->part_number() == part_number) {
            found.push_back(material);
        }
    }
    return found;
}

std::shared_ptr<material_item> material_utils::material_item_find_by_guid(materials_view materials,
                                                                          std::string_view guid)
{
    for (const auto& material : materials) {
        // New materials start with an empty guid, so searching for an empty text returns the first
        // material still in that state.
        if (material && material->guid() == guid) {
            return material;
        }
    }
    return nullptr;
}

}  // namespace Skorvan::DataModels
