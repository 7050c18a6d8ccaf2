/*
 * Holds the state of the page properties dialog as box texts, error marks and selections, beside a
 * working copy of the design. User input changes the texts and selections first; validate then
 * parses the boxes into the copy and lets the design check its own dimensions. Picking a named
 * size or turning the page goes the other way as well: the copy's size is changed, written back to
 * the boxes and then validated. Because validate reads the boxes, they must show a new size before
 * it runs. Changes reach an attached view through changed.
 */
#include "printing/label_page_properties_content_dialog.h"

#include "model/number_parser.h"
#include "model/number_formatter.h"

#include <limits>
#include <utility>

namespace Skorvan {

using namespace DataModels;

namespace {

std::string number_text(double value)
{
    return general_number_text(value);
}

// The range is checked before narrowing, so 3000000000 is refused rather than wrapped into a wrong
// 32-bit count.
std::optional<std::int32_t> whole_number(const std::string& text)
{
    const auto value = DataModels::number_parser::parse_integer(text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

// The box that a failed check names.
std::optional<label_page_field> field_of(label_page_design_validation_result result)
{
    switch (result) {
    case LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_PAGE_WIDTH:
        return label_page_field::page_width;
    case LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_PAGE_HEIGHT:
        return label_page_field::page_height;
    case LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LEFT_MARGIN:
        return label_page_field::left_margin;
    case LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_TOP_MARGIN:
        return label_page_field::top_margin;
    case LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_COLUMNS:
        return label_page_field::columns;
    case LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_ROWS:
        return label_page_field::rows;
    case LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_WIDTH:
        return label_page_field::label_width;
    case LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_HEIGHT:
        return label_page_field::label_height;
    case LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_LABEL_NAME:
        return label_page_field::label_name;
    case LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_COLUMN_SPACING:
        return label_page_field::column_spacing;
    case LABEL_PAGE_DESIGN_VALIDATION_RESULT_BAD_ROW_SPACING:
        return label_page_field::row_spacing;
    // No box is at fault, so the caller gets an empty optional and treats the design as passing.
    case LABEL_PAGE_DESIGN_VALIDATION_RESULT_OK:
        break;
    }
    return std::nullopt;
}

}  // namespace

// Fills the boxes straight from the design instead of through set_text and the select methods, so
// opening the dialog neither runs the change handlers nor validates. A design with bad values
// therefore opens without marks.
label_page_properties_content_dialog::label_page_properties_content_dialog(const label_page_design& design)
    : page_design_(design)
{
    clear_errors();
    purpose_text_ = label_page_design::label_purpose_to_string(design.purpose);
    texts_[index(label_page_field::label_name)] = design.label_name;

    portrait_checked_ = design.page_orientation == LABEL_PAGE_ORIENTATION_PORTRAIT;
    landscape_checked_ = design.page_orientation == LABEL_PAGE_ORIENTATION_LANDSCAPE;
    orientation_hooked_ = true;

    // A size name that matches no item leaves the selection empty, and the custom panel stays
    // hidden.
    const auto items = page_size_items();
    for (std::size_t item = 0; item < items.size(); ++item) {
        if (items[item] == design.page_size_name) {
            selected_page_size_ = item;
            break;
        }
    }
    page_size_hooked_ = true;
    custom_panel_visible_ = design.page_size_name == custom_page_size;

    show_page_size();
    texts_[index(label_page_field::top_margin)] = number_text(design.top_margin);
    texts_[index(label_page_field::left_margin)] = number_text(design.left_margin);
    texts_[index(label_page_field::label_width)] = number_text(design.label_width);
    texts_[index(label_page_field::label_height)] = number_text(design.label_height);
    texts_[index(label_page_field::columns)] = std::to_string(design.columns);
    texts_[index(label_page_field::rows)] = std::to_string(design.rows);
    texts_[index(label_page_field::column_spacing)] = number_text(design.column_spacing);
    texts_[index(label_page_field::row_spacing)] = number_text(design.row_spacing);
    labels_per_page_text_ = std::to_string(design.labels_per_page());
}

// The returned views point at string literals, so they stay valid for the whole run. A value
// outside the enumeration gives an empty hint.
std::string_view label_page_properties_content_dialog::error_hint(label_page_field field)
{
    switch (field) {
    case label_page_field::page_width:
        return "The page width must be a number of at least 1 mm.";
    case label_page_field::page_height:
        return "The page height must be a number of at least 1 mm.";
    case label_page_field::left_margin:
        return "The left margin must be a number from 0 to the page width.";
    case label_page_field::top_margin:
        return "The top margin must be a number from 0 to the page height.";
    case label_page_field::columns:
        return "The number of columns must be a whole number of at least 1.";
    case label_page_field::rows:
        return "The number of rows must be a whole number of at least 1.";
    case label_page_field::label_width:
        return "The label width must be a number from 0 up, and the labels must fit across the page.";
    case label_page_field::label_height:
        return "The label height must be a number from 0 up, and the labels must fit down the page.";
    case label_page_field::label_name:
        return "The label name must not be empty.";
    case label_page_field::column_spacing:
        return "The column spacing must be a number from 0 up, and the labels must fit across the page.";
    case label_page_field::row_spacing:
        return "The row spacing must be a number from 0 up, and the labels must fit down the page.";
    }
    return {};
}

// Items 0 to 4 follow page_sizes and item 5 is "Custom". Selections are stored as indexes into
// this list, so its order must be the order the combo shows.
std::vector<std::string> label_page_properties_content_dialog::page_size_items()
{
    std::vector<std::string> items;
    for (const page_size& size : page_sizes) {
        items.emplace_back(size.name);
    }
    items.emplace_back(custom_page_size);
    return items;
}

// An index past the end or the item already selected does nothing, so picking the same size again
// does not overwrite the size boxes.
void label_page_properties_content_dialog::select_page_size(std::size_t item)
{
    if (item >= page_size_items().size() || selected_page_size_ == item) {
        return;
    }
    // Stored before the handler runs, because the handler looks the name up from the selection.
    selected_page_size_ = item;
    if (page_size_hooked_) {
        page_size_selection_changed();
    }
    changed();
}

void label_page_properties_content_dialog::check_portrait()
{
    // The earlier state is kept so that checking the button again does not turn the page a second
    // time. Both flags are set before the handler, which reads them to learn the new orientation.
    const bool was = portrait_checked_;
    portrait_checked_ = true;
    landscape_checked_ = false;
    if (!was && orientation_hooked_) {
        page_orientation_radio_button_checked();
    }
    changed();
}

void label_page_properties_content_dialog::check_landscape()
{
    const bool was = landscape_checked_;
    landscape_checked_ = true;
    portrait_checked_ = false;
    if (!was && orientation_hooked_) {
        page_orientation_radio_button_checked();
    }
    changed();
}

// Typing changes only the text; the working copy keeps its old value until validate or a page turn
// reads the box. Marks also stay until the next validation.
void label_page_properties_content_dialog::set_text(label_page_field field, std::string text)
{
    texts_[index(field)] = std::move(text);
    if (field == label_page_field::rows || field == label_page_field::columns) {
        label_row_column_count_changed();
    }
    changed();
}

void label_page_properties_content_dialog::clear_errors()
{
    errors_.fill(false);
    changed();
}

// Stops at the first failure, so at most one box is marked at a time. Values read before that
// point are already in the working copy, so after a false result the copy can mix new and old
// values.
bool label_page_properties_content_dialog::validate()
{
    clear_errors();
    label_page_design& d = page_design_;
    // The && chain ends at the first box that does not parse, and its order decides which of
    // several bad boxes is marked.
    const bool read = read_number(label_page_field::page_width, d.page_width) &&
                      read_number(label_page_field::page_height, d.page_height) &&
                      read_number(label_page_field::top_margin, d.top_margin) &&
                      read_number(label_page_field::left_margin, d.left_margin);
    if (!read) {
        return false;
    }
    // Taken as typed, since there is nothing to parse; a refused name comes back from the
    // dimension check below as BAD_LABEL_NAME.
    d.label_name = text(label_page_field::label_name);
    const bool read_rest = read_number(label_page_field::label_height, d.label_height) &&
                           read_number(label_page_field::label_width, d.label_width) &&
                           read_number(label_page_field::column_spacing, d.column_spacing) &&
                           read_number(label_page_field::row_spacing, d.row_spacing) &&
                           read_whole_number(label_page_field::rows, d.rows) &&
                           read_whole_number(label_page_field::columns, d.columns);
    if (!read_rest) {
        return false;
    }
    d.page_size_name = selected_page_size_ ? page_size_items()[*selected_page_size_] : std::string();
    d.page_orientation = portrait_checked_ ? LABEL_PAGE_ORIENTATION_PORTRAIT : LABEL_PAGE_ORIENTATION_LANDSCAPE;

    // Runs last because it judges the values together, which needs every box already in the copy.
    if (const auto bad = field_of(d.validate_dimensions())) {
        mark(*bad);
        return false;
    }
    return true;
}

// Buttons other than the primary one close without validating, whatever the boxes hold.
bool label_page_properties_content_dialog::button_pressed(logic_dialog_result button)
{
    return button != logic_dialog_result::primary || validate();
}

// Choosing "Custom" only shows the panel and keeps the current numbers as a starting point. A
// named size replaces them, turned to the design's present orientation: A4 is 210 by 297 in
// portrait and 297 by 210 in landscape.
void label_page_properties_content_dialog::page_size_selection_changed()
{
    page_design_.page_size_name = selected_page_size_ ? page_size_items()[*selected_page_size_] : std::string();
    if (page_design_.page_size_name == custom_page_size) {
        custom_panel_visible_ = true;
        changed();
        return;
    }
    custom_panel_visible_ = false;
    double width = 0;
    double height = 0;
    for (const page_size& size : page_sizes) {
        if (size.name == page_design_.page_size_name) {
            width = size.width;
            height = size.height;
            break;
        }
    }
    const bool landscape = page_design_.page_orientation == LABEL_PAGE_ORIENTATION_LANDSCAPE;
    page_design_.page_width = landscape ? height : width;
    page_design_.page_height = landscape ? width : height;
    // Must come before validate, which would otherwise read the previous size from the boxes back
    // into the copy.
    show_page_size();
    validate();
}

// Compares the checked button with the design's orientation and leaves if they agree, so the size
// boxes and marks are untouched when nothing turns.
void label_page_properties_content_dialog::page_orientation_radio_button_checked()
{
    label_page_orientation turned = page_design_.page_orientation;
    if (portrait_checked_) {
        turned = LABEL_PAGE_ORIENTATION_PORTRAIT;
    } else if (landscape_checked_) {
        turned = LABEL_PAGE_ORIENTATION_LANDSCAPE;
    }
    if (turned == page_design_.page_orientation) {
        return;
    }
    label_page_design& d = page_design_;
    // Turn the size the boxes show: a custom size typed since the last check would otherwise be
    // replaced by the one before it.
    take_page_size_boxes();
    // Swaps only when the shape contradicts the new orientation: 100 by 150 turned to landscape
    // becomes 150 by 100, while a size already wider than high, or a square one, stays as it is.
    if ((turned == LABEL_PAGE_ORIENTATION_PORTRAIT && d.page_width > d.page_height) ||
        (turned == LABEL_PAGE_ORIENTATION_LANDSCAPE && d.page_height > d.page_width)) {
        std::swap(d.page_width, d.page_height);
    }
    // Kept even when another box stops the check below, so that turning back turns the page back.
    d.page_orientation = turned;
    show_page_size();
    validate();
}

// Both numbers are taken or neither, so a half-typed box never pairs a new width with an old
// height. Nothing is marked here; the validation after the turn does that.
void label_page_properties_content_dialog::take_page_size_boxes()
{
    const auto width = DataModels::number_parser::parse_decimal(text(label_page_field::page_width));
    const auto height = DataModels::number_parser::parse_decimal(text(label_page_field::page_height));
    if (width && height) {
        page_design_.page_width = *width;
        page_design_.page_height = *height;
    }
}

void label_page_properties_content_dialog::label_row_column_count_changed()
{
    const auto rows = whole_number(text(label_page_field::rows));
    const auto columns = whole_number(text(label_page_field::columns));
    // Multiplied in 64 bits, since two valid counts can overflow 32: 100000 by 100000 is
    // 10000000000. An unreadable box counts as 0, and a product below 1 leaves the line blank.
    const std::int64_t product = rows && columns ? std::int64_t{*rows} * *columns : 0;
    labels_per_page_text_ = product >= 1 ? std::to_string(product) : std::string();
}

void label_page_properties_content_dialog::mark(label_page_field field)
{
    errors_[index(field)] = true;
    changed();
}

// The target is written only on success, so a box that does not parse leaves the copy's last value
// in place.
bool label_page_properties_content_dialog::read_number(label_page_field field, double& into)
{
    const auto value = DataModels::number_parser::parse_decimal(text(field));
    if (!value) {
        mark(field);
        return false;
    }
    into = *value;
    return true;
}

// Differs from read_number in also refusing whole numbers beyond 32 bits; the lower limit of the
// count is left to the dimension check.
bool label_page_properties_content_dialog::read_whole_number(label_page_field field, std::int32_t& into)
{
    const auto value = whole_number(text(field));
    if (!value) {
        mark(field);
        return false;
    }
    into = *value;
    return true;
}

// Sends no notice itself; the handlers that call it go on to validate, whose clear_errors tells
// the view.
void label_page_properties_content_dialog::show_page_size()
{
    texts_[index(label_page_field::page_width)] = number_text(page_design_.page_width);
    texts_[index(label_page_field::page_height)] = number_text(page_design_.page_height);
}

void label_page_properties_content_dialog::changed() const
{
    // There is no view until set_view is called, so the constructor's own changes go unannounced.
    if (view_ != nullptr) {
        view_->content_changed();
    }
}

}  // namespace Skorvan
