/*
 * Turns the typed skip count into either a sheet-loading instruction or an error that disables
 * printing. Each edit stores the text, recomputes the result from it and the host's numbers, and
 * notifies the view, so those numbers have to be set before the first update.
 */
#include "printing/print_label_content_dialog.h"

#include "model/number_parser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace Skorvan {

namespace {

std::optional<std::int32_t> parse_count(const std::string& text)
{
    const auto value = DataModels::number_parser::parse_integer(text);
    // Checked before the narrowing cast, so a number beyond 32 bits counts as invalid instead of
    // wrapping.
    if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

}  // namespace

void print_label_content_dialog::skip_text_box_changed(std::string text)
{
    skip_text_ = std::move(text);
    update_content();
}

std::int32_t print_label_content_dialog::get_skip_quantity() const
{
    return parse_count(skip_text_).value_or(0);
}

void print_label_content_dialog::clear_errors()
{
    primary_button_enabled_ = true;
    skip_error_visible_ = false;
    changed();
}

void print_label_content_dialog::update_content()
{
    clear_errors();
    const auto skip = parse_count(skip_text_);
    // With 0 labels per sheet every count is rejected, which keeps the division below from seeing
    // zero. On an error the previous description stays.
    if (!skip || *skip >= labels_per_sheet_ || *skip < 0) {
        primary_button_enabled_ = false;
        skip_error_visible_ = true;
        changed();
        return;
    }
    // 64 bits: a quantity near the 32-bit limit must not wrap.
    const std::int64_t room_on_first = std::int64_t{labels_per_sheet_} - *skip;
    // With 24 labels per sheet, 20 skipped and 30 to print, 4 fit on the first sheet and 26
    // remain; they need 2 more sheets, so 3 in all.
    const std::int64_t overflow = std::max<std::int64_t>(0, label_quantity_ - room_on_first);
    const auto sheets = static_cast<std::int64_t>(std::ceil(static_cast<double>(overflow) / labels_per_sheet_)) + 1;
    description_ = "Load printer with " + std::to_string(sheets) + " x " + label_type_name_ + " sheets.";
    changed();
}

bool print_label_content_dialog::button_pressed(logic_dialog_result button)
{
    return button != logic_dialog_result::primary || primary_button_enabled_;
}

void print_label_content_dialog::changed() const
{
    if (view_ != nullptr) {
        view_->content_changed();
    }
}

}  // namespace Skorvan
