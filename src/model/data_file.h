#pragma once

// The enciphered envelope every data file keeps its record in, and the four file operations each
// format is built from. A text format is a few lines:
//
//     inline constexpr data_file::wrapper_format material_file_format{
//         build_settings::materials_file_key, 1, "material_items"};
//
//     int save(const observable_collection<material_item>& items)
//     {
//         return data_file::save_local("materials.skm", material_file_format, items);
//     }
//     observable_collection<material_item> load()
//     {
//         auto items = data_file::load_local<observable_collection<material_item>>("materials.skm", material_file_format);
//         return items ? std::move(*items) : built_in_defaults();
//     }
//     // Picked files: data_file::export_to(path, format, payload) and
//     // data_file::import_from<Payload>(path, format).
//
// The wrapper record written is {"file_version": version, "<payload member>": payload}. A format
// whose wrapper is not of that shape gives its own record (see json_record.h) to the
// *_record functions, and binary formats put encode_envelope's text in a length-prefixed string
// and write it with atomic_file::replace.
//
// Results: saves and exports give 0 when written, -1 when anything failed, and never leave a
// half-written file; local loads give none when the file is missing, empty, holds no record or
// cannot be read (the caller then takes its built-in default), and an unreadable local file is
// first renamed "<name>.unreadable-YYYYMMDD-HHMMSS" so the next save cannot destroy it; imports
// of picked files give none on any failure. Nothing throws and nothing is logged.

#include "model/atomic_file.h"
#include "model/json_record.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Skorvan::data_file {

struct wrapper_format {
    std::string_view key;
    std::int32_t version;
    std::string_view payload_member;
};

// SKORVAN_DATA_DIR when set, else $XDG_DATA_HOME/skorvan, else ~/.local/share/skorvan.
std::filesystem::path local_folder();

// The Base64 text of the RC4 encipherment of the record's JSON text.
std::string encode_envelope(const json& record, std::string_view key);
// The same from the record's JSON text, enciphered where it lies (see json_text_of).
std::string encode_envelope_text(std::string json_text, std::string_view key);

// The JSON inside an envelope text; a JSON null for an empty text. Throws json_read_error when
// the text is not Base64, does not decipher to JSON, or is not valid UTF-8.
json decode_envelope(std::string_view text, std::string_view key);
// The deciphered JSON text inside an envelope text, with room for the fast reader past its end
// (read_json_text). Throws json_read_error when the text is not Base64.
std::string decode_envelope_text(std::string_view text, std::string_view key);

// Reads the envelope a file holds into `plain`, its JSON text deciphered, with room for the fast
// reader past its end; the file is read and deciphered a piece at a time, and `plain`'s room is
// used again. False when the file cannot be read (or is missing); throws json_read_error when the
// file is not Base64.
bool read_envelope_file_text(const std::filesystem::path& path, std::string_view key, std::string& plain);

// Runs `read` (generic over json and json_element, see read_json_text) on the record inside an
// envelope text; a JSON null for an empty text. Throws json_read_error as decode_envelope does.
template <class Read>
auto read_envelope_record(std::string_view text, std::string_view key, Read&& read)
{
    const std::string plain = decode_envelope_text(text, key);
    if (plain.empty()) {
        return read(json());
    }
    return read_json_text(plain, read);
}

// Renames an unreadable local file aside; false when that failed.
bool set_aside_unreadable(const std::filesystem::path& path);

namespace detail {

// The text buffer of one reading: the thread's kept one (see kept_buffer.h), or one of its own for
// a reading started inside another.
class read_text_buffer {
public:
    read_text_buffer();
    ~read_text_buffer();
    read_text_buffer(const read_text_buffer&) = delete;
    read_text_buffer& operator=(const read_text_buffer&) = delete;

    std::string& text() { return *text_; }

private:
    std::string own_;
    std::string* text_;
};

int write_envelope(const std::filesystem::path& path, std::string_view key, const json& record);
// The file's JSON; a JSON null for no record. Throws json_read_error when the file cannot be
// decoded; none when it cannot be read at all (or is missing).
std::optional<json> read_envelope(const std::filesystem::path& path, std::string_view key);
std::filesystem::path local_path(std::string_view file_name);
bool prepare_local_folder();

template <class Payload>
json wrap(const wrapper_format& format, const Payload& payload)
{
    json_writer out;
    out.field("file_version", format.version).field(json_member_name(format.payload_member), payload);
    return out.take();
}

// None when the wrapper holds no record or no payload. Throws json_read_error.
template <class Payload, class Value>
std::optional<Payload> unwrap(const wrapper_format& format, const Value& wrapper)
{
    if (wrapper.is_null()) {
        return std::nullopt;
    }
    if (!wrapper.is_object()) {
        throw json_read_error("wrapper is not a record");
    }
    std::int32_t version = 0;
    std::optional<Payload> payload;
    json_reader in(wrapper);
    in.field("file_version", version).field(format.payload_member, payload);
    in.finish();
    return payload;
}

// Runs `read` on the file's JSON (see read_envelope_record); none when the file is missing or
// holds no record. Throws when the file cannot be decoded or `read` refuses it.
template <class Result, class Read>
std::optional<Result> read_with(const std::filesystem::path& path, std::string_view key, Read&& read)
{
    read_text_buffer buffer;
    std::string& plain = buffer.text();
    if (!read_envelope_file_text(path, key, plain)) {
        return std::nullopt;
    }
    if (plain.empty()) {
        return read(json());
    }
    return read_json_text(plain, read);
}

// The same for a local file; an unreadable one is set aside and gives none.
template <class Result, class Read>
std::optional<Result> load_local_with(std::string_view file_name, std::string_view key, Read&& read)
{
    const auto path = local_path(file_name);
    try {
        return read_with<Result>(path, key, std::forward<Read>(read));
    } catch (const std::exception&) {
        set_aside_unreadable(path);
        return std::nullopt;
    }
}

// The same for a picked file; any failure gives none.
template <class Result, class Read>
std::optional<Result> import_with(const std::filesystem::path& path, std::string_view key, Read&& read)
{
    try {
        return read_with<Result>(path, key, std::forward<Read>(read));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace detail

// Records stored as they are (the record is the file's root).

template <class Record>
int save_local_record(std::string_view file_name, std::string_view key, const Record& record)
{
    try {
        return detail::prepare_local_folder() ? detail::write_envelope(detail::local_path(file_name), key, to_json_value(record)) : -1;
    } catch (...) {
        return -1;
    }
}

template <json_record Record>
std::optional<Record> load_local_record(std::string_view file_name, std::string_view key)
{
    return detail::load_local_with<Record>(file_name, key, [](const auto& j) { return record_from_json<Record>(j); });
}

template <class Record>
int export_record(const std::filesystem::path& path, std::string_view key, const Record& record)
{
    try {
        return detail::write_envelope(path, key, to_json_value(record));
    } catch (...) {
        return -1;
    }
}

template <json_record Record>
std::optional<Record> import_record(const std::filesystem::path& path, std::string_view key)
{
    return detail::import_with<Record>(path, key, [](const auto& j) { return record_from_json<Record>(j); });
}

// Payloads stored in the common {"file_version", payload} wrapper.

template <class Payload>
int save_local(std::string_view file_name, const wrapper_format& format, const Payload& payload)
{
    try {
        return detail::prepare_local_folder()
                   ? detail::write_envelope(detail::local_path(file_name), format.key, detail::wrap(format, payload))
                   : -1;
    } catch (...) {
        return -1;
    }
}

template <class Payload>
std::optional<Payload> load_local(std::string_view file_name, const wrapper_format& format)
{
    return detail::load_local_with<Payload>(file_name, format.key,
                                            [&](const auto& j) { return detail::unwrap<Payload>(format, j); });
}

template <class Payload>
int export_to(const std::filesystem::path& path, const wrapper_format& format, const Payload& payload)
{
    try {
        return detail::write_envelope(path, format.key, detail::wrap(format, payload));
    } catch (...) {
        return -1;
    }
}

template <class Payload>
std::optional<Payload> import_from(const std::filesystem::path& path, const wrapper_format& format)
{
    return detail::import_with<Payload>(path, format.key, [&](const auto& j) { return detail::unwrap<Payload>(format, j); });
}

}  // namespace Skorvan::data_file
