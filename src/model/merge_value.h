#pragma once

#include "model/date_format_text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan::DataModels {

class merge_sort_criterion;

// A typed value a merge tag is replaced by. It renders itself under the options written in the
// tag and compares itself with another value of its kind for sorting; rendering never throws:
// a format or culture it cannot use gives its kind's error text.
class merge_value {
public:
    virtual ~merge_value() = default;

    // The base renders the empty text.
    virtual std::string get_value(std::string_view options) const;
    // Negative when this value sorts before mv2, 0 together, positive after; negated for a
    // descending criterion. The base orders the two texts for empty options under the current
    // culture.
    virtual std::int32_t compare_to(const merge_value& mv2, const merge_sort_criterion& criterion) const;
};

// Options "C" upper-case and "c" lower-case the text by the current culture; any other options
// leave it as it is.
class text_merge_value : public merge_value {
public:
    explicit text_merge_value(std::string d) : d(std::move(d)) {}

    std::string get_value(std::string_view options) const override;

private:
    std::string d;
};

// Options "format" or "format:culture" (e.g. "N2:de-DE"); with more parts the general format of
// the current culture.
class number_merge_value : public merge_value {
public:
    explicit number_merge_value(double d) : d(d) {}

    std::string get_value(std::string_view options) const override;
    std::int32_t compare_to(const merge_value& mv2, const merge_sort_criterion& criterion) const override;

    static constexpr std::string_view error_text = "NUMBER_FORMAT_ERROR";

private:
    double d;
};

// Options "separator", "separator:format" or "separator:format:culture"; with more parts only
// the separator is used.
class number_list_merge_value : public merge_value {
public:
    explicit number_list_merge_value(std::vector<double> l) : list(std::move(l)) {}

    std::string get_value(std::string_view options) const override;
    std::int32_t compare_to(const merge_value& mv2, const merge_sort_criterion& criterion) const override;

    static constexpr std::string_view error_text = "NUMBER_LIST_FORMAT_ERROR";

private:
    std::vector<double> list;
};

// Options "format" or "format:culture"; a format therefore holds no ":".
class date_merge_value : public merge_value {
public:
    explicit date_merge_value(merge_date_time d) : d(d) {}

    std::string get_value(std::string_view options) const override;
    std::int32_t compare_to(const merge_value& mv2, const merge_sort_criterion& criterion) const override;

    static constexpr std::string_view error_text = "DATE_TIME_FORMAT_ERROR";

private:
    merge_date_time d;
};

}  // namespace Skorvan::DataModels
