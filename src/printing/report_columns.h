#pragma once

// The columns of the seven report grids, left to right: each a header and how a row's property
// becomes the text of its cell. Strings show as they are (null as empty), integers as plain
// digits, doubles in the general number text of the user's culture; a cue or pick-list row that
// lacks the material, position or sequence a column reads shows an empty cell.

#include "model/classification_weight.h"
#include "model/cue.h"
#include "model/mortar_pick_list_item.h"
#include "model/pick_list_item.h"
#include "model/wiring_connection.h"
#include "model/wiring_firing_unit.h"
#include "printing/report_table.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

template <class Row>
struct report_column {
    std::string_view header;
    std::string (*text)(const Row& row);
};

std::span<const report_column<DataModels::wiring_connection>> wiring_report_columns();
std::span<const report_column<DataModels::pick_list_item>> pick_list_report_columns();
std::span<const report_column<DataModels::mortar_pick_list_item>> mortar_pick_list_report_columns();
std::span<const report_column<DataModels::cue>> cue_list_report_columns();
std::span<const report_column<DataModels::cue>> material_position_report_columns();
std::span<const report_column<DataModels::classification_weight>> classification_weights_report_columns();
std::span<const report_column<DataModels::wiring_firing_unit>> firing_units_report_columns();

// The texts a cell shows for a value of each kind.
std::string report_text(const std::string& value);
std::string report_text(const std::optional<std::string>& value);
std::string report_text(std::int32_t value);
std::string report_text(std::uint16_t value);
std::string report_text(double value);

template <class Row>
std::vector<std::string> report_headers(std::span<const report_column<Row>> columns)
{
    std::vector<std::string> headers;
    headers.reserve(columns.size());
    for (const auto& column : columns) {
        headers.emplace_back(column.header);
    }
    return headers;
}

// One text per column, read from the row now; a missing row gives empty cells.
template <class Row>
std::vector<std::string> report_row_texts(std::span<const report_column<Row>> columns, const std::shared_ptr<Row>& row)
{
    std::vector<std::string> texts;
    texts.reserve(columns.size());
    for (const auto& column : columns) {
        texts.push_back(row ? column.text(*row) : std::string());
    }
    return texts;
}

}  // namespace Skorvan
