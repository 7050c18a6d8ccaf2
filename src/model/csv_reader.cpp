/*
 * Parses text held whole in memory with one forward index, which read_field, read_record and
 * skip_white_space all move. read_field consumes the delimiter or line end that closes a field and
 * reports which it was; read_record keeps calling it until a line end, the end of the text or an
 * error. Loading a text replaces the old one and puts the index back to its start.
 */
#include "model/csv_reader.h"

#include "model/atomic_file.h"

#include <stdexcept>
#include <utility>

namespace Skorvan {
namespace {

constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";
constexpr char quote = '"';

}  // namespace

csv_reader::csv_reader(const debug_log& log) : dbg_log(log) {}

std::int32_t csv_reader::read(const std::filesystem::path& file)
{
    const auto bytes = atomic_file::read(file);
    if (!bytes) {
        // A failed read leaves the previous text and index as they were.
        return -1;
    }
    return read_string(std::string(bytes->begin(), bytes->end()));
}

std::int32_t csv_reader::read_string(std::string text)
{
    file_text = std::move(text);
    file_text_index = std::string_view(file_text).starts_with(utf8_byte_order_mark) ? utf8_byte_order_mark.size() : 0;
    return 0;
}

std::size_t csv_reader::line_end_length() const
{
    const std::string_view rest = std::string_view(file_text).substr(file_text_index);
    if (rest.starts_with(line_break)) {
        return line_break.size();
    }
    return rest.starts_with('\n') ? 1 : 0;
}

field_result csv_reader::read_field()
{
    // Running out of text counts as a normal end. After the line end of "a\r\n", a further call
    // therefore gives one empty field marked end of file.
    field_result field{{}, field_result_code_okay_end_of_file};
    bool quoting = false;
    bool was_quoted = false;  // a quoted part has closed in this field
    while (file_text_index < file_text.size()) {
        const char c = file_text[file_text_index];
        if (!quoting && c == field_delimeter) {
            ++file_text_index;
            field.result = field_result_code_okay_more;
            return field;
        }
        if (!quoting) {
            if (const std::size_t length = line_end_length(); length > 0) {
                file_text_index += length;
                field.result = field_result_code_okay_end_of_line;
                return field;
            }
        }
        ++file_text_index;
        if (c == quote) {
            if (!quoting) {
                if (refuse_stray_quotes_ && (!field.value.empty() || was_quoted)) {
                    field.result = field_result_code_error;
                    return field;
                }
                quoting = true;
            } else if (file_text_index < file_text.size() && file_text[file_text_index] == quote) {
                // The field "a""b" yields a"b: the first quote of the pair is added and the second
                // skipped.
                field.value += quote;
                ++file_text_index;
            } else {
                quoting = false;
                was_quoted = true;
            }
            continue;
        }
        if (refuse_stray_quotes_ && was_quoted && !quoting) {
            field.result = field_result_code_error;
            return field;
        }
        field.value += c;
    }
    // Text that ends inside an open quote is an error in either mode.
    if (quoting) {
        field.result = field_result_code_error;
    }
    return field;
}

record_result csv_reader::read_record(const std::vector<std::string>* headers)
{
    record_result record;
    for (std::size_t column = 0;; ++column) {
        field_result field = read_field();
        if (field.result == field_result_code_error) {
            // The fields read so far stay in the record, and the index stays where the error
            // stopped it, so the next read does not start at the next line by itself.
            record.result = record_result_code_error;
            return record;
        }
        const field_result_codes code = field.result;
        // Names and numbers share one key space: with headers {"1"} the second column also gets
        // key "1", and emplace refuses it.
        std::string key = headers && column < headers->size() ? (*headers)[column] : std::to_string(column);
        if (!record.fields.emplace(std::move(key), std::move(field)).second) {
            record.result = record_result_code_error;
            return record;
        }
        if (code == field_result_code_okay_end_of_file) {
            record.result = record_result_code_okay_end_of_file;
            return record;
        }
        if (code == field_result_code_okay_end_of_line) {
            record.result = record_result_code_okay_end_of_line;
            return record;
        }
    }
}

void csv_reader::skip_white_space()
{
    // Stops at a line end, which is not in white_space. Blanks that run to the end of the text
    // also throw.
    while (file_text_index < file_text.size() && white_space.find(file_text[file_text_index]) != std::string::npos) {
        ++file_text_index;
    }
    if (file_text_index >= file_text.size()) {
        throw std::out_of_range("EOF");
    }
}

}  // namespace Skorvan
