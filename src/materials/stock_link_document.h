#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

// One material's entry of a stock document.
struct stock_link_record {
    std::int32_t version = 1;
    std::string stock_link_id;
    double stock_level = 0.0;
    double unit_price = 0.0;
};

// The stock document a stock link names: JSON of a `stock_link_data` (version 1) holding a list
// of `stock_link_record` (version 1), read by the stock-link update and written from the database.
class stock_link_document {
public:
    static constexpr std::int32_t version = 1;

    // The first record of a version 1 document whose id equals `stock_link_id` ignoring case and
    // whose own version is 1. Text that is no such document gives none, never an exception; a
    // record whose price or stock level is missing, not a number or not finite counts as absent
    // (reading it as 0 would silently zero the price).
    static std::optional<stock_link_record> find_record(std::string_view body, std::string_view stock_link_id);

    // The document of `records` as the page writes it: two blanks of indentation, CRLF line
    // breaks, whole numbers with ".0", `product_link` null.
    static std::string write_text(const std::vector<stock_link_record>& records);
};

}  // namespace Skorvan
