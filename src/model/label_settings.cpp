/*
 * Maps the sheet adjustments to and from JSON through one shared property list, and holds the
 * arithmetic behind the header's setters and pixel getters.
 */
#include "model/label_settings.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

namespace {

// `Self` is const when writing and mutable when reading, so one list serves both directions and a
// property added here is saved and loaded alike.
template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    using record = label_settings;
    v.property("label_type", self, &record::label_type, &record::set_label_type)
        .property("top_adj_mm", self, &record::top_adj_mm, &record::set_top_adj_mm)
        .property("left_adj_mm", self, &record::left_adj_mm, &record::set_left_adj_mm)
        .property("label_width_adj_mm", self, &record::label_width_adj_mm, &record::set_label_width_adj_mm)
        .property("label_height_adj_mm", self, &record::label_height_adj_mm, &record::set_label_height_adj_mm)
        .property("column_adj_mm", self, &record::column_adj_mm, &record::set_column_adj_mm)
        .property("row_adj_mm", self, &record::row_adj_mm, &record::set_row_adj_mm);
}

}  // namespace

void label_settings::write_json(json_writer& out) const
{
    members(*this, out);
}

void label_settings::read_json(json_reader& in)
{
    members(*this, in);
}

double label_settings::clamp_adjustment(double value_mm)
{
    // 72.5 is stored as 50; a value exactly on a bound passes both tests unchanged.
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
