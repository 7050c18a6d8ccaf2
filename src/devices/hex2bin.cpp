/*
 * Decodes the text with a state machine fed one character at a time. `convert` cuts out lines,
 * `line_process` checks each line's frame, `hex_digit_process` pairs digits into bytes, and
 * `byte_process` sends each byte where `byte_state_` says it belongs. The base address carries
 * over from record to record, while the sum and the digit state restart at each colon. The stored
 * error text doubles as the stop flag: once it is set, the loops end and the image is dropped.
 */
#include "devices/hex2bin.h"

#include <algorithm>

namespace Skorvan {
namespace {

constexpr std::uint8_t record_data = 0;
constexpr std::uint8_t record_end_of_file = 1;
constexpr std::uint8_t record_extended_segment_address = 2;
constexpr std::uint8_t record_start_segment_address = 3;
constexpr std::uint8_t record_extended_linear_address = 4;
constexpr std::uint8_t record_start_linear_address = 5;

constexpr std::uint8_t address_record_length = 2;
constexpr std::uint8_t start_address_record_length = 4;

std::string_view trimmed(std::string_view line)
{
    // '\r' is listed so that lines ending in CR LF decode like plain ones; '\n' is not needed
    // because `convert` splits there.
    constexpr std::string_view blanks = " \t\r\v\f";
    const auto first = line.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = line.find_last_not_of(blanks);
    return line.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> hex2bin::convert(std::string_view text)
{
    state_reset();
    while (!text.empty() && !errors()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        // A last line without a newline takes the whole remainder, and emptying `text` then ends
        // the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++line_number_;
        line_process(trimmed(line));
    }
    // Blank lines do not count as records, so a text of blank lines gives an empty image rather
    // than this error.
    if (!errors() && records_ > 0 && !end_of_file_seen_) {
        fail("no end-of-file record: the text is cut short");
    }
    if (errors()) {
        binary_.clear();
        return std::nullopt;
    }
    // Cuts the full-size buffer down to the highest address written plus one: a single record of 4
    // bytes at 0x0010 leaves 20 bytes, the first 16 of them zero.
    binary_.resize(binary_size_);
    return std::move(binary_);
}

void hex2bin::state_reset()
{
    // The buffer is filled to capacity up front, so records can come in any address order. It must
    // be rebuilt for each conversion, since the last one moved it out or cleared it.
    binary_.assign(binary_capacity, 0x00);
    binary_size_ = 0;
    error_.clear();
    line_number_ = 0;
    records_ = 0;
    end_of_file_seen_ = false;
    byte_state_ = BYTE_STATES_LINE_LEN;
    line_base_addr_ = 0;
    hex_digit_state_reset();
}

void hex2bin::hex_digit_state_reset()
{
    hex_digit_state_ = false;
    hex_byte_ = 0;
}

void hex2bin::line_process(std::string_view line)
{
    if (line.empty()) {
        return;
    }
    if (line.front() != ':') {
        fail("not a record");
        return;
    }
    // Feeding the colon restarts the sum and the states for this record.
    hex_digit_process(':');
    for (const char c : line.substr(1)) {
        if (c == ':') {
            fail("a second record on the line");
            return;
        }
        hex_digit_process(c);
        if (errors()) {
            return;
        }
    }
    // A whole record ends in the colon state with no digit pending; an odd digit count or a
    // missing checksum leaves one of the two otherwise.
    if (hex_digit_state_ || byte_state_ != BYTE_STATES_COLON) {
        fail("incomplete record");
        return;
    }
    ++records_;
}

void hex2bin::hex_digit_process(char c)
{
    if (c == ':') {
        line_sum_ = 0;
        byte_state_ = BYTE_STATES_LINE_LEN;
        hex_digit_state_reset();
        return;
    }
    const auto value = hex_digit_to_byte(c);
    if (!value) {
        fail("not a hexadecimal digit");
        return;
    }
    if (!hex_digit_state_) {
        // The high digit comes first: for "3A" this holds 0x30, and the next digit makes it 0x3A.
        hex_byte_ = static_cast<std::uint8_t>(*value << 4);
        hex_digit_state_ = true;
        return;
    }
    const auto b = static_cast<std::uint8_t>(hex_byte_ | *value);
    hex_digit_state_reset();
    byte_process(b);
}

std::optional<std::uint8_t> hex2bin::hex_digit_to_byte(char c)
{
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    return std::nullopt;
}

void hex2bin::byte_process(std::uint8_t b)
{
    // The checksum byte is summed too, which brings the low byte of a good record's sum to zero:
    // ":00000001FF" gives 0x01 + 0xFF = 0x100.
    line_sum_ += b;
    switch (byte_state_) {
    case BYTE_STATES_LINE_LEN:
        line_length_ = b;
        line_addr_ = 0;
        byte_state_ = BYTE_STATES_ADDR_HI;
        break;
    case BYTE_STATES_ADDR_HI:
        line_addr_ = b;
        byte_state_ = BYTE_STATES_ADDR_LO;
        break;
    case BYTE_STATES_ADDR_LO:
        // With base 0x10000 and address bytes 0x12 and 0x34, the record starts at 0x11234.
        line_addr_ = line_base_addr_ + line_addr_ * 256U + b;
        byte_state_ = BYTE_STATES_RECORD_TYPE;
        break;
    case BYTE_STATES_RECORD_TYPE:
        record_type_process(b);
        break;
    case BYTE_STATES_LINE_DATA:
        line_data_process(b);
        break;
    case BYTE_STATES_SKIPPED_DATA:
        if (--line_length_ == 0) {
            byte_state_ = BYTE_STATES_CRC;
        }
        break;
    case BYTE_STATES_CRC:
        // Data bytes are already in the buffer by now; a bad sum does no lasting harm because
        // `convert` then discards the entire image.
        if ((line_sum_ & 0xFFU) != 0) {
            fail("checksum mismatch");
            return;
        }
        if (line_record_type_ == record_end_of_file) {
            end_of_file_seen_ = true;
        }
        byte_state_ = BYTE_STATES_COLON;
        break;
    case BYTE_STATES_EXT_SEG_ADDR_HI:
        line_base_addr_ = b;
        byte_state_ = BYTE_STATES_EXT_SEG_ADDR_LO;
        break;
    case BYTE_STATES_EXT_SEG_ADDR_LO:
        // Replaces the earlier base instead of adding to it: bytes 0x10 and 0x00 give 0x1000 * 16
        // = 0x10000.
        line_base_addr_ = ((line_base_addr_ * 256U) + b) * 16U;
        byte_state_ = BYTE_STATES_CRC;
        break;
    case BYTE_STATES_EXT_LIN_ADDR_HI:
        line_base_addr_ = b;
        byte_state_ = BYTE_STATES_EXT_LIN_ADDR_LO;
        break;
    case BYTE_STATES_EXT_LIN_ADDR_LO:
        // Bytes 0x00 and 0x01 give 0x10000; even 0xFFFF, shifted up this way, fits in 32 bits.
        line_base_addr_ = ((line_base_addr_ * 256U) + b) * 65536U;
        byte_state_ = BYTE_STATES_CRC;
        break;
    case BYTE_STATES_COLON:
        fail("bytes after the record's checksum");
        break;
    }
}

void hex2bin::record_type_process(std::uint8_t type)
{
    line_record_type_ = type;
    // On a mismatch the state stays as it was, and the recorded error keeps further digits from
    // being processed.
    const auto require_length = [&](std::uint8_t length) {
        if (line_length_ != length) {
            fail("record length does not suit its type");
        }
        return !errors();
    };
    switch (type) {
    case record_data:
        // An empty data record must go straight to its checksum: the countdown in
        // `line_data_process` would wrap from 0 to 255.
        byte_state_ = line_length_ == 0 ? BYTE_STATES_CRC : BYTE_STATES_LINE_DATA;
        break;
    case record_end_of_file:
        if (require_length(0)) {
            byte_state_ = BYTE_STATES_CRC;
        }
        break;
    case record_extended_segment_address:
        if (require_length(address_record_length)) {
            byte_state_ = BYTE_STATES_EXT_SEG_ADDR_HI;
        }
        break;
    case record_extended_linear_address:
        if (require_length(address_record_length)) {
            byte_state_ = BYTE_STATES_EXT_LIN_ADDR_HI;
        }
        break;
    case record_start_segment_address:
    case record_start_linear_address:
        if (require_length(start_address_record_length)) {
            byte_state_ = BYTE_STATES_SKIPPED_DATA;
        }
        break;
    default:
        fail("unknown record type " + std::to_string(type));
        break;
    }
}

void hex2bin::line_data_process(std::uint8_t b)
{
    // Tested for each byte, so a record that starts inside the image but runs past 0x3FFFF fails
    // at its first byte outside.
    if (line_addr_ >= binary_capacity) {
        fail("address beyond the image");
        return;
    }
    binary_[line_addr_] = b;
    ++line_addr_;
    // Takes the maximum because a later record may write at a lower address.
    binary_size_ = std::max(binary_size_, line_addr_);
    if (--line_length_ == 0) {
        byte_state_ = BYTE_STATES_CRC;
    }
}

void hex2bin::fail(std::string why)
{
    // Keeps the first reason only. The line prefix also guarantees a non-empty text, which
    // `errors` relies on.
    if (error_.empty()) {
        error_ = "line " + std::to_string(line_number_) + ": " + std::move(why);
    }
}

}  // namespace Skorvan
