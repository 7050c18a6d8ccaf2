/*
 * Reads one matching record out of stock document text and writes records back as text. Reading
 * checks the document first, then its entries until one passes, and a failed check never yields a
 * default value. Both directions spell the member names out separately, so a renamed member must
 * change in both.
 */
#include "materials/stock_link_document.h"

#include "model/json_record.h"
#include "model/text_compare.h"

#include <cmath>

namespace Skorvan {

namespace {

// Only a JSON integer passes, so 1.0 and "1" both fail. The type test must come before get, which
// throws on a string.
bool is_version_one(const json& record)
{
    const auto found = record.find("version");
    return found != record.end() && found->is_number_integer() && found->get<std::int64_t>() == stock_link_document::version;
}

std::optional<double> finite_number(const json& record, const char* key)
{
    const auto found = record.find(key);
    if (found == record.end() || !found->is_number()) {
        return std::nullopt;
    }
    const double value = found->get<double>();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<stock_link_record> usable_record(const json& record, std::string_view wanted_id)
{
    if (!record.is_object() || !is_version_one(record)) {
        return std::nullopt;
    }
    const auto id = record.find("stock_link_id");
    if (id == record.end() || !id->is_string() ||
        !DataModels::text_compare::equals_ignore_case(id->get_ref<const std::string&>(), wanted_id)) {
        return std::nullopt;
    }
    const auto stock_level = finite_number(record, "stock_level");
    const auto unit_price = finite_number(record, "unit_price");
    if (!stock_level || !unit_price) {
        return std::nullopt;
    }
    // The id keeps the document's spelling, not the caller's: a search for "ab1" that meets "AB1"
    // returns "AB1".
    return stock_link_record{stock_link_document::version, id->get<std::string>(), *stock_level, *unit_price};
}

}  // namespace

std::optional<stock_link_record> stock_link_document::find_record(std::string_view body, std::string_view stock_link_id)
{
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test turns into none.
    const json document = json::parse(body.begin(), body.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !is_version_one(document)) {
        return std::nullopt;
    }
    const auto records = document.find("stock_records");
    if (records == document.end() || !records->is_array()) {
        return std::nullopt;
    }
    // An unusable entry does not end the search: if the first of two entries with the wanted id
    // has a text as its price, the second can still be returned.
    for (const auto& record : *records) {
        if (auto found = usable_record(record, stock_link_id)) {
            return found;
        }
    }
    return std::nullopt;
}

std::string stock_link_document::write_text(const std::vector<stock_link_record>& records)
{
    json list = json::array();
    for (const auto& record : records) {
        json entry = json::object();
        entry["version"] = record.version;
        entry["stock_link_id"] = record.stock_link_id;
        entry["stock_level"] = record.stock_level;
        entry["unit_price"] = record.unit_price;
        entry["product_link"] = nullptr;
        list.push_back(std::move(entry));
    }
    json document = json::object();
    document["version"] = version;
    document["stock_records"] = std::move(list);

    // Bytes that are not valid UTF-8 become the replacement character instead of making dump
    // throw; other non-ASCII text stays unescaped.
    const std::string lf_text = document.dump(2, ' ', false, json::error_handler_t::replace);
    std::string text;
    text.reserve(lf_text.size() + lf_text.size() / 16);
    // Line breaks inside strings are already escaped by dump, so each raw newline here belongs to
    // the layout.
    for (const char c : lf_text) {
        if (c == '\n') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace Skorvan
