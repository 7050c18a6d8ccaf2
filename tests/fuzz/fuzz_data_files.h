#pragma once

// What the data-file targets share. Each reads its first byte as the form of the rest: the
// whole file as stored, or the record's JSON text that the target enciphers and wraps as the
// writer would, so mutations reach the record readers and not only the Base64 layer. A value that
// reads is written back by the system's writer and must read back as the same record.

#include "fuzz_files.h"
#include "fuzz_input.h"
#include "model/data_file.h"
#include "model/json_record.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Skorvan::fuzzing {

enum class file_form { stored, json_text };

inline file_form form_of(fuzz_input& in) { return (in.byte() & 1) == 0 ? file_form::stored : file_form::json_text; }

// The local folder the loaders read and write (SKORVAN_DATA_DIR), emptied for every input.
inline std::filesystem::path fresh_local_folder()
{
    static const std::filesystem::path folder = [] {
        auto path = fuzz_folder() / "local";
        ::setenv("SKORVAN_DATA_DIR", path.c_str(), 1);
        return path;
    }();
    empty_folder(folder);
    return folder;
}

// A text data file as its writer stores it: the JSON text enciphered under the format's key.
inline std::string enveloped(std::string_view json_text, std::string_view key)
{
    return data_file::encode_envelope_text(std::string(json_text), key);
}

// The file bytes of the chosen form for a text data file.
inline std::string text_file_of(file_form form, std::span<const std::uint8_t> rest, std::string_view key)
{
    return form == file_form::stored ? std::string(text_of(rest)) : enveloped(text_of(rest), key);
}

template <class Value>
std::string record_text(const Value& value)
{
    return to_json_text(to_json_value(value));
}

// The fast reader reads a record's text as the tree does: the same record, or the same error.
template <class Record>
void check_fast_reader_agrees(std::string_view json_text)
{
    const auto outcome = [](auto&& read) -> std::string {
        try {
            const auto record = read();
            return record ? "record " + record_text(*record) : "none";
        } catch (const json_read_error& e) {
            return std::string("error ") + e.what();
        }
    };
    const std::string text(json_text);
    const auto tree = outcome([&] { return record_from_json<Record>(parse_json_text(text)); });
    const auto fast = outcome([&] { return read_json_text(text, [](const auto& root) { return record_from_json<Record>(root); }); });
    check(tree == fast, "the fast reader reads a record as the tree does");
}

// An unreadable local file is set aside, never destroyed: some file in the folder still holds its bytes.
inline bool folder_keeps(const std::filesystem::path& folder, std::string_view bytes)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string held{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (held == bytes) {
            return true;
        }
    }
    return false;
}

// Writes `file_bytes` as the local file `name`, runs the loader, and checks nothing was lost.
template <class Load>
auto load_local_file(std::string_view name, std::string_view file_bytes, Load&& load)
{
    const auto folder = fresh_local_folder();
    write_file(folder / name, file_bytes);
    auto loaded = std::forward<Load>(load)();
    check(folder_keeps(folder, file_bytes), "a local file the loader could not use is kept");
    return loaded;
}

}  // namespace Skorvan::fuzzing
