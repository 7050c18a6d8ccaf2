/*
 * Assigns cues to terminals of firing units and replaces the plan's three lists with the result. A
 * wire-up indexes the current connections by the fields they share with a cue, lets cues claim
 * them by lookup, and marks the claimed terminals in a fresh table of units. Only then do the
 * leftover cues draw terminals from that table. A restore skips the matching and places saved
 * records one by one, setting aside those that clash. Both work on local vectors and reach the
 * member lists through the same replacing helper as their last step.
 */
#include "design/cue_wirer.h"

#include "model/wiring_firing_unit_quellix.h"

#include <bit>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Skorvan {

using DataModels::cue;
using DataModels::nullable_text;
using DataModels::wiring_connection;
using DataModels::wiring_firing_unit;
using DataModels::wiring_firing_unit_quellix;

namespace {

using unit_ptr = std::shared_ptr<wiring_firing_unit>;
using connection_ptr = std::shared_ptr<wiring_connection>;

// What a connection and its cue must share, compared as wiring_connection::matches compares them
// (texts exactly, numbers with ==), so that a plan's connections are found by lookup rather than
// by a scan per cue. It points into the connection or the cue and its position and material,
// which outlive one wire-up.
struct match_key {
    const std::string* wiring_group;
    const std::string* position_name;
    double angle;
    const nullable_text* guid;
    double calibre;
    double shots;
    const nullable_text* type;
    const nullable_text* description;
    const nullable_text* label_description;
    const nullable_text* part_number;

    // Compares the texts behind the pointers, not the pointers, since a cue and its connection
    // hold separate strings. A NaN number equals nothing, so a key containing one is never found.
    bool operator==(const match_key& o) const
    {
        return *wiring_group == *o.wiring_group && angle == o.angle && *position_name == *o.position_name &&
               *guid == *o.guid && calibre == o.calibre && shots == o.shots && *type == *o.type &&
               *description == *o.description && *label_description == *o.label_description &&
               *part_number == *o.part_number;
    }
};

std::size_t hash_number(double value)
{
    // -0.0 == 0.0, so both hash alike.
    return std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value));
}

// A null text gets a fixed hash so that two null texts agree. A real text that happens to share it
// costs only an extra comparison, because operator== decides the match.
std::size_t hash_text(const nullable_text& text)
{
    return text ? std::hash<std::string>{}(*text) : 0x9E3779B9U;
}

// Covers seven of the ten fields. Type, description and label description are left to operator==,
// which is allowed: equal keys still hash alike, and keys differing only there share a bucket.
// Hashing a field that operator== ignores would break the lookup.
struct match_key_hash {
    std::size_t operator()(const match_key& key) const
    {
        std::size_t seed = std::hash<std::string>{}(*key.wiring_group);
        // Folding in the shifted seed makes the order of fields count, so calibre 3 with shots 4
        // generally hashes differently from calibre 4 with shots 3.
        const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9E3779B97F4A7C15ULL + (seed << 6U) + (seed >> 2U); };
        mix(std::hash<std::string>{}(*key.position_name));
        mix(hash_number(key.angle));
        mix(hash_text(*key.guid));
        mix(hash_number(key.calibre));
        mix(hash_number(key.shots));
        mix(hash_text(*key.part_number));
        return seed;
    }
};

// The values are positional and must follow the field order of match_key. Type, description, label
// description and part number are all pointers to the same type, so swapping two of them would
// compile and quietly stop matches.
match_key key_of(const wiring_connection& c)
{
    return {&c.wiring_group(),          &c.position_name(),     c.angle(),
            &c.material_guid(),         c.material_calibre(),   c.material_shots(),
            &c.material_type(),         &c.material_description(), &c.material_label_description(),
            &c.material_part_number()};
}

// None for a cue without a position or a material: such a cue matches no connection.
std::optional<match_key> key_of(const cue& c)
{
    const auto& where = c.position();
    const auto& material = c.material();
    if (!where || !material) {
        return std::nullopt;
    }
    return match_key{&where->wiring_group(), &where->position_name(), c.angle(),
                     &material->guid(),      material->calibre(),     material->shots(),
                     &material->type(),      &material->description(), &material->label_description(),
                     &material->part_number()};
}

// Copies every field that match_key compares, so the next wire-up finds this connection again for
// an unchanged cue. A cue lacking a position or material yields no key and is therefore wired anew
// each time.
connection_ptr new_connection(const cue& c, bool using_descriptive_angles, const wiring_firing_unit& unit,
                              std::int32_t terminal)
{
    auto made = std::make_shared<wiring_connection>();
    made->set_using_descriptive_angles(using_descriptive_angles);
    if (const auto& where = c.position()) {
        made->set_wiring_group(where->wiring_group());
        made->set_position_name(where->position_name());
    }
    made->set_angle(c.angle());
    if (const auto& material = c.material()) {
        made->set_material_part_number(material->part_number());
        made->set_material_guid(material->guid());
        made->set_material_calibre(material->calibre());
        made->set_material_shots(material->shots());
        made->set_material_type(material->type());
        made->set_material_description(material->description());
        made->set_material_label_description(material->label_description());
    }
    made->set_firing_address(unit.firing_address);
    made->set_cue_terminal(terminal);
    // A kept connection stays the same object with its printed flag; only one made here starts as
    // unprinted.
    made->set_printed(false);
    return made;
}

unit_ptr new_unit(std::uint16_t address, const std::string& wiring_group)
{
    auto made = std::make_shared<wiring_firing_unit_quellix>();
    made->firing_address = address;
    made->set_wiring_group(wiring_group);
    return made;
}

// The units of one wire-up: by wiring group and address, the ones with room by address, and the
// addresses still free.
class unit_table {
public:
    unit_table() : address_used_(static_cast<std::size_t>(cue_wirer::firing_addresses), false) {}

    // The first kept connection of a group and address creates the unit, and later ones share it.
    // The unit is listed as having room without a check, because unit_with_room drops full units
    // when it meets them.
    wiring_firing_unit& unit_for_kept(const wiring_connection& kept)
    {
        auto& group = groups_[kept.wiring_group()];
        auto found = group.units.find(kept.firing_address());
        if (found == group.units.end()) {
            found = group.units.emplace(kept.firing_address(), new_unit(kept.firing_address(), kept.wiring_group())).first;
            group.with_room.emplace(kept.firing_address(), found->second.get());
            // Without this, a new unit could later be given an address that a kept connection
            // already uses.
            take_address(kept.firing_address());
        }
        return *found->second;
    }

    // The lowest-addressed unit of the group with a free terminal, or a new unit at the lowest
    // free address; none when no address is free.
    wiring_firing_unit* unit_with_room(const std::string& wiring_group)
    {
        auto& group = groups_[wiring_group];
        // The map is ordered, so its first entry is the lowest address. A full unit can be dropped
        // for good, since terminals are only taken during a wire-up, and each unit is thus
        // discarded at most once.
        while (!group.with_room.empty()) {
            wiring_firing_unit* unit = group.with_room.begin()->second;
            if (unit->get_unused_cue() != -1) {
                return unit;
            }
            group.with_room.erase(group.with_room.begin());
        }
        const auto address = lowest_free_address();
        if (!address) {
            return nullptr;
        }
        take_address(*address);
        auto& unit = group.units[*address] = new_unit(*address, wiring_group);
        group.with_room.emplace(*address, unit.get());
        return unit.get();
    }

    // Groups sit in an unordered map, so the units are sorted here. A multimap is needed because
    // units are kept per group, and two groups may each have one at the same address; a plain map
    // would lose the second.
    std::vector<unit_ptr> by_address() const
    {
        std::multimap<std::uint16_t, unit_ptr> ordered;
        for (const auto& [name, group] : groups_) {
            for (const auto& [address, unit] : group.units) {
                ordered.emplace(address, unit);
            }
        }
        std::vector<unit_ptr> units;
        units.reserve(ordered.size());
        for (auto& [address, unit] : ordered) {
            units.push_back(std::move(unit));
        }
        return units;
    }

private:
    // The first map owns the units; the second points into it and holds just those not yet found
    // full.
    struct group_units {
        std::map<std::uint16_t, unit_ptr> units;
        std::map<std::uint16_t, wiring_firing_unit*> with_room;
    };

    void take_address(std::uint16_t address)
    {
        // A kept connection may carry an address beyond the table. It needs no mark, as new units
        // are never given one from there.
        if (address < address_used_.size()) {
            address_used_[address] = true;
        }
    }

    // Does not reserve the address: the caller must pass it to take_address, or the next call
    // returns it again. With 0, 1 and 3 taken it returns 2, and once 2 is taken, 4.
    std::optional<std::uint16_t> lowest_free_address()
    {
        while (lowest_free_ < address_used_.size() && address_used_[lowest_free_]) {
            ++lowest_free_;
        }
        if (lowest_free_ == address_used_.size()) {
            return std::nullopt;
        }
        return static_cast<std::uint16_t>(lowest_free_);
    }

    std::unordered_map<std::string, group_units> groups_;
    std::vector<bool> address_used_;
    // Addresses are only ever taken during one wire-up, so the lowest free one only moves up.
    std::size_t lowest_free_ = 0;
};

// One reset for the whole list rather than one change per item.
template <class T>
void replace_items(observable_collection<T>& list, const std::vector<std::shared_ptr<T>>& items)
{
    list = observable_collection<T>(items);
}

}  // namespace

bool cue_wirer::rewire(const observable_collection<cue>& cues, bool using_descriptive_angles)
{
    // Each key's connections in plan order; a cue takes the first and the next identical cue the
    // one after it.
    std::unordered_map<match_key, std::deque<std::size_t>, match_key_hash> by_key;
    // The keys point into the connections, so current_connections must stay untouched until the
    // last lookup below.
    by_key.reserve(current_connections.size());
    for (std::size_t i = 0; i < current_connections.size(); ++i) {
        by_key[key_of(*current_connections[i])].push_back(i);
    }

    std::vector<bool> kept_flags(current_connections.size(), false);
    std::vector<connection_ptr> kept;
    std::vector<const cue*> unwired;
    for (const auto& c : cues) {
        const auto key = key_of(*c);
        auto found = key ? by_key.find(*key) : by_key.end();
        // An empty queue means identical cues outnumber their connections. With matches at indices
        // 2 and 5 and three such cues, the first takes 2, the second 5, and the third is left
        // unwired.
        if (found == by_key.end() || found->second.empty()) {
            unwired.push_back(c.get());
            continue;
        }
        const std::size_t index = found->second.front();
        found->second.pop_front();
        kept_flags[index] = true;
        // Kept connections are collected in cue order, which becomes the plan order the next
        // wire-up matches in.
        kept.push_back(current_connections[index]);
    }
    std::vector<connection_ptr> obsolete;
    for (std::size_t i = 0; i < current_connections.size(); ++i) {
        if (!kept_flags[i]) {
            obsolete.push_back(current_connections[i]);
        }
    }

    // The table starts empty instead of reusing all_firing_units, so terminals of obsolete
    // connections become free again and a failed wire-up has altered no listed unit.
    unit_table units;
    // Every kept terminal must be marked before the first new one is handed out; otherwise a new
    // cue could be given a terminal that a kept connection holds.
    for (const auto& connection : kept) {
        units.unit_for_kept(*connection).use_cue(connection->cue_terminal());
    }
    std::vector<connection_ptr> wired = kept;
    wired.reserve(kept.size() + unwired.size());
    for (const cue* c : unwired) {
        const std::string wiring_group = c->position() ? c->position()->wiring_group() : std::string();
        wiring_firing_unit* unit = units.unit_with_room(wiring_group);
        if (unit == nullptr) {
            return false;
        }
        const std::int32_t terminal = unit->get_unused_cue();
        // Marked at once, so that the next cue on this unit is offered a different terminal.
        unit->use_cue(terminal);
        wired.push_back(new_connection(*c, using_descriptive_angles, *unit, terminal));
    }

    replace_items(current_connections, wired);
    replace_items(obsolete_connections, obsolete);
    replace_items(all_firing_units, units.by_address());
    return true;
}

cue_wirer::restore_result cue_wirer::restore(std::span<const DataModels::script_wiring_connection> saved,
                                             bool using_descriptive_angles)
{
    // Keyed by address, so there is one unit per address here, and walking the map at the end
    // gives ascending order.
    std::map<std::int32_t, unit_ptr> units;
    std::vector<connection_ptr> current;
    std::vector<connection_ptr> obsolete;
    for (const auto& record : saved) {
        auto connection = std::make_shared<wiring_connection>(record, using_descriptive_angles);
        // Must come before the cast to 16 bits and the indexing of cue_states below, both of which
        // rely on these ranges.
        const bool placeable = record.firing_address >= 0 && record.firing_address < firing_addresses &&
                               record.cue_terminal >= 0 && record.cue_terminal < cue_terminals;
        if (!placeable) {
            obsolete.push_back(std::move(connection));
            continue;
        }
        auto& unit = units[record.firing_address];
        if (!unit) {
            unit = new_unit(static_cast<std::uint16_t>(record.firing_address), connection->wiring_group());
        }
        const bool terminal_free = !unit->cue_states[static_cast<std::size_t>(record.cue_terminal)];
        // The first record on an address sets the unit's group. After address 3, terminal 0, group
        // A, a second record for terminal 0 is set aside, and so is one for terminal 1 in group B.
        if (!terminal_free || unit->wiring_group != connection->wiring_group()) {
            obsolete.push_back(std::move(connection));
            continue;
        }
        unit->use_cue(record.cue_terminal);
        current.push_back(std::move(connection));
    }
    std::vector<unit_ptr> ordered;
    ordered.reserve(units.size());
    for (auto& [address, unit] : units) {
        ordered.push_back(std::move(unit));
    }
    replace_items(current_connections, current);
    replace_items(obsolete_connections, obsolete);
    replace_items(all_firing_units, ordered);
    return {obsolete.size()};
}

void cue_wirer::reset_wiring()
{
    // Matching in a wire-up reads only this list; the other two are emptied so that they do not
    // show remains of the old plan.
    current_connections.clear();
    obsolete_connections.clear();
    all_firing_units.clear();
}

}  // namespace Skorvan
