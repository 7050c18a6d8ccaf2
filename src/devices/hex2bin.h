#pragma once

// Turns the Intel HEX text of a firmware image into the bytes the unit stores: an array indexed by
// address, as long as the highest address written plus one, zero where no record wrote.
//
//     hex2bin converter;
//     auto image = converter.convert(text);   // none: converter.error() says which line was bad
//
// A firmware image is flashed into a unit that fires explosives, so the text is read strictly:
// every record must be one whole line with a valid checksum, a known type and the length its type
// requires, and any malformed record rejects the whole image. Records after an end-of-file record
// are still converted (images joined from several files carry one in the middle), but a text
// with records and no end-of-file record at all is taken as cut short.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

class hex2bin {
public:
    static constexpr std::uint32_t binary_capacity = 0x40000;

    enum byte_states : std::int32_t {
        BYTE_STATES_COLON = 0,
        BYTE_STATES_LINE_LEN = 1,
        BYTE_STATES_ADDR_HI = 2,
        BYTE_STATES_ADDR_LO = 3,
        BYTE_STATES_RECORD_TYPE = 4,
        BYTE_STATES_LINE_DATA = 5,
        BYTE_STATES_CRC = 6,
        BYTE_STATES_EXT_SEG_ADDR_HI = 7,
        BYTE_STATES_EXT_SEG_ADDR_LO = 8,
        BYTE_STATES_EXT_LIN_ADDR_HI = 9,
        BYTE_STATES_EXT_LIN_ADDR_LO = 10,
        BYTE_STATES_SKIPPED_DATA = 11,  // payload of a start-address record, which changes nothing
    };

    // One conversion at a time per instance. None when any record is malformed or writes beyond
    // the image; an empty text gives an empty image.
    std::optional<std::vector<std::uint8_t>> convert(std::string_view text);

    // Why the last conversion gave none (empty after a good one).
    const std::string& error() const { return error_; }

private:
    void state_reset();
    void hex_digit_state_reset();
    void line_process(std::string_view line);
    void hex_digit_process(char c);
    void byte_process(std::uint8_t b);
    void record_type_process(std::uint8_t type);
    void line_data_process(std::uint8_t b);
    static std::optional<std::uint8_t> hex_digit_to_byte(char c);
    void fail(std::string why);
    bool errors() const { return !error_.empty(); }

    std::vector<std::uint8_t> binary_;
    std::uint32_t binary_size_ = 0;
    std::string error_;
    std::size_t line_number_ = 0;
    std::size_t records_ = 0;
    bool end_of_file_seen_ = false;

    bool hex_digit_state_ = false;  // the next digit is the low nibble
    std::uint8_t hex_byte_ = 0;
    byte_states byte_state_ = BYTE_STATES_COLON;
    std::uint32_t line_sum_ = 0;
    std::uint32_t line_base_addr_ = 0;
    std::uint8_t line_length_ = 0;
    std::uint32_t line_addr_ = 0;
    std::uint8_t line_record_type_ = 0;
};

}  // namespace Skorvan
