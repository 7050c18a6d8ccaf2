#pragma once

#include "model/json_record.h"
#include "model/material_safety_group_item.h"
#include "model/observable_collection.h"
#include "model/position_safety_group_item.h"
#include "model/safety_group_mask.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Skorvan::DataModels {

// The stored wrapper of a safety-group defaults file or export: the version, then the groups as
// `group_number`, `group_name` pairs, each name as the group shows it.
//
// A list reads normalised to one item per group number, group n at index n: the pages index the
// list by group number, so a short or shuffled list would send them out of range. Numbers missing
// from the file get the built-in item, numbers outside 0..31 are dropped, and of two items with
// one number the first wins. Read items hold the stored names as names of their own.
template <class group_item>
struct safety_group_file {
    using list = observable_collection<group_item>;

    std::int32_t file_version = 1;
    std::optional<list> safety_groups;

    // Group numbers 0..31 in order, without names of their own.
    static list default_list()
    {
        list groups;
        for (std::int32_t number = 0; number < safety_group_mask::group_count; ++number) {
            groups.add(std::make_shared<group_item>(number));
        }
        return groups;
    }

    // Each name is written as the group shows it and read as a name of the group's own.
    template <class Self, class Visitor>
    static void group_members(Self& group, Visitor& v)
    {
        v.property("group_number", group, &group_item::group_number, &group_item::set_group_number)
            .property("group_name", group, &group_item::get_group_name, &group_item::set_group_name);
    }

    static json list_to_json(const list& groups)
    {
        json array = json::array();
        for (const auto& group : groups) {
            if (!group) {
                array.push_back(nullptr);
                continue;
            }
            json_writer out;
            group_members(static_cast<const group_item&>(*group), out);
            array.push_back(out.take());
        }
        return array;
    }

    // Throws json_read_error for a member of the wrong kind.
    static list list_from_json(const json& array)
    {
        if (!array.is_array()) {
            throw json_read_error("safety_groups: expected a list");
        }
        std::vector<std::shared_ptr<group_item>> by_number(safety_group_mask::group_count);
        for (const auto& element : array) {
            if (element.is_null()) {
                continue;
            }
            if (!element.is_object()) {
                throw json_read_error("safety_groups: expected a record");
            }
            auto group = std::make_shared<group_item>();
            json_reader in(element);
            group_members(*group, in);
            const std::int32_t number = group->group_number();
            if (number >= 0 && number < safety_group_mask::group_count && !by_number[static_cast<std::size_t>(number)]) {
                by_number[static_cast<std::size_t>(number)] = std::move(group);
            }
        }
        list groups;
        for (std::int32_t number = 0; number < safety_group_mask::group_count; ++number) {
            auto& group = by_number[static_cast<std::size_t>(number)];
            groups.add(group ? std::move(group) : std::make_shared<group_item>(number));
        }
        return groups;
    }

    void write_json(json_writer& out) const
    {
        out.field("file_version", file_version).field("safety_groups", safety_groups ? list_to_json(*safety_groups) : json());
    }

    void read_json(json_reader& in)
    {
        in.field("file_version", file_version);
        const json* stored = in.find("safety_groups");
        if (stored && !stored->is_null()) {
            safety_groups = list_from_json(*stored);
        } else if (stored) {
            safety_groups.reset();
        }
    }
};

using material_safety_group_file = safety_group_file<material_safety_group_item>;
using position_safety_group_file = safety_group_file<position_safety_group_item>;

}  // namespace Skorvan::DataModels
