#pragma once

// How a host spreads the labels of a job over Avery sheets: sheets while labels remain; on the
// first sheet the cells the user said are used stay empty (cells with no content); then one content per label until the
// sheet refuses a cell. The design page's label jobs and the tests page through it:
//
//     get_page:      return paging.next_page(previous);   // null once every label is on a sheet
//     populate_page: paging.fill_page(page, [&](std::size_t i) { ...content of label i... });
//
// Printing never changes the label settings. A sheet type without a settings record prints with
// no adjustments, and a non-finite adjustment counts as 0; both are logged when a pagination
// starts.

#include "model/application_settings.h"
#include "platform/print_page.h"
#include "printing/avery_page.h"
#include "printing/label_sheet_views.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace Skorvan {

class debug_log;

enum class avery_sheet_kind { j8165, l7654 };

// A new sheet of the kind; none for a name that is neither sheet type's.
std::shared_ptr<avery_page> make_avery_page(avery_sheet_kind kind, const DataModels::application_settings& settings,
                                            label_view_factory& views);
std::shared_ptr<avery_page> make_avery_page(std::string_view sheet_type_name,
                                            const DataModels::application_settings& settings, label_view_factory& views);

class label_paging {
public:
    using content_maker = std::function<std::shared_ptr<print_element>(std::size_t label_index)>;

    label_paging(debug_log& log, const DataModels::application_settings& settings, label_view_factory& views);

    // A new job: `label_count` labels, the first `skip_count` cells of the first sheet left empty.
    void start_job(avery_sheet_kind sheet, std::size_t label_count, std::int32_t skip_count);

    // The next sheet, or none once every label is on a sheet. The first call of a pagination (no
    // previous page) starts again from the first label.
    std::shared_ptr<avery_page> next_page(const print_page* previous_page);
    // Fills a sheet made by next_page; `make_content` gives the content of one label.
    void fill_page(print_page& page, const content_maker& make_content);

    // The next label to print.
    std::size_t next_label() const { return next_label_; }

private:
    void log_adjustment_problems() const;

    debug_log& dbg_log_;
    const DataModels::application_settings& settings_;
    label_view_factory& views_;
    avery_sheet_kind sheet_ = avery_sheet_kind::l7654;
    std::size_t label_count_ = 0;
    std::int32_t skip_count_ = 0;
    std::size_t next_label_ = 0;
    bool first_sheet_ = true;
    // A sheet that took no label would make the next one take none either.
    bool stalled_ = false;
};

}  // namespace Skorvan
