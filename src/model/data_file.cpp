/*
 * Turns JSON records into enciphered Base64 envelope files and back, and chooses the folder they
 * live in. Writing makes JSON text, enciphers it with RC4 and hands the envelope to an atomic
 * replace. Reading decodes the Base64 piece by piece into one string, deciphers that string in
 * place and then parses it. A per-thread buffer keeps its room between reads, and read_text_buffer
 * lends it to one reader at a time. A file that cannot be read is reported by the return value,
 * while text that is not Base64 throws json_read_error.
 */
#include "model/data_file.h"

#include "model/atomic_file.h"
#include "model/base64.h"
#include "model/base64_decoder.h"
#include "model/file_piece_reader.h"
#include "model/huge_page_advice.h"
#include "model/kept_buffer.h"
#include "model/rc4.h"
#include "model/time_source.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <span>
#include <pwd.h>
#include <system_error>
#include <utility>
#include <unistd.h>
#include <vector>

namespace Skorvan::data_file {
namespace {

constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";
constexpr std::string_view application_folder = "skorvan";
// A file is read and deciphered in pieces of this size, each still in the cache when it is
// decoded, so a large show's file is never held whole beside its text.
constexpr std::size_t envelope_piece_bytes = std::size_t{1} << 20;
// Names tried for a set-aside file when one of the same second exists already.
constexpr int set_aside_attempts = 100;

// An unset variable and one set to nothing both give an empty path, which callers take as "not
// set".
std::filesystem::path from_environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path home_folder()
{
    auto home = from_environment("HOME");
    if (!home.empty()) {
        return home;
    }
    // Without HOME, the user database is asked; the current directory is the last resort.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return std::filesystem::path(".");
}

// Local time to the second, 15 characters. Two calls within one second give the same stamp, which
// is why set_aside_unreadable adds numbers.
std::string set_aside_stamp()
{
    const auto now = std::chrono::system_clock::to_time_t(wall_time_source::system().now());
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

// Decodes the next piece of the envelope's Base64 onto the end of `plain`.
void append_decoded(base64_decoder::stream_decoder& decoder, std::string_view piece, std::string& plain)
{
    const std::size_t before = plain.size();
    // The decoder writes through a raw pointer, so the string first grows to the upper bound and
    // is then cut to the bytes written. The pointer is taken after the resize, which may move the
    // storage.
    plain.resize(before + base64_decoder::size_bound(piece));
    const auto written = decoder.feed(piece, reinterpret_cast<std::uint8_t*>(plain.data() + before));
    if (!written) {
        throw json_read_error("not Base64");
    }
    plain.resize(before + *written);
}

void finish_decoding(base64_decoder::stream_decoder& decoder, std::string& plain)
{
    // An incomplete last Base64 group holds one or two bytes, so this room is enough.
    std::uint8_t rest[2];
    const auto written = decoder.finish(rest);
    if (!written) {
        throw json_read_error("not Base64");
    }
    plain.append(reinterpret_cast<const char*>(rest), *written);
}

}  // namespace

std::filesystem::path local_folder()
{
    // The override is used as it stands, even when relative, and without the application folder
    // that the other two choices append.
    if (auto overridden = from_environment("SKORVAN_DATA_DIR"); !overridden.empty()) {
        return overridden;
    }
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (auto xdg = from_environment("XDG_DATA_HOME"); xdg.is_absolute()) {
        return xdg / application_folder;
    }
    return home_folder() / ".local" / "share" / application_folder;
}

std::string encode_envelope(const json& record, std::string_view key)
{
    return encode_envelope_text(to_json_text(record), key);
}

// Taken by value so that the temporary text from encode_envelope is moved along instead of copied.
std::string encode_envelope_text(std::string json_text, std::string_view key)
{
    return rc4::encrypt_owned(std::move(json_text), key);
}

std::string decode_envelope_text(std::string_view text, std::string_view key)
{
    if (text.starts_with(utf8_byte_order_mark)) {
        text.remove_prefix(utf8_byte_order_mark.size());
    }
    auto plain = rc4::decrypt(text, key, json_text_padding);
    if (!plain) {
        throw json_read_error("not Base64");
    }
    return std::move(*plain);
}

// On false after a failed read, `plain` may hold decoded but still enciphered bytes, so callers
// must not use it.
bool read_envelope_file_text(const std::filesystem::path& path, std::string_view key, std::string& plain)
{
    plain.clear();
    file_piece_reader file(path);
    if (!file.is_open()) {
        return false;
    }
    // Four Base64 characters carry three bytes. The division drops a partial group and the added 3
    // makes up for it: 10 characters give 2 * 3 + 3 = 9, enough for the 7 bytes they can hold. A
    // reused string that already has the room skips the reservation.
    if (const std::size_t room = file.size_when_opened() / 4 * 3 + 3 + json_text_padding; plain.capacity() < room) {
        plain.reserve(room);
        advise_huge_pages(plain.data(), plain.capacity());
    }
    thread_local std::vector<std::uint8_t> piece_buffer(envelope_piece_bytes);
    base64_decoder::stream_decoder decoder;
    // No value means the read failed; an empty piece means the end of the file. The byte order
    // mark can stand only at the start, so later pieces are not searched for it.
    for (bool first = true;; first = false) {
        const auto piece = file.next(piece_buffer);
        if (!piece) {
            return false;
        }
        if (piece->empty()) {
            break;
        }
        std::string_view text(reinterpret_cast<const char*>(piece->data()), piece->size());
        if (first && text.starts_with(utf8_byte_order_mark)) {
            text.remove_prefix(utf8_byte_order_mark.size());
        }
        append_decoded(decoder, text, plain);
    }
    finish_decoding(decoder, plain);
    // RC4's keystream runs on from byte to byte, so the joined text is deciphered in one call,
    // after the decoder has delivered its last bytes. The length does not change, which allows
    // doing it in place.
    rc4::apply(std::span(reinterpret_cast<std::uint8_t*>(plain.data()), plain.size()),
               std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()));
    return true;
}

json decode_envelope(std::string_view text, std::string_view key)
{
    const std::string plain = decode_envelope_text(text, key);
    // An empty text gives a default json value without reaching the parser.
    if (plain.empty()) {
        return json();
    }
    return parse_json_text(plain);
}

bool set_aside_unreadable(const std::filesystem::path& path)
{
    const std::string base = path.string() + ".unreadable-" + set_aside_stamp();
    // Tries the plain name, then "-1" up to "-99". The existence check matters because a POSIX
    // rename replaces an existing target file. The first free name settles the result: a failed
    // rename is not retried under another name.
    for (int attempt = 0; attempt < set_aside_attempts; ++attempt) {
        const std::filesystem::path aside = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        std::error_code error;
        if (std::filesystem::exists(aside, error)) {
            continue;
        }
        std::filesystem::rename(path, aside, error);
        return !error;
    }
    return false;
}

namespace detail {

int write_envelope(const std::filesystem::path& path, std::string_view key, const json& record)
{
    return atomic_file::replace(path, encode_envelope(record, key)) ? 0 : -1;
}

namespace {

// The flag marks the kept text as lent out on this thread.
thread_local std::string kept_read_text;
thread_local bool kept_read_text_in_use = false;

}  // namespace

// A second buffer made while the first is alive on the same thread uses its own string, so a
// nested read cannot overwrite the outer one's text.
read_text_buffer::read_text_buffer() : text_(kept_read_text_in_use ? &own_ : &kept_read_text)
{
    kept_read_text_in_use = true;
}

read_text_buffer::~read_text_buffer()
{
    // A buffer with its own string leaves the flag alone, as the outer borrower still holds the
    // kept text. Being a destructor, this also returns the loan when parsing throws.
    if (text_ == &kept_read_text) {
        empty_keeping_room(kept_read_text);
        kept_read_text_in_use = false;
    }
}

// No value means the file could not be read; a file with an empty text gives a default json value
// instead.
std::optional<json> read_envelope(const std::filesystem::path& path, std::string_view key)
{
    read_text_buffer buffer;
    if (!read_envelope_file_text(path, key, buffer.text())) {
        return std::nullopt;
    }
    return buffer.text().empty() ? json() : parse_json_text(buffer.text());
}

std::filesystem::path local_path(std::string_view file_name)
{
    // Only the last path component is kept, so "a/b.json" lands directly in the local folder;
    // joining an absolute path would otherwise discard that folder.
    return local_folder() / std::filesystem::path(file_name).filename();
}

bool prepare_local_folder()
{
    std::error_code error;
    // The error code is tested because create_directories also returns false when the folder
    // already exists.
    std::filesystem::create_directories(local_folder(), error);
    return !error;
}

}  // namespace detail
}  // namespace Skorvan::data_file
