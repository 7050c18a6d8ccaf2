/*
 * Spreads the labels of one print job over Avery sheets and makes the sheet objects for it.
 * start_job stores the job; the host then alternates next_page, which makes an empty sheet while
 * labels remain, and fill_page, which puts labels on it and moves next_label_ forward. Both work
 * on next_label_, first_sheet_ and stalled_, so each sheet must be filled before the next one is
 * asked for.
 */
#include "printing/label_paging.h"

#include "model/debug_log.h"
#include "printing/avery_page_j8165.h"
#include "printing/avery_page_l7654.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace Skorvan {

std::shared_ptr<avery_page> make_avery_page(avery_sheet_kind kind, const DataModels::application_settings& settings,
                                            label_view_factory& views)
{
    if (kind == avery_sheet_kind::j8165) {
        return std::make_shared<avery_page_j8165>(settings, views);
    }
    // Every kind other than j8165 ends up here, so a new kind needs its own branch above.
    return std::make_shared<avery_page_l7654>(settings, views);
}

std::shared_ptr<avery_page> make_avery_page(std::string_view sheet_type_name,
                                            const DataModels::application_settings& settings, label_view_factory& views)
{
    if (sheet_type_name == avery_j8165_sheet.name) {
        return make_avery_page(avery_sheet_kind::j8165, settings, views);
    }
    if (sheet_type_name == avery_l7654_sheet.name) {
        return make_avery_page(avery_sheet_kind::l7654, settings, views);
    }
    return nullptr;
}

label_paging::label_paging(debug_log& log, const DataModels::application_settings& settings, label_view_factory& views)
    : dbg_log_(log), settings_(settings), views_(views)
{
}

void label_paging::start_job(avery_sheet_kind sheet, std::size_t label_count, std::int32_t skip_count)
{
    sheet_ = sheet;
    label_count_ = label_count;
    skip_count_ = skip_count < 0 ? 0 : skip_count;
    next_label_ = 0;
    first_sheet_ = true;
    stalled_ = false;
}

std::shared_ptr<avery_page> label_paging::next_page(const print_page* previous_page)
{
    // A null previous page rewinds the job, so one job can be paginated repeatedly, with the
    // skipped cells left empty again each time.
    if (previous_page == nullptr) {
        next_label_ = 0;
        first_sheet_ = true;
        stalled_ = false;
        log_adjustment_problems();
    }
    if (next_label_ >= label_count_ || stalled_) {
        return nullptr;
    }
    return make_avery_page(sheet_, settings_, views_);
}

void label_paging::fill_page(print_page& page, const content_maker& make_content)
{
    auto* sheet = dynamic_cast<avery_page*>(&page);
    if (sheet == nullptr) {
        throw std::logic_error("the label job was given a page that is no label sheet");
    }
    // Skipped cells go in without a body, on the first sheet only: with 8 cells and a skip count
    // of 10, all 8 stay empty and the other 2 are not carried over.
    if (first_sheet_) {
        first_sheet_ = false;
        for (std::int32_t skipped = 0; skipped < skip_count_; ++skipped) {
            if (!sheet->add_label(sheet->create_label())) {
                break;
            }
        }
    }
    const std::size_t first = next_label_;
    // The counter moves only after the sheet accepts the cell. With 10 labels on sheets of 8,
    // label 8 is made, refused and made again for the next sheet, so make_content must bear being
    // called twice for one index.
    while (next_label_ < label_count_) {
        auto cell = sheet->create_label();
        cell->set_body(make_content(next_label_));
        if (!sheet->add_label(std::move(cell))) {
            break;
        }
        ++next_label_;
    }
    // Taking no label is normal when skipped cells fill the whole first sheet, hence the test
    // against labels_per_sheet. Otherwise stalled_ makes next_page return none.
    if (next_label_ == first && next_label_ < label_count_ && skip_count_ < sheet->labels_per_sheet()) {
        dbg_log_.log("label sheet " + sheet->name() + " took no label; the job stops here");
        stalled_ = true;
    }
}

void label_paging::log_adjustment_problems() const
{
    const std::string_view name = sheet_ == avery_sheet_kind::j8165 ? avery_j8165_sheet.name : avery_l7654_sheet.name;
    const auto record = settings_.find_label_settings(name);
    if (record == nullptr) {
        dbg_log_.log("no label settings for " + std::string(name) + ": printing without adjustments");
        return;
    }
    for (const double adjustment : {record->top_adj_mm(), record->left_adj_mm(), record->label_width_adj_mm(),
                                    record->label_height_adj_mm(), record->column_adj_mm(), record->row_adj_mm()}) {
        if (!std::isfinite(adjustment)) {
            dbg_log_.log("label settings for " + std::string(name) + " hold an adjustment that is not a number: it counts as 0");
            return;
        }
    }
}

}  // namespace Skorvan
