#pragma once

#include <string>
#include <vector>

namespace Skorvan {

// The texts of one report grid: its column headers and, for each row, one text per column. A
// body takes the texts once when it is given its rows, so a row changed after the page was laid
// out keeps its printed text.
struct report_table {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
};

}  // namespace Skorvan
