#pragma once

#include "printing/report_grid_body.h"
#include "printing/report_columns.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Skorvan {

// A report body over rows of one record kind, shown through a fixed set of columns. The cell
// texts are taken once, when the rows are given.
template <class Row>
class print_body_report : public report_grid_body {
public:
    using row_list = std::vector<std::shared_ptr<Row>>;

    print_body_report(debug_log& log, std::unique_ptr<print_body_view_interface> view,
                      std::span<const report_column<Row>> columns)
        : report_grid_body(log, std::move(view)), columns_(columns)
    {
        show_rows();
    }

    // The grid shows exactly these rows, in list order.
    void set_data(row_list rows)
    {
        data_list_ = std::move(rows);
        show_rows();
    }

    const row_list& data_list() const { return data_list_; }

protected:
    void release_rows() override
    {
        row_list().swap(data_list_);
        show_rows();
    }

private:
    void show_rows()
    {
        report_table table{report_headers(columns_), {}};
        table.rows.reserve(data_list_.size());
        for (const auto& row : data_list_) {
            table.rows.push_back(report_row_texts(columns_, row));
        }
        view_->show_table(table);
    }

    std::span<const report_column<Row>> columns_;
    row_list data_list_;
};

}  // namespace Skorvan
