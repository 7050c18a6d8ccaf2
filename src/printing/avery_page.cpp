/*
 * Fills one label sheet cell by cell and keeps a record of where each cell went. The constructor
 * makes the sheet's view and sets its margins; a host then alternates create_label and add_label
 * until add_label returns false. Between those calls the state is a cursor: the next row and
 * column, the next x, the top of the current row and how far down that row reaches. The kept
 * placements later let unloaded pass the event on to the cells.
 */
#include "printing/avery_page.h"

#include <algorithm>
#include <utility>

namespace Skorvan {

// The sheet description and the settings are held by address, not copied, so both must outlive the
// page. Without label settings for this sheet name, every adjustment counts as 0.
avery_page::avery_page(const avery_sheet_type& type, const DataModels::application_settings& app_settings,
                       label_view_factory& views)
    : type_(type),
      app_settings_(&app_settings),
      settings_(app_settings.find_label_settings(type.name)),
      views_(views),
      view_(views.make_sheet_view(type.page_element_name))
{
    max_width_ = sheet_length(type.left_margin, settings_ ? settings_->left_adj_dips() : 0.0);
    max_height_ = sheet_length(type.top_margin, settings_ ? settings_->top_adj_dips() : 0.0);
    view_->set_margins(max_width_, max_height_);
}

avery_page::~avery_page()
{
    // The cells' widgets live inside the sheet's: they go first.
    placements_.clear();
}

std::shared_ptr<label_interface> avery_page::create_label()
{
    return make_label();
}

bool avery_page::add_label(std::shared_ptr<label_interface> cell)
{
    auto label = std::dynamic_pointer_cast<avery_label>(cell);
    // Sheet kinds are told apart by the address of their description, so a copy with equal values
    // would be refused. A null cell fails the cast and is refused here too.
    if (label == nullptr || &label->sheet_type() != &type_ || row_ >= type_.rows) {
        return false;
    }
    // Read now: the user may have changed them since the sheet was made.
    placement placed{label, row_, column_, next_x_, row_top_,
                     sheet_gap(type_.gap_right, settings_ ? settings_->column_adj_dips() : 0.0),
                     sheet_gap(0.0, settings_ ? settings_->row_adj_dips() : 0.0)};
    view_->place_cell(label->platform_element(), placed.x, placed.y);
    next_x_ += label->width() + placed.gap_right;
    // The first cell of a row replaces the extent left by the row above; later cells can only
    // raise it, so the tallest cell decides where the next row starts.
    row_extent_ = column_ == 0 ? label->height() + placed.gap_below
                               : std::max(row_extent_, label->height() + placed.gap_below);
    placements_.push_back(std::move(placed));

    if (++column_ >= type_.columns) {
        column_ = 0;
        ++row_;
        next_x_ = 0;
        row_top_ += row_extent_;
    }
    return true;
}

void avery_page::set_size(double width, double height)
{
    view_->set_page_size(width, height);
}

print_body_grid* avery_page::find_body_grid()
{
    return view_->body_grid();
}

void avery_page::unloaded()
{
    for (const placement& placed : placements_) {
        placed.cell->label_unloaded();
    }
}

print_element* avery_page::platform_element()
{
    return view_->platform_element();
}

}  // namespace Skorvan
