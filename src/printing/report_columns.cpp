/*
 * Turns model rows into the cell texts of the report grids. Each table pairs a header with a plain
 * function that reads a value from a row, as a rule through report_text, where the value's type
 * picks the overload. Small helpers take the place of lambdas where several columns depend on the
 * same linked object. The functions at the end hand the tables out as spans; report_headers and
 * report_row_texts walk them in the same order, which keeps each text under its header.
 */
#include "printing/report_columns.h"

#include "model/number_formatter.h"
#include "model/position.h"
#include "model/sequence.h"

#include <array>

namespace Skorvan {

using DataModels::classification_weight;
using DataModels::cue;
using DataModels::material_item;
using DataModels::mortar_pick_list_item;
using DataModels::pick_list_item;
using DataModels::wiring_connection;
using DataModels::wiring_firing_unit;

std::string report_text(const std::string& value)
{
    return value;
}

// No value and an empty string look the same in the cell.
std::string report_text(const std::optional<std::string>& value)
{
    return value.value_or(std::string());
}

// The overloads cover the types the getters return. A getter that returned a 64-bit integer would
// not compile, since int32, uint16 and double would be equally good conversions.
std::string report_text(std::int32_t value)
{
    return std::to_string(value);
}

std::string report_text(std::uint16_t value)
{
    return std::to_string(value);
}

std::string report_text(double value)
{
    return DataModels::general_number_text(value);
}

namespace {

// A cue's material, position and sequence, and a pick-list row's material, may be missing (a
// sequence can go before its cues do): those cells stay empty.
template <auto read>
std::string pick_list_material(const pick_list_item& row)
{
    // The getter belongs to the row, not to the material. The material is only tested, so a row
    // without one shows an empty cell and not whatever the getter would give.
    return row.material() ? report_text((row.*read)()) : std::string();
}

// The getter is a template argument because report_column holds a bare function pointer, which has
// no room for a captured one; each getter named makes a function of its own. Here, unlike above,
// it is called on the material.
template <auto read>
std::string cue_material(const cue& row)
{
    return row.material() ? report_text(((*row.material()).*read)()) : std::string();
}

std::string cue_position_name(const cue& row)
{
    return row.position() ? row.position()->position_name() : std::string();
}

// The stated size must match the entries. One entry too many does not compile, but one too few
// leaves a last column with an empty header and a null function, which report_row_texts would
// call. The lambdas must capture nothing, or they could not become function pointers.
constexpr std::array<report_column<wiring_connection>, 9> wiring_columns{{
    {"Position", [](const wiring_connection& row) { return report_text(row.position_name()); }},
    {"Firing address", [](const wiring_connection& row) { return report_text(row.firing_address_display()); }},
    {"Cue", [](const wiring_connection& row) { return report_text(row.cue_terminal_display()); }},
    {"Angle", [](const wiring_connection& row) { return report_text(row.descriptive_angle()); }},
    {"Part number", [](const wiring_connection& row) { return report_text(row.material_part_number()); }},
    {"Type", [](const wiring_connection& row) { return report_text(row.material_type()); }},
    {"Calibre", [](const wiring_connection& row) { return report_text(row.material_calibre()); }},
    {"Shots", [](const wiring_connection& row) { return report_text(row.material_shots()); }},
    {"Description", [](const wiring_connection& row) { return report_text(row.material_description()); }},
}};

// Quantity alone is read without asking for a material, so a row that has none still shows it.
constexpr std::array<report_column<pick_list_item>, 10> pick_list_columns{{
    {"Part number", &pick_list_material<&pick_list_item::part_number>},
    {"Stock location", &pick_list_material<&pick_list_item::stock_location>},
    {"Quantity", [](const pick_list_item& row) { return report_text(row.quantity()); }},
    {"Shots", &pick_list_material<&pick_list_item::material_shots>},
    {"Calibre", &pick_list_material<&pick_list_item::material_calibre>},
    {"Type", &pick_list_material<&pick_list_item::material_type>},
    {"Classification", &pick_list_material<&pick_list_item::material_classification>},
    {"Gross weight", &pick_list_material<&pick_list_item::gross_weight>},
    {"Net explosive weight", &pick_list_material<&pick_list_item::net_explosive_weight>},
    {"Description", &pick_list_material<&pick_list_item::material_description>},
}};

constexpr std::array<report_column<mortar_pick_list_item>, 4> mortar_pick_list_columns{{
    {"Position", [](const mortar_pick_list_item& row) { return report_text(row.position_name()); }},
    {"Angle", [](const mortar_pick_list_item& row) { return report_text(row.descriptive_angle()); }},
    {"Calibre", [](const mortar_pick_list_item& row) { return report_text(row.calibre()); }},
    {"Quantity", [](const mortar_pick_list_item& row) { return report_text(row.quantity()); }},
}};

// Time and angle are the cue's own and need no test. Sequence and hint each test the sequence for
// themselves, as every cell is read by a separate call.
constexpr std::array<report_column<cue>, 8> cue_list_columns{{
    {"Time", [](const cue& row) { return report_text(row.cue_time()); }},
    {"Sequence", [](const cue& row) { return row.sequence() ? report_text(row.sequence()->sequence_number()) : std::string(); }},
    {"Hint", [](const cue& row) { return row.sequence() ? report_text(row.sequence()->sequence_hint()) : std::string(); }},
    {"Position", &cue_position_name},
    {"Duration", &cue_material<&material_item::duration>},
    {"Angle", [](const cue& row) { return report_text(row.angle()); }},
    {"Part number", &cue_material<&material_item::part_number>},
    {"Description", &cue_material<&material_item::description>},
}};

constexpr std::array<report_column<cue>, 6> material_position_columns{{
    {"Position", &cue_position_name},
    {"Part number", &cue_material<&material_item::part_number>},
    {"Shots", &cue_material<&material_item::shots>},
    {"Calibre", &cue_material<&material_item::calibre>},
    {"Type", &cue_material<&material_item::type>},
    {"Description", &cue_material<&material_item::description>},
}};

constexpr std::array<report_column<classification_weight>, 3> classification_weights_columns{{
    {"Classification", [](const classification_weight& row) { return report_text(row.classification()); }},
    {"Gross weight", [](const classification_weight& row) { return report_text(row.gross_weight()); }},
    {"Net explosive weight", [](const classification_weight& row) { return report_text(row.net_explosive_weight()); }},
}};

constexpr std::array<report_column<wiring_firing_unit>, 2> firing_units_columns{{
    {"Wiring group", [](const wiring_firing_unit& row) { return report_text(row.wiring_group); }},
    {"Firing address", [](const wiring_firing_unit& row) { return report_text(row.firing_address_display()); }},
}};

}  // namespace

// The span points into a table that lives as long as the program, so a caller may keep it. The
// same holds for the six functions below.
std::span<const report_column<wiring_connection>> wiring_report_columns()
{
    return wiring_columns;
}

std::span<const report_column<pick_list_item>> pick_list_report_columns()
{
    return pick_list_columns;
}

std::span<const report_column<mortar_pick_list_item>> mortar_pick_list_report_columns()
{
    return mortar_pick_list_columns;
}

std::span<const report_column<cue>> cue_list_report_columns()
{
    return cue_list_columns;
}

std::span<const report_column<cue>> material_position_report_columns()
{
    return material_position_columns;
}

std::span<const report_column<classification_weight>> classification_weights_report_columns()
{
    return classification_weights_columns;
}

std::span<const report_column<wiring_firing_unit>> firing_units_report_columns()
{
    return firing_units_columns;
}

}  // namespace Skorvan
