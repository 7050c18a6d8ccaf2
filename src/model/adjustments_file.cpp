/*
 * Saves and loads the adjustments record under one file key. A single list of field names serves
 * both the writer and the reader, so a name changed there changes both directions while files
 * saved earlier still carry the old one.
 */
#include "model/adjustments_file.h"

#include "build_settings.h"
#include "model/data_file.h"
#include "model/data_file_helpers.h"
#include "model/json_record.h"

#include <vector>

namespace Skorvan::DataModels {

namespace {

constexpr std::int32_t written_version = 1;

// The record's members, shared by the record and by saving straight from a caller's lists.
template <class Visitor, class Version, class Remaps, class Ignores, class Board>
void record_members(Visitor& v, Version& file_version, Remaps& cue_remap_list, Ignores& cue_ignore_list, Board& board)
{
    // The template parameters let these calls take either the record's own members, which may be
    // none, or a caller's plain lists. Writing passes const arguments, reading mutable ones.
    v.field("file_version", file_version)
        .field("cue_remap_list", cue_remap_list)
        .field("cue_ignore_list", cue_ignore_list)
        .field("pin_board_firing_address_positions_list", board);
}

}  // namespace

void adjustments_file_format::write_json(json_writer& out) const
{
    record_members(out, file_version, cue_remap_list, cue_ignore_list, pin_board_firing_address_positions_list);
}

void adjustments_file_format::read_json(json_reader& in)
{
    record_members(in, file_version, cue_remap_list, cue_ignore_list, pin_board_firing_address_positions_list);
}

std::int32_t adjustments_file::save_adjustments_file(const observable_collection<cue_remap_entry>& cue_remap_list,
                                                     const observable_collection<cue_ignore_entry>& cue_ignore_list,
                                                     std::span<const std::uint16_t> pin_board_firing_address_positions_list,
                                                     const std::filesystem::path& file)
{
    // Skipping adjustments_file_format means the caller's collections need not be copied into the
    // shared pointers it holds. An empty board is passed on as an empty list, not as none.
    try {
        // Written from the caller's lists directly.
        const std::vector<std::uint16_t> board(pin_board_firing_address_positions_list.begin(),
                                               pin_board_firing_address_positions_list.end());
        json_writer out;
        record_members(out, written_version, cue_remap_list, cue_ignore_list, board);
        // The JSON is complete before the file helper is called, so an exception while building it
        // leaves the file untouched.
        return write_record_file(file, build_settings::adjustments_file_key, out.take());
    } catch (...) {
        return -1;
    }
}

std::optional<adjustments_file_format> adjustments_file::load_adjustments_file(const std::filesystem::path& file)
{
    // The record's file_version is handed back as read, without a comparison against
    // written_version here.
    return data_file::import_record<adjustments_file_format>(file, build_settings::adjustments_file_key);
}

}  // namespace Skorvan::DataModels
