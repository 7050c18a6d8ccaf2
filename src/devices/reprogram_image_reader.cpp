// Reading a firmware image file: enciphered Base64 text around a second Base64 text around the
// Intel HEX file.

#include "build_settings.h"
#include "devices/hex2bin.h"
#include "devices/reprogram.h"
#include "model/atomic_file.h"
#include "model/base64.h"
#include "model/debug_log.h"
#include "model/rc4.h"
#include "platform/thread_pool.h"

#include <exception>

namespace Skorvan {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool valid_utf8(std::string_view text)
{
    // Walks one encoded character per round: the lead byte gives the number of continuation bytes,
    // its payload bits and the smallest code point that length may carry. Empty text is valid.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t follow = 0;
        std::uint32_t code = 0;
        std::uint32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            follow = 1, code = lead & 0x1FU, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            follow = 2, code = lead & 0x0FU, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            follow = 3, code = lead & 0x07U, least = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop below could
        // index past it.
        if (i + follow >= text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= follow; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then
            // 0x20AC, which is at least 0x800 and so accepted.
            code = (code << 6) | (next & 0x3FU);
        }
        // C0 AF would decode to 0x2F, below the two-byte minimum of 0x80, so it fails as overlong.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += follow + 1;
    }
    return true;
}

// The Intel HEX text inside the file's text; empty when a layer cannot be undone.
std::string hex_text_of(const debug_log& dbg_log, std::string_view file_text)
{
    // RC4 yields bytes for whatever key or input it gets, so the UTF-8 check and then the Base64
    // decoding are what notice text that did not decipher properly.
    const auto deciphered = rc4::decrypt(file_text, build_settings::firmware_image_key);
    if (!deciphered || !valid_utf8(*deciphered)) {
        dbg_log.log("firmware decryption exception: the text is not an enciphered firmware image");
        return {};
    }
    const auto hex_bytes = base64::decode(*deciphered);
    if (!hex_bytes) {
        dbg_log.log("Unable to read intel hex: the deciphered text is not Base64");
        return {};
    }
    std::string hex(hex_bytes->begin(), hex_bytes->end());
    if (!valid_utf8(hex)) {
        dbg_log.log("Unable to read intel hex: not UTF-8 text");
        return {};
    }
    return hex;
}

}  // namespace

// A layer that cannot be undone reaches the converter as empty text, with its cause already
// logged; only a failed conversion yields no image.
std::optional<std::vector<std::uint8_t>> reprogram::firmware_binary_from_text(const debug_log& dbg_log,
                                                                              std::string_view file_text)
{
    dbg_log.log("firmware ciphertext size: " + std::to_string(file_text.size()));
    const std::string hex = hex_text_of(dbg_log, file_text);
    hex2bin converter;
    auto image = converter.convert(hex);
    if (!image) {
        dbg_log.log("unable to convert intel hex to binary: " + converter.error());
    }
    return image;
}

completion<std::optional<std::vector<std::uint8_t>>> reprogram::read_firmware_binary(const debug_log& dbg_log,
                                                                                     std::filesystem::path file)
{
    completion_source<std::optional<std::vector<std::uint8_t>>> source;
    // The task runs after this function may have returned, so it holds its own copy of the log and
    // the path, and finishes the caller's completion through its copy of `source`.
    thread_pool::shared().execute([log = dbg_log, file = std::move(file), source] {
        // Each way out of the task sets a value, exceptions included; otherwise whoever awaits the
        // completion would never resume.
        try {
            log.log("read firmware from file: " + file.string());
            const auto bytes = atomic_file::read(file);
            if (!bytes) {
                log.log("unable to read firmware from file: cannot open or read " + file.string());
                source.set_value(std::nullopt);
                return;
            }
            const std::string text(bytes->begin(), bytes->end());
            source.set_value(firmware_binary_from_text(log, text));
        } catch (const std::exception& e) {
            log.log(std::string("unable to read firmware from file: ") + e.what());
            source.set_value(std::nullopt);
        }
    });
    return source.get_completion();
}

}  // namespace Skorvan
