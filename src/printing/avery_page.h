#pragma once

// One printed Avery label sheet. The left and top margins take the user's adjustments when the
// sheet is made; each accepted cell takes the column and row adjustments as its gaps at that
// moment. Cells fill each row from left to right and the rows from top to bottom; a sheet is
// filled once and never reused. The two kinds are avery_page_j8165 and avery_page_l7654.
//
// A host fills a sheet in print_helper_populate_page:
//
//     for (;;) {
//         auto cell = sheet.create_label();
//         cell->set_body(content);
//         if (!sheet.add_label(cell)) break;
//     }

#include "model/application_settings.h"
#include "platform/print_page.h"
#include "printing/avery_label.h"
#include "printing/avery_sheet_type.h"
#include "printing/label_page_interface.h"
#include "printing/label_sheet_views.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {

class avery_page : public label_page_interface {
public:
    // Where an accepted cell went, in "page_body", and the gaps it took.
    struct placement {
        std::shared_ptr<avery_label> cell;
        std::int32_t row = 0;
        std::int32_t column = 0;
        double x = 0;
        double y = 0;
        double gap_right = 0;
        double gap_below = 0;
    };

    ~avery_page() override;
    avery_page(const avery_page&) = delete;
    avery_page& operator=(const avery_page&) = delete;

    std::shared_ptr<label_interface> create_label() override;
    bool add_label(std::shared_ptr<label_interface> cell) override;
    std::int32_t labels_per_sheet() override { return type_.labels_per_sheet(); }
    std::string name() override { return std::string(type_.name); }

    void set_size(double width, double height) override;
    print_body_grid* find_body_grid() override;
    void unloaded() override;
    print_element* platform_element() override;

    const avery_sheet_type& sheet_type() const { return type_; }
    // The left margin (the width of the margin column) and the top margin (the margin row).
    double max_width() const { return max_width_; }
    double max_height() const { return max_height_; }
    // The position the next accepted cell takes.
    std::int32_t row() const { return row_; }
    std::int32_t column() const { return column_; }
    const std::vector<placement>& placements() const { return placements_; }

protected:
    avery_page(const avery_sheet_type& type, const DataModels::application_settings& app_settings,
               label_view_factory& views);

    const DataModels::application_settings& app_settings() const { return *app_settings_; }
    label_view_factory& views() const { return views_; }

private:
    virtual std::shared_ptr<avery_label> make_label() = 0;

    const avery_sheet_type& type_;
    const DataModels::application_settings* app_settings_;
    std::shared_ptr<DataModels::label_settings> settings_;
    label_view_factory& views_;
    double max_width_ = 0;
    double max_height_ = 0;
    std::int32_t row_ = 0;
    std::int32_t column_ = 0;
    // Where the next cell goes and how far down the current row reaches.
    double next_x_ = 0;
    double row_top_ = 0;
    double row_extent_ = 0;
    std::unique_ptr<label_sheet_view_interface> view_;
    // After the view: the cells' elements go before the sheet's.
    std::vector<placement> placements_;
};

}  // namespace Skorvan
