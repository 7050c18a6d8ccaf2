#include "model/label_settings.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

void label_settings::write_json(json_writer& out) const
{
    out.field("label_type", label_type_)
        .field("top_adj_mm", top_adj_mm_)
        .field("left_adj_mm", left_adj_mm_)
        .field("label_width_adj_mm", label_width_adj_mm_)
        .field("label_height_adj_mm", label_height_adj_mm_)
        .field("column_adj_mm", column_adj_mm_)
        .field("row_adj_mm", row_adj_mm_);
}

void label_settings::read_json(json_reader& in)
{
    in.property<std::string>("label_type", [this](std::string value) { set_label_type(std::move(value)); })
        .property<double>("top_adj_mm", [this](double value) { set_top_adj_mm(value); })
        .property<double>("left_adj_mm", [this](double value) { set_left_adj_mm(value); })
        .property<double>("label_width_adj_mm", [this](double value) { set_label_width_adj_mm(value); })
        .property<double>("label_height_adj_mm", [this](double value) { set_label_height_adj_mm(value); })
        .property<double>("column_adj_mm", [this](double value) { set_column_adj_mm(value); })
        .property<double>("row_adj_mm", [this](double value) { set_row_adj_mm(value); });
}

double label_settings::clamp_adjustment(double value_mm)
{
    if (value_mm > max_adjustment_mm) {
        return max_adjustment_mm;
    }
    if (value_mm < min_adjustment_mm) {
        return min_adjustment_mm;
    }
    return value_mm;
}

double label_settings::to_dips(double value_mm)
{
    // Divided first, multiplied second, so printed positions match the other installations exactly.
    return value_mm / 25.4 * 96.0;
}

}  // namespace Skorvan::DataModels
