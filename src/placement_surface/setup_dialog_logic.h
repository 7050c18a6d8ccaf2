#pragma once

// What the site-plan setup dialogs share: number boxes with their error marks, colour pickers,
// the first-failure check on Confirm, and a view told of every change. A view binds its widgets
// by the names used here ("left_textbox", "left_err_image", "border_colour_picker", ...), shows
// what the logic holds on dialog_changed, and writes the user's typing back through set_text.
//
//     rectangle_placement_item_setup_dialog d(...);
//     d.set_text("left_textbox", "-0.5");
//     d.button_pressed(logic_dialog_result::primary);   // false: "left_err_image" shows

#include "model/colour.h"
#include "platform/logic_dialog_service.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

class setup_dialog_view {
public:
    virtual ~setup_dialog_view() = default;
    // Something the dialog shows changed (texts, marks, selections, preview, title).
    virtual void dialog_changed() = 0;
};

class setup_dialog_logic : public logic_dialog {
public:
    static constexpr const char* primary_button_text = "Confirm";
    static constexpr const char* close_button_text = "Cancel";

    setup_dialog_logic() = default;
    setup_dialog_logic(const setup_dialog_logic&) = delete;
    setup_dialog_logic& operator=(const setup_dialog_logic&) = delete;

    void set_view(setup_dialog_view* view) { view_ = view; }

    // Number boxes, in the order the dialog reads them: their text box names ("left_textbox").
    const std::vector<std::string>& number_boxes() const { return box_order_; }
    // The text of a box (number or plain); "" for a name the dialog has none of.
    const std::string& text(std::string_view box) const;
    void set_text(std::string_view box, std::string text);

    // Error marks ("left_err_image"): collapsed until their value fails.
    bool error_shown(std::string_view mark) const { return shown_errors_.count(std::string(mark)) > 0; }
    const std::set<std::string, std::less<>>& shown_errors() const { return shown_errors_; }
    bool primary_enabled() const { return primary_enabled_; }

    // Colour pickers by name, as 32-bit ARGB.
    std::uint32_t picker_colour(std::string_view picker) const;
    // The dialog's colour pickers, in the order they were made.
    const std::vector<std::string>& picker_names() const { return picker_order_; }
    void set_picker_colour(std::string_view picker, std::uint32_t argb);

    // Confirm checks the fields and closes only when all pass; Cancel and the rest just close.
    bool button_pressed(logic_dialog_result button) override;

    // Every error mark collapsed, the primary button enabled.
    void clear_errors();

protected:
    // A number box for `value` ("left" makes "left_textbox" and "left_err_image"), in the
    // platform's default number format.
    void add_number_box(const std::string& value_name, double value);
    void add_picker(const std::string& picker, const DataModels::colour& c);
    // Reads the number in `value_name`'s box; none (with the box's mark, or `mark` when given,
    // shown) when it does not parse, is not finite, or `fails` says so.
    std::optional<double> read_number(const std::string& value_name, const std::function<bool(double)>& fails,
                                      const std::string& mark = {});
    void write_number(const std::string& value_name, double value);
    void show_error(const std::string& mark);
    void notify() const;
    // The boxes "left", "top", "width" and "height" in this order: left and top < 0 fail, width
    // and height <= 0 fail. Each passing value is stored as it is read.
    void add_box_fields(double left, double top, double width, double height);
    bool read_box_fields(double& left, double& top, double& width, double& height);
    DataModels::colour picked(std::string_view picker) const { return DataModels::colour(picker_colour(picker)); }

    // The dialog's own checks, run after clear_errors; true when every field passed.
    virtual bool check_fields() = 0;

    // A weak handle that late answers (pickers, picture reads) use to see that the dialog still
    // lives.
    std::weak_ptr<int> alive() const { return alive_; }

private:
    setup_dialog_view* view_ = nullptr;
    std::vector<std::string> box_order_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::set<std::string, std::less<>> shown_errors_;
    std::map<std::string, std::uint32_t, std::less<>> pickers_;
    std::vector<std::string> picker_order_;
    bool primary_enabled_ = true;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The common checks of a box: left < 0, width <= 0 and their like.
inline bool is_negative(double v) { return v < 0.0; }
inline bool is_not_positive(double v) { return v <= 0.0; }

}  // namespace Skorvan
