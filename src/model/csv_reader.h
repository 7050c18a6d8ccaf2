#pragma once

#include "model/debug_log.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

enum field_result_codes : std::int32_t {
    field_result_code_error = 0,
    field_result_code_okay_more = 1,         // a delimiter followed
    field_result_code_okay_end_of_line = 2,
    field_result_code_okay_end_of_file = 3,
};

struct field_result {
    std::string value;
    field_result_codes result = field_result_code_error;
};

enum record_result_codes : std::int32_t {
    record_result_code_error = 0,
    record_result_code_okay_end_of_line = 1,
    record_result_code_okay_end_of_file = 2,
};

struct record_result {
    std::map<std::string, field_result> fields;
    record_result_codes result = record_result_code_error;
};

// Splits comma-separated UTF-8 text into records and fields; the importers give them meaning.
// Outside quotes CR LF or a lone LF ends a record (files from Linux and macOS end lines with LF
// only); a lone CR is an ordinary character. Quoting may start anywhere in a field; inside quotes
// delimiters and line ends belong to the value and "" is one quote. A leading byte-order mark is
// skipped. White space is kept.
class csv_reader {
public:
    explicit csv_reader(const debug_log& log);

    // Reads the whole file (opened read-only) and starts at its beginning: 0, or -1 when it
    // cannot be read.
    std::int32_t read(const std::filesystem::path& file);
    std::int32_t read_string(std::string text);

    field_result read_field();
    // Fields keyed by `headers` where it has an entry for the column, by the column number as
    // text otherwise. Two columns with one key make the record an error.
    record_result read_record(const std::vector<std::string>* headers = nullptr);
    record_result read_record(const std::vector<std::string>& headers) { return read_record(&headers); }

    // Advances over blanks and tabs; throws std::out_of_range("EOF") at the end of the text.
    void skip_white_space();

    // When on, a quote that opens in the middle of a field, or text after a closing quote, makes
    // the field an error instead of being joined to the value, so a mangled record cannot pass
    // for a good one.
    void set_refuse_stray_quotes(bool refuse) { refuse_stray_quotes_ = refuse; }

private:
    // Length of the line end at the index outside quotes: 2 for CR LF, 1 for LF, 0 for none.
    std::size_t line_end_length() const;

    const debug_log& dbg_log;
    char field_delimeter = ',';
    std::string white_space = " \t";
    std::string line_break = "\r\n";
    std::string file_text;
    std::size_t file_text_index = 0;
    bool refuse_stray_quotes_ = false;
};

}  // namespace Skorvan
