/*
 * Filters position texts for the suggestion boxes and totals what a list of cues consumes. Both
 * suggestion functions share one filter and differ only in the text they read from a position. The
 * pick lists are built in one pass over the cues: hash maps lead from a material or mortar key to
 * a row index, and running totals are kept beside the rows until the pass ends. Nothing is kept
 * between calls, and null entries are skipped.
 */
#include "design/script_picking_rules.h"

#include "model/text_compare.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace Skorvan {

using DataModels::cue;
using DataModels::material_item;
using DataModels::mortar_pick_list_item;
using DataModels::pick_list_item;
using DataModels::position;

namespace {

// The text of each position that contains `typed` ignoring case, once, in the order first met.
template <class Text_of>
std::vector<std::string> distinct_containing(std::span<const std::shared_ptr<position>> positions, std::string_view typed,
                                             Text_of text_of)
{
    std::vector<std::string> found;
    // Only answers whether a text was met before; the order comes from the vector, as a hash set
    // has none.
    std::unordered_set<std::string> seen;
    for (const auto& p : positions) {
        if (!p) {
            continue;
        }
        const std::string& text = text_of(*p);
        // The match ignores case but the set compares exactly. Typing "p1" over "P12", "Bay 3",
        // "P12", "p12" gives "P12", "p12". Testing the match first keeps texts that fail it out of
        // the set.
        if (DataModels::text_compare::contains_ignore_case(text, typed) && seen.insert(text).second) {
            found.push_back(text);
        }
    }
    return found;
}

// A mortar row's identity. Numbers compare as numbers: 0 and -0 are one row, and a NaN angle
// matches nothing, so every such cue gets a row of its own, as a search by equality gives.
struct mortar_key {
    std::string position_name;
    double calibre;
    double angle;

    bool operator==(const mortar_key& other) const
    {
        return position_name == other.position_name && calibre == other.calibre && angle == other.angle;
    }
};

struct mortar_key_hash {
    std::size_t operator()(const mortar_key& key) const
    {
        // Both zeros compare equal to 0.0 and are replaced by it, because keys that operator==
        // calls equal must hash alike or the map would miss the existing row.
        const auto number = [](double value) { return std::hash<double>{}(value == 0.0 ? 0.0 : value); };
        std::size_t seed = std::hash<std::string>{}(key.position_name);
        // Each number is mixed into the seed left by the one before, so calibre and angle are not
        // interchangeable in the hash.
        seed ^= number(key.calibre) + 0x9e3779b97f4a7c15ULL + (seed << 6U) + (seed >> 2U);
        seed ^= number(key.angle) + 0x9e3779b97f4a7c15ULL + (seed << 6U) + (seed >> 2U);
        return seed;
    }
};

}  // namespace

std::vector<std::string> position_suggestions_get(std::span<const std::shared_ptr<position>> positions,
                                                  std::string_view text)
{
    // The spelled-out return type makes the lambda pass on a reference; a plain lambda would copy
    // each name. It requires an accessor that returns a reference to a stored string.
    return distinct_containing(positions, text, [](const position& p) -> const std::string& { return p.position_name(); });
}

std::vector<std::string> wiring_group_suggestions_get(std::span<const std::shared_ptr<position>> positions,
                                                      std::string_view text)
{
    return distinct_containing(positions, text,
                               [](const position& p) -> const std::string& { return p.wiring_group_custom(); });
}

pick_lists pick_lists_build(std::span<const std::shared_ptr<cue>> cues, bool using_descriptive_angles)
{
    pick_lists built;
    // Rows are found by the material's guid; most cues share their material object, so the
    // object is looked up first.
    std::unordered_map<const material_item*, std::size_t> row_of_material;
    std::unordered_map<std::string, std::size_t> row_of_guid;
    // Runs parallel to built.picks: entry i is the quantity of row i, so a row and its zero must
    // be pushed together. The mortar quantities follow the same rule.
    std::vector<std::int32_t> quantities;
    std::unordered_map<mortar_key, std::size_t, mortar_key_hash> mortar_row_of;
    std::vector<std::int32_t> mortar_quantities;

    for (const auto& fired : cues) {
        if (!fired || !fired->material()) {
            continue;
        }
        const auto& material = fired->material();
        if (material->mortar_count() != 0) {
            mortar_key key{fired->position_name(), material->calibre(), fired->angle()};
            // The current size is the index the new row will get when pushed below. For a known
            // key try_emplace changes nothing and found leads to the existing row.
            auto [found, added] = mortar_row_of.try_emplace(std::move(key), built.mortars.size());
            if (added) {
                auto row = std::make_shared<mortar_pick_list_item>();
                // Taken from the map's copy, since the local key was moved from when the entry was
                // added.
                row->set_position_name(found->first.position_name);
                row->set_angle(fired->angle());
                row->set_calibre(material->calibre());
                row->set_using_descriptive_angles(using_descriptive_angles);
                built.mortars.push_back(std::move(row));
                mortar_quantities.push_back(0);
            }
            // Adds the mortars of one cue: three cues of a material with 2 mortars, at the same
            // position and angle, give a mortar quantity of 6 but a pick quantity of 3.
            mortar_quantities[found->second] += material->mortar_count();
        }

        auto known = row_of_material.find(material.get());
        if (known == row_of_material.end()) {
            auto [by_guid, added] = row_of_guid.try_emplace(material->guid().value_or(std::string()), built.picks.size());
            if (added) {
                auto row = std::make_shared<pick_list_item>();
                row->set_material(material);
                built.picks.push_back(std::move(row));
                quantities.push_back(0);
            }
            // Remembers this object even when another with the same guid made the row, so its next
            // cue skips the guid lookup. The row keeps the first object as its material.
            known = row_of_material.emplace(material.get(), by_guid->second).first;
        }
        ++quantities[known->second];
        built.total_price += material->unit_price();
    }

    // Quantities are final only now, so each row is set once rather than at every cue.
    for (std::size_t i = 0; i < built.picks.size(); ++i) {
        built.picks[i]->set_quantity(quantities[i]);
    }
    for (std::size_t i = 0; i < built.mortars.size(); ++i) {
        built.mortars[i]->set_quantity(mortar_quantities[i]);
    }
    return built;
}

}  // namespace Skorvan
