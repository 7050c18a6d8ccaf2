// Firmware: the Intel HEX converter and the firmware image reader. The first byte picks the
// reader: HEX text straight to the converter, a firmware image file as stored, or HEX text the
// target puts into the file's layers itself, so mutations reach the converter through the reader.
// An image that converts is written back as HEX and must convert to the same bytes.
#include "build_settings.h"
#include "devices/hex2bin.h"
#include "devices/reprogram.h"
#include "fuzz_input.h"
#include "model/base64.h"
#include "model/debug_log.h"
#include "model/rc4.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Skorvan::fuzzing {
namespace {

using bytes = std::vector<std::uint8_t>;

void put_record(std::string& hex, std::uint8_t type, std::uint16_t address, std::span<const std::uint8_t> data)
{
    std::uint32_t sum = data.size() + (address >> 8) + (address & 0xFF) + type;
    char field[16];
    std::snprintf(field, sizeof field, ":%02zX%04X%02X", data.size(), address, type);
    hex += field;
    for (const std::uint8_t b : data) {
        std::snprintf(field, sizeof field, "%02X", b);
        hex += field;
        sum += b;
    }
    std::snprintf(field, sizeof field, "%02X\n", static_cast<unsigned>(-sum & 0xFF));
    hex += field;
}

// The whole image as data records of 16 bytes, with extended linear addresses above 64 KiB.
std::string hex_of(const bytes& image)
{
    std::string hex;
    std::uint32_t segment = 0;
    for (std::size_t at = 0; at < image.size(); at += 16) {
        if ((at >> 16) != segment) {
            segment = static_cast<std::uint32_t>(at >> 16);
            const std::uint8_t upper[] = {static_cast<std::uint8_t>(segment >> 8), static_cast<std::uint8_t>(segment)};
            put_record(hex, 4, 0, upper);
        }
        const std::size_t n = std::min<std::size_t>(16, image.size() - at);
        put_record(hex, 0, static_cast<std::uint16_t>(at & 0xFFFF), std::span(image).subspan(at, n));
    }
    put_record(hex, 1, 0, {});
    return hex;
}

void check_image(const std::optional<bytes>& image)
{
    if (!image) {
        return;
    }
    check(image->size() <= hex2bin::binary_capacity, "an image stays within the unit's memory");
    hex2bin again;
    check(again.convert(hex_of(*image)) == image, "an image written as HEX converts back to itself");
    for (const std::uint8_t unit_type : {std::uint8_t{1}, std::uint8_t{3}}) {
        const std::int32_t verdict = reprogram::verify_correct_firmware(std::span<const std::uint8_t>(*image), unit_type, 0);
        check(verdict <= reprogram::image_accepted && verdict >= reprogram::image_too_short, "a firmware check gives a known verdict");
    }
}

}  // namespace
}  // namespace Skorvan::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Skorvan;
    using namespace Skorvan::fuzzing;
    static const debug_log dbg;
    fuzz_input in(data, size);
    const std::uint8_t form = in.byte();
    const std::string_view text = text_of(in.rest());
    switch (form % 3) {
    case 0: {
        hex2bin converter;
        check_image(converter.convert(text));
        break;
    }
    case 1:
        check_image(reprogram::firmware_binary_from_text(dbg, text));
        break;
    default: {
        const std::string inner = base64::encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        check_image(reprogram::firmware_binary_from_text(dbg, rc4::encrypt(inner, build_settings::firmware_image_key)));
        break;
    }
    }
    return 0;
}
