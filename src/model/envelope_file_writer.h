#pragma once

#include "model/atomic_file.h"
#include "model/rc4_keystream_cache.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace Skorvan::data_file {

// Writes a data file's envelope (the Base64 of the RC4 encipherment of its JSON text) while the
// text is being made: each piece of text handed on is enciphered, encoded and written at once, so
// a large show's text and envelope are never held whole, and the disk is busy while the rest is
// made. `path` is replaced only by commit() (see atomic_file::replacement).
class envelope_file_writer {
public:
    // Every piece but the last holds this many bytes: a whole number of Base64's 3-byte groups
    // (1 MB of digits), so the pieces' digits join into those of the whole text.
    static constexpr std::size_t piece_bytes = std::size_t{3} << 18;

    // `digits` is the room each piece's Base64 is made in, kept by the caller for the next file.
    envelope_file_writer(const std::filesystem::path& path, std::string_view key, std::string& digits);

    // Enciphers `piece` where it lies and writes its digits; false once the file could not be
    // written. Throws std::logic_error for a piece after a short one.
    bool write(std::span<char> piece);
    // False when any piece, or the replacement, failed; the old file is then untouched.
    bool commit() { return file_.commit(); }

private:
    atomic_file::replacement file_;
    rc4_keystream_cache::running_cipher cipher_;
    std::string& digits_;
    bool short_piece_written_ = false;
};

}  // namespace Skorvan::data_file
