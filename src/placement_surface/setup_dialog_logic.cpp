/*
 * Keeps a dialog's texts, picker colours and error marks in containers keyed by name, and checks
 * them on Confirm. button_pressed clears the marks and calls the derived check_fields, which reads
 * boxes through read_number; a failing box adds its mark and the view is told. The add functions
 * must run first, since they fill the maps and fix the order in which boxes and pickers are
 * listed.
 */
#include "placement_surface/setup_dialog_logic.h"

#include "model/number_formatter.h"
#include "model/number_parser.h"

#include <cmath>

namespace Skorvan {

namespace {

std::string textbox_of(const std::string& value_name) { return value_name + "_textbox"; }
std::string mark_of(const std::string& value_name) { return value_name + "_err_image"; }

}  // namespace

const std::string& setup_dialog_logic::text(std::string_view box) const
{
    // Static, because the function returns a reference that must outlive the call when the name is
    // not found.
    static const std::string none;
    const auto found = texts_.find(box);
    return found == texts_.end() ? none : found->second;
}

void setup_dialog_logic::set_text(std::string_view box, std::string text)
{
    // Does not notify, so a view that writes typing back is not called again for its own change.
    texts_[std::string(box)] = std::move(text);
}

std::uint32_t setup_dialog_logic::picker_colour(std::string_view picker) const
{
    // An unknown picker gives 0, which as ARGB is fully transparent black.
    const auto found = pickers_.find(picker);
    return found == pickers_.end() ? 0U : found->second;
}

void setup_dialog_logic::set_picker_colour(std::string_view picker, std::uint32_t argb)
{
    pickers_[std::string(picker)] = argb;
}

bool setup_dialog_logic::button_pressed(logic_dialog_result button)
{
    // The result says whether the dialog may close. Buttons other than the primary one skip the
    // checks and leave marks and values alone.
    if (button != logic_dialog_result::primary) {
        return true;
    }
    clear_errors();
    // The result is kept so that the view hears of the final state before the caller acts on it.
    const bool passed = check_fields();
    notify();
    return passed;
}

void setup_dialog_logic::clear_errors()
{
    shown_errors_.clear();
    primary_enabled_ = true;
    notify();
}

void setup_dialog_logic::add_number_box(const std::string& value_name, double value)
{
    box_order_.push_back(textbox_of(value_name));
    write_number(value_name, value);
}

void setup_dialog_logic::add_picker(const std::string& picker, const DataModels::colour& c)
{
    pickers_[picker] = c.get_colour();
    picker_order_.push_back(picker);
}

std::optional<double> setup_dialog_logic::read_number(const std::string& value_name,
                                                      const std::function<bool(double)>& fails,
                                                      const std::string& mark)
{
    const auto value = DataModels::number_parser::parse_decimal(text(textbox_of(value_name)));
    // The tests run in this order so that `fails` gets a finite number. NaN would slip through
    // is_negative and is_not_positive, because comparisons with NaN are false.
    if (!value || !std::isfinite(*value) || fails(*value)) {
        show_error(mark.empty() ? mark_of(value_name) : mark);
        return std::nullopt;
    }
    return value;
}

void setup_dialog_logic::write_number(const std::string& value_name, double value)
{
    texts_[textbox_of(value_name)] = DataModels::general_number_text(value);
}

void setup_dialog_logic::add_box_fields(double left, double top, double width, double height)
{
    add_number_box("left", left);
    add_number_box("top", top);
    add_number_box("width", width);
    add_number_box("height", height);
}

bool setup_dialog_logic::read_box_fields(double& left, double& top, double& width, double& height)
{
    // The targets are references, so the loop writes straight into the caller's variables. With
    // left 3 and top -1, left is already 3 when false is returned.
    const struct {
        const char* name;
        double& target;
        bool (*fails)(double);
    } fields[] = {{"left", left, is_negative}, {"top", top, is_negative}, {"width", width, is_not_positive},
                  {"height", height, is_not_positive}};
    for (const auto& f : fields) {
        const auto value = read_number(f.name, f.fails);
        if (!value) {
            return false;
        }
        f.target = *value;
    }
    return true;
}

void setup_dialog_logic::show_error(const std::string& mark)
{
    shown_errors_.insert(mark);
    notify();
}

void setup_dialog_logic::notify() const
{
    // The logic also works with no view set.
    if (view_ != nullptr) {
        view_->dialog_changed();
    }
}

}  // namespace Skorvan
