#pragma once

#include "model/bindable.h"

#include <string>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

// The print adjustments of one label sheet type, in millimetres. Every adjustment stays within
// -50..+50 mm, also when read from a file: the setters hold it there.
class label_settings : public bindable {
public:
    static constexpr double min_adjustment_mm = -50.0;
    static constexpr double max_adjustment_mm = 50.0;

    label_settings() = default;

    // The sheet type's name ("Avery J8165"); the key of the record.
    const std::string& label_type() const { return label_type_; }
    double top_adj_mm() const { return top_adj_mm_; }
    double left_adj_mm() const { return left_adj_mm_; }
    double label_width_adj_mm() const { return label_width_adj_mm_; }
    double label_height_adj_mm() const { return label_height_adj_mm_; }
    double column_adj_mm() const { return column_adj_mm_; }
    double row_adj_mm() const { return row_adj_mm_; }

    void set_label_type(std::string value) { set_property(label_type_, std::move(value), "label_type"); }
    void set_top_adj_mm(double value) { set_adjustment(top_adj_mm_, value, "top_adj_mm"); }
    void set_left_adj_mm(double value) { set_adjustment(left_adj_mm_, value, "left_adj_mm"); }
    void set_label_width_adj_mm(double value) { set_adjustment(label_width_adj_mm_, value, "label_width_adj_mm"); }
    void set_label_height_adj_mm(double value) { set_adjustment(label_height_adj_mm_, value, "label_height_adj_mm"); }
    void set_column_adj_mm(double value) { set_adjustment(column_adj_mm_, value, "column_adj_mm"); }
    void set_row_adj_mm(double value) { set_adjustment(row_adj_mm_, value, "row_adj_mm"); }

    // Stored by the properties, read through the setters, so a stored value beyond the bounds
    // reads as the nearer bound.
    void write_json(json_writer& out) const;
    void read_json(json_reader& in);

    // The adjustments in device-independent pixels (1/96 inch).
    double top_adj_dips() const { return to_dips(top_adj_mm_); }
    double left_adj_dips() const { return to_dips(left_adj_mm_); }
    double label_width_adj_dips() const { return to_dips(label_width_adj_mm_); }
    double label_height_adj_dips() const { return to_dips(label_height_adj_mm_); }
    double column_adj_dips() const { return to_dips(column_adj_mm_); }
    double row_adj_dips() const { return to_dips(row_adj_mm_); }

    // The value the setters store for `value_mm`. A NaN is kept as NaN: it compares unequal to
    // both bounds, and clamping it would invent a number the user never typed.
    static double clamp_adjustment(double value_mm);
    static double to_dips(double value_mm);

private:
    void set_adjustment(double& field, double value, std::string_view name)
    {
        set_property(field, clamp_adjustment(value), name);
    }

    std::string label_type_;
    double top_adj_mm_ = 0.0;
    double left_adj_mm_ = 0.0;
    double label_width_adj_mm_ = 0.0;
    double label_height_adj_mm_ = 0.0;
    double column_adj_mm_ = 0.0;
    double row_adj_mm_ = 0.0;
};

}  // namespace Skorvan::DataModels
