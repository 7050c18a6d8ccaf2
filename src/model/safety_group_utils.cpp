/*
 * Reads and writes lists of safety groups for two kinds, material and position. One class template
 * does the work for both: writing wraps the caller's list with a version number as JSON text, and
 * reading takes the list back out of a stored record. The per-kind classes at the end supply a key
 * and, for the local file, a name, so a change in the template reaches both kinds. Loading falls
 * back to a built-in list, whereas importing returns none and leaves the choice to the caller.
 */
#include "model/safety_group_utils.h"

#include "build_settings.h"
#include "model/data_file.h"
#include "model/data_file_helpers.h"

namespace Skorvan::DataModels {

namespace {

// The wrapper written: the caller's list as stored, without copying it into a record first.
template <class group_item>
json wrapper_json(const observable_collection<group_item>& groups)
{
    // The text has to stay readable as a safety_group_file, because load and import_file read it
    // back as that record.
    json_writer out;
    out.field("file_version", std::int32_t{1}).field("safety_groups", safety_group_file<group_item>::list_to_json(groups));
    return out.take();
}

template <class group_item>
std::optional<observable_collection<group_item>> groups_of(std::optional<safety_group_file<group_item>> file)
{
    // An unreadable file and a record without a list give the same none. The test is for presence,
    // not size, so an empty list passes.
    if (!file || !file->safety_groups) {
        return std::nullopt;
    }
    // The parameter was taken by value, so its list can be moved out without touching anything the
    // caller keeps.
    return std::move(file->safety_groups);
}

}  // namespace

template <class group_item>
typename safety_group_file_utils<group_item>::list safety_group_file_utils<group_item>::load(std::string_view local_file_name,
                                                                                            std::string_view key)
{
    // Has to run before the read below, which expects the local file to be there.
    create_local_file_if_missing(local_file_name);
    auto groups = groups_of(data_file::load_local_record<safety_group_file<group_item>>(local_file_name, key));
    return groups ? std::move(*groups) : safety_group_file<group_item>::default_list();
}

template <class group_item>
std::int32_t safety_group_file_utils<group_item>::save(std::string_view local_file_name, std::string_view key,
                                                       const list& groups)
{
    // Building the JSON text can throw as well as writing it, so both happen inside the try and
    // either failure comes out as -1.
    try {
        return write_local_record_file(local_file_name, key, wrapper_json(groups));
    } catch (...) {
        return -1;
    }
}

template <class group_item>
std::int32_t safety_group_file_utils<group_item>::export_file(std::string_view key, const list& groups,
                                                              const std::filesystem::path& file)
{
    try {
        return write_record_file(file, key, wrapper_json(groups));
    } catch (...) {
        return -1;
    }
}

template <class group_item>
std::optional<typename safety_group_file_utils<group_item>::list> safety_group_file_utils<group_item>::import_file(
    std::string_view key, const std::filesystem::path& file)
{
    // No default list stands in for an unreadable file, so the caller can tell a failed import
    // from a file that holds the defaults.
    return groups_of(data_file::import_record<safety_group_file<group_item>>(file, key));
}

// The template bodies are in a source file, so both kinds have to be instantiated here; without
// these lines, other code using the template would not link.
template class safety_group_file_utils<material_safety_group_item>;
template class safety_group_file_utils<position_safety_group_item>;

using material_files = safety_group_file_utils<material_safety_group_item>;
using position_files = safety_group_file_utils<position_safety_group_item>;

material_safety_group_utils::list material_safety_group_utils::load_safety_group_defaults()
{
    // A kind's load, save, export and import have to name the same key, or it could not read back
    // its own files.
    return material_files::load(local_file_name, build_settings::material_safety_groups_key);
}

std::int32_t material_safety_group_utils::save_material_safety_groups(const list& groups)
{
    return material_files::save(local_file_name, build_settings::material_safety_groups_key, groups);
}

std::int32_t material_safety_group_utils::export_safety_group_file(const list& groups, const std::filesystem::path& file)
{
    return material_files::export_file(build_settings::material_safety_groups_key, groups, file);
}

std::optional<material_safety_group_utils::list> material_safety_group_utils::import_safety_group_file(
    const std::filesystem::path& file)
{
    return material_files::import_file(build_settings::material_safety_groups_key, file);
}

position_safety_group_utils::list position_safety_group_utils::load_safety_group_defaults()
{
    return position_files::load(local_file_name, build_settings::position_safety_groups_key);
}

std::int32_t position_safety_group_utils::save_position_safety_groups(const list& groups)
{
    return position_files::save(local_file_name, build_settings::position_safety_groups_key, groups);
}

std::int32_t position_safety_group_utils::export_safety_group_file(const list& groups, const std::filesystem::path& file)
{
    return position_files::export_file(build_settings::position_safety_groups_key, groups, file);
}

std::optional<position_safety_group_utils::list> position_safety_group_utils::import_safety_group_file(
    const std::filesystem::path& file)
{
    return position_files::import_file(build_settings::position_safety_groups_key, file);
}

}  // namespace Skorvan::DataModels
