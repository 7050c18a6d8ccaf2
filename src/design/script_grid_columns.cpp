/*
 * Builds the column tables of the script page's grids and tiles as compile-time constants and
 * hands each one out as a span. A row's property goes in as a template argument, so the small
 * reader templates become plain functions whose addresses a table entry can hold. The column
 * builders give the text reader and the sort reader the same property. A caller takes a table from
 * one of the functions at the end and passes its rows to the function pointers of the columns. The
 * tables hold no rows and no changing state, so the calls need no order.
 */
#include "design/script_grid_columns.h"

#include "model/number_formatter.h"

#include <array>
#include <functional>

namespace Skorvan {

using DataModels::classification_weight;
using DataModels::cue;
using DataModels::material_item;
using DataModels::material_safety_group_item;
using DataModels::mortar_pick_list_item;
using DataModels::pick_list_item;
using DataModels::position;
using DataModels::position_safety_group_item;
using DataModels::wiring_connection;
using DataModels::wiring_firing_unit;
using kind = script_grid_cell_kind;

namespace {

// The two overloads let stored_text read plain and nullable properties alike. An absent text comes
// out as an empty string, so a cell cannot tell it from a stored empty one.
std::string as_text(const std::string& text) { return text; }
std::string as_text(const DataModels::nullable_text& text) { return text.value_or(std::string()); }

// `read` is a pointer to a member, and std::invoke accepts both a member function and a data
// member. Because it is a template argument and not a captured value, each instantiation is an
// ordinary function that fits the column's `text` pointer.
template <auto read, class Row>
std::string stored_text(const Row& row)
{
    return as_text(std::invoke(read, row));
}

// Gives integer and floating-point properties one sort type. Whole numbers up to 2^53 keep their
// exact value in a double, so two different quantities do not become equal when sorted.
template <auto read, class Row>
double number_of(const Row& row)
{
    return static_cast<double>(std::invoke(read, row));
}

// For display only: the same 12.5 may read "12,5" for another user, so sorting reads the property
// again through number_of and does not parse this text.
template <auto read, class Row>
std::string number_text(const Row& row)
{
    return DataModels::general_number_text(std::invoke(read, row));
}

// Meant for integer properties. std::to_string writes a floating-point 2.0 as "2.000000", so such
// a property belongs in number_column.
template <auto read, class Row>
std::string integer_text(const Row& row)
{
    return std::to_string(std::invoke(read, row));
}

// The braces follow the field order of script_grid_column: header, tag, kind, text, number, brush.
// The last two stay null here, so a caller must look at the kind before it calls `number`.
template <class Row, auto read>
constexpr script_grid_column<Row> text_column(std::string_view header, std::string_view tag)
{
    return {header, tag, kind::text, &stored_text<read, Row>, nullptr, nullptr};
}

// Sorting by the number puts 20 before 100, where comparing the texts would put "100" first.
template <class Row, auto read>
constexpr script_grid_column<Row> number_column(std::string_view header, std::string_view tag)
{
    return {header, tag, kind::number, &number_text<read, Row>, &number_of<read, Row>, nullptr};
}

// Has the same kind and sort reader as number_column and differs only in the text, which is
// written without the user's number format.
template <class Row, auto read>
constexpr script_grid_column<Row> integer_column(std::string_view header, std::string_view tag)
{
    return {header, tag, kind::number, &integer_text<read, Row>, &number_of<read, Row>, nullptr};
}

// A template because both safety group types offer group_number and group_name. Number 3 with the
// name "Shells" gives "3", a line break and "Shells" in one cell text.
template <class Group>
std::string group_tile(const Group& group)
{
    return std::to_string(group.group_number()) + "\n" + group.group_name();
}

// The `brush` field takes a plain function of a row, which a pointer to a member function does not
// fit, hence this wrapper.
DataModels::colour_brush colours_of(const material_item& material) { return material.predominant_colours_brush(); }

// The array size is written out in each table. Too many entries fail to compile, but too few leave
// default columns at the end with an empty header and a null `text`, so change the size together
// with the entries.
constexpr std::array<script_grid_column<wiring_firing_unit>, 2> firing_unit_columns{{
    integer_column<wiring_firing_unit, &wiring_firing_unit::firing_address_display>("Firing address", "firing_address_display"),
    text_column<wiring_firing_unit, &wiring_firing_unit::wiring_group>("Wiring group", "wiring_group"),
}};

// Shared by the printed positions, the positions grid and the position tiles. A column added here
// appears in all three, and the tiles would then no longer be a table of one column.
constexpr std::array<script_grid_column<position>, 1> position_columns{{
    text_column<position, &position::position_name>("Position", "position_name"),
}};

// The rows are cues, as in cue_columns, and some tags occur in both tables. Look a clicked tag up
// in the table of its own grid.
constexpr std::array<script_grid_column<cue>, 6> material_position_columns{{
    text_column<cue, &cue::material_description>("Description", "material_description"),
    text_column<cue, &cue::material_type>("Type", "material_type"),
    number_column<cue, &cue::material_calibre>("Calibre", "material_calibre"),
    number_column<cue, &cue::material_shots>("Shots", "material_shots"),
    text_column<cue, &cue::part_number>("Part number", "part_number"),
    text_column<cue, &cue::position_name>("Position", "position_name"),
}};

// The angle is a descriptive text here, so its column carries no sort number, unlike the quantity
// and the calibre.
constexpr std::array<script_grid_column<mortar_pick_list_item>, 4> mortar_pick_list_columns{{
    integer_column<mortar_pick_list_item, &mortar_pick_list_item::quantity>("Quantity", "quantity"),
    number_column<mortar_pick_list_item, &mortar_pick_list_item::calibre>("Calibre", "calibre"),
    text_column<mortar_pick_list_item, &mortar_pick_list_item::descriptive_angle>("Angle", "descriptive_angle"),
    text_column<mortar_pick_list_item, &mortar_pick_list_item::position_name>("Position", "position_name"),
}};

// Clicks are matched on the tag and not on the header, so a header such as "NEW" can be reworded
// freely while its tag net_explosive_weight has to stay.
constexpr std::array<script_grid_column<classification_weight>, 3> classification_weight_columns{{
    number_column<classification_weight, &classification_weight::net_explosive_weight>("NEW", "net_explosive_weight"),
    number_column<classification_weight, &classification_weight::gross_weight>("Gross weight", "gross_weight"),
    text_column<classification_weight, &classification_weight::classification>("Classification", "classification"),
}};

// The compiler checks the property but not the tag beside it, which is only a string. Price, for
// example, reads sub_total_price and carries that name as its tag; rename the two together.
constexpr std::array<script_grid_column<pick_list_item>, 12> pick_list_columns{{
    text_column<pick_list_item, &pick_list_item::material_description>("Description", "material_description"),
    number_column<pick_list_item, &pick_list_item::net_explosive_weight>("NEW", "net_explosive_weight"),
    number_column<pick_list_item, &pick_list_item::gross_weight>("Gross weight", "gross_weight"),
    number_column<pick_list_item, &pick_list_item::sub_total_price>("Price", "sub_total_price"),
    number_column<pick_list_item, &pick_list_item::stock_level>("Stock level", "stock_level"),
    integer_column<pick_list_item, &pick_list_item::quantity>("Quantity", "quantity"),
    text_column<pick_list_item, &pick_list_item::material_classification>("Classification", "material_classification"),
    text_column<pick_list_item, &pick_list_item::material_type>("Type", "material_type"),
    number_column<pick_list_item, &pick_list_item::material_calibre>("Calibre", "material_calibre"),
    number_column<pick_list_item, &pick_list_item::material_shots>("Shots", "material_shots"),
    text_column<pick_list_item, &pick_list_item::stock_location>("Stock location", "stock_location"),
    text_column<pick_list_item, &pick_list_item::part_number>("Part number", "part_number"),
}};

// Holds seven of the columns of wiring_columns in the same relative order, without type, calibre,
// shots and printed state. Both tables have the same row type, so the compiler does not notice if
// one is used in place of the other.
constexpr std::array<script_grid_column<wiring_connection>, 7> obsolete_wiring_columns{{
    text_column<wiring_connection, &wiring_connection::material_description>("Description", "material_description"),
    text_column<wiring_connection, &wiring_connection::material_label_description>("Label description",
                                                                                   "material_label_description"),
    text_column<wiring_connection, &wiring_connection::material_part_number>("Part number", "material_part_number"),
    text_column<wiring_connection, &wiring_connection::descriptive_angle>("Angle", "descriptive_angle"),
    integer_column<wiring_connection, &wiring_connection::cue_terminal_display>("Cue", "cue_terminal_display"),
    integer_column<wiring_connection, &wiring_connection::firing_address_display>("Firing address", "firing_address_display"),
    text_column<wiring_connection, &wiring_connection::position_name>("Position", "position_name"),
}};

// Cue and firing address read the display properties for the text and for the sort value, so the
// order follows the numbers the user sees.
constexpr std::array<script_grid_column<wiring_connection>, 11> wiring_columns{{
    text_column<wiring_connection, &wiring_connection::material_description>("Description", "material_description"),
    text_column<wiring_connection, &wiring_connection::material_label_description>("Label description",
                                                                                   "material_label_description"),
    text_column<wiring_connection, &wiring_connection::material_type>("Type", "material_type"),
    number_column<wiring_connection, &wiring_connection::material_calibre>("Calibre", "material_calibre"),
    number_column<wiring_connection, &wiring_connection::material_shots>("Shots", "material_shots"),
    text_column<wiring_connection, &wiring_connection::material_part_number>("Part number", "material_part_number"),
    text_column<wiring_connection, &wiring_connection::descriptive_angle>("Angle", "descriptive_angle"),
    integer_column<wiring_connection, &wiring_connection::cue_terminal_display>("Cue", "cue_terminal_display"),
    integer_column<wiring_connection, &wiring_connection::firing_address_display>("Firing address", "firing_address_display"),
    text_column<wiring_connection, &wiring_connection::position_name>("Position", "position_name"),
    text_column<wiring_connection, &wiring_connection::printed_state>("Printed", "printed_state"),
}};

// The order matters beyond the display: the swatch must stay at index materials_swatch_column,
// with twelve columns before it. Its `text` and `number` are null, so code that walks this table
// must test the kind before calling either.
constexpr std::array<script_grid_column<material_item>, 15> material_columns{{
    text_column<material_item, &material_item::manuf_part_number>("Manufacturer part number", "manuf_part_number"),
    text_column<material_item, &material_item::manuf>("Manufacturer", "manuf"),
    text_column<material_item, &material_item::supplier_part_number>("Supplier part number", "supplier_part_number"),
    text_column<material_item, &material_item::supplier>("Supplier", "supplier"),
    number_column<material_item, &material_item::net_explosive_weight>("NEW", "net_explosive_weight"),
    number_column<material_item, &material_item::gross_weight>("Gross weight", "gross_weight"),
    text_column<material_item, &material_item::label_description>("Label description", "label_description"),
    number_column<material_item, &material_item::lift_time>("Lift time", "lift_time"),
    number_column<material_item, &material_item::duration>("Duration", "duration"),
    number_column<material_item, &material_item::shots>("Shots", "shots"),
    number_column<material_item, &material_item::calibre>("Calibre", "calibre"),
    text_column<material_item, &material_item::description>("Description", "description"),
    script_grid_column<material_item>{"Colours", "predominant_colours_brush", kind::swatch, nullptr, nullptr, &colours_of},
    text_column<material_item, &material_item::type>("Type", "type"),
    text_column<material_item, &material_item::part_number>("Part number", "part_number"),
}};
// A column inserted before the colours moves the swatch from index 12 to 13 and stops the build
// here until the constant is changed too.
static_assert(material_columns[script_grid_columns::materials_swatch_column].kind == kind::swatch);

// The angle is a number in this grid, with a sort value, while the mortar and wiring grids show
// the descriptive text.
constexpr std::array<script_grid_column<cue>, 8> cue_columns{{
    text_column<cue, &cue::material_description>("Description", "material_description"),
    text_column<cue, &cue::part_number>("Part number", "part_number"),
    number_column<cue, &cue::angle>("Angle", "angle"),
    number_column<cue, &cue::duration>("Duration", "duration"),
    text_column<cue, &cue::position_name>("Position", "position_name"),
    text_column<cue, &cue::sequence_hint>("Hint", "sequence_hint"),
    integer_column<cue, &cue::sequence_number>("Sequence", "sequence_number"),
    number_column<cue, &cue::cue_time>("Cue time", "cue_time"),
}};

constexpr std::array<script_grid_column<material_item>, 1> material_tile_columns{{
    text_column<material_item, &material_item::part_number>("Part number", "part_number"),
}};

// Written out without text_column because the cell joins two properties and so has no single one
// to read. The kind is text, with no sort number, although the tag names the group number.
constexpr std::array<script_grid_column<material_safety_group_item>, 1> material_group_tile_columns{{
    {"Safety group", "group_number", kind::text, &group_tile<material_safety_group_item>, nullptr, nullptr},
}};

constexpr std::array<script_grid_column<position_safety_group_item>, 1> position_group_tile_columns{{
    {"Safety group", "group_number", kind::text, &group_tile<position_safety_group_item>, nullptr, nullptr},
}};

}  // namespace

// The array converts to a span over storage that lasts as long as the program, so callers may keep
// the span and pointers to its columns.
script_grid_column_table<wiring_firing_unit> script_grid_columns::firing_units() { return firing_unit_columns; }
script_grid_column_table<position> script_grid_columns::positions_print() { return position_columns; }
script_grid_column_table<cue> script_grid_columns::material_positions() { return material_position_columns; }
script_grid_column_table<mortar_pick_list_item> script_grid_columns::mortar_pick_list() { return mortar_pick_list_columns; }
script_grid_column_table<classification_weight> script_grid_columns::classification_weights()
{
    return classification_weight_columns;
}
script_grid_column_table<pick_list_item> script_grid_columns::pick_list() { return pick_list_columns; }
script_grid_column_table<wiring_connection> script_grid_columns::obsolete_wiring_connections() { return obsolete_wiring_columns; }
script_grid_column_table<wiring_connection> script_grid_columns::wiring_connections() { return wiring_columns; }
script_grid_column_table<position> script_grid_columns::positions() { return position_columns; }
script_grid_column_table<material_item> script_grid_columns::materials() { return material_columns; }
script_grid_column_table<cue> script_grid_columns::cues() { return cue_columns; }
// Returns the same table as positions() and positions_print(), so a column pointer found through
// one of them belongs to the others as well.
script_grid_column_table<position> script_grid_columns::position_tiles() { return position_columns; }
script_grid_column_table<material_item> script_grid_columns::material_tiles() { return material_tile_columns; }
script_grid_column_table<material_safety_group_item> script_grid_columns::material_safety_group_tiles()
{
    return material_group_tile_columns;
}
// The row type differs from that of the material groups, so mixing up the two tile tables does not
// compile.
script_grid_column_table<position_safety_group_item> script_grid_columns::position_safety_group_tiles()
{
    return position_group_tile_columns;
}

}  // namespace Skorvan
