/*
 * Enciphers each piece of text in place, turns it into Base64 digits and hands those to the
 * replacement file, so pieces must come in text order.
 */
#include "model/envelope_file_writer.h"

#include "model/base64.h"

#include <stdexcept>

namespace Skorvan::data_file {

envelope_file_writer::envelope_file_writer(const std::filesystem::path& path, std::string_view key, std::string& digits)
    : file_(path),
      cipher_(rc4_keystream_cache::shared(), std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size())),
      digits_(digits)
{
}

bool envelope_file_writer::write(std::span<char> piece)
{
    if (short_piece_written_) {
        throw std::logic_error("envelope_file_writer: a piece after the last");
    }
    // Base64 pads a piece that is not whole 3-byte groups, and padding may stand only at the end;
    // an empty piece counts as the last too.
    short_piece_written_ = piece.size() != piece_bytes;
    const auto bytes = std::span(reinterpret_cast<std::uint8_t*>(piece.data()), piece.size());
    cipher_.apply(bytes);
    base64::encode_into(bytes, digits_);
    return file_.write(std::span(reinterpret_cast<const std::uint8_t*>(digits_.data()), digits_.size()));
}

}  // namespace Skorvan::data_file
