// Firmware image files and their validation: the file's layers (Base64, RC4, UTF-8, Base64,
// Intel HEX) undone one by one, what each broken layer gives, and the validation block.

#include "devices/comms_constants.h"
#include "devices/reprogram.h"
#include "firmware_test_images.h"
#include "model/debug_log.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Skorvan {
namespace {

namespace fw = testing::firmware;
using bytes = fw::bytes;

// Builds firmware files in memory, damages them at a chosen layer and checks what the reader and
// the validation make of them. The reader returns an optional image, and validation takes that
// optional directly, so a failed read and a bad image end in the same set of result codes. An
// empty image and no image are different outcomes and are rejected with different codes. The last
// test leaves files aside and passes raw bytes to the validation to probe single fields of its
// block.
constexpr std::uint8_t brannock_type = comms_constants::COMMS_UNIT_TYPE_BRANNOCK;

class FirmwareImageTest : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before the path is returned. Binary mode keeps the text byte for byte, without line-end
    // translation.
    std::filesystem::path write_file(const std::string& name, const std::string& text)
    {
        const auto path = folder.path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    debug_log log;
    testing::temporary_folder folder;
};

TEST_F(FirmwareImageTest, AFileBuiltLayerByLayerReadsBackAsTheImage)
{
    const auto image = fw::image(brannock_type, 0x0103);
    // Windows line ends are used here, while the other tests keep the default line feed; the
    // reader must accept both.
    const auto path = write_file("unit.ski", fw::file_text(fw::intel_hex(image, "\r\n")));

    const auto read = reprogram::read_firmware_binary(log, path).wait();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, image);
    // Version 0x0103 is one above the running 0x0102, the smallest step that counts as newer.
    EXPECT_EQ(reprogram::verify_correct_firmware(read, brannock_type, 0x0102), reprogram::image_accepted);
}

TEST_F(FirmwareImageTest, AMissingFileGivesNoImage)
{
    const auto read = reprogram::read_firmware_binary(log, folder.path() / "absent.ski").wait();
    EXPECT_FALSE(read.has_value());
    // Validating an absent image is allowed and gives image_wrong_model, not image_too_short.
    EXPECT_EQ(reprogram::verify_correct_firmware(read, brannock_type, 0), reprogram::image_wrong_model);
}

TEST_F(FirmwareImageTest, EachBrokenLayerGivesWhatValidationRejects)
{
    const auto image = fw::image(brannock_type, 2);
    const std::string hex = fw::intel_hex(image);
    const bytes hex_bytes(hex.begin(), hex.end());
    std::string bad_checksum = hex;
    // The first record holds the bytes 1, 8, up to 106, with sum 856; its length byte 16 makes
    // 872, or 0x368, so the checksum is 0x98. Flipping the low bit turns it into 0x99, which is
    // still valid hex, so nothing but the sum is wrong.
    bad_checksum[bad_checksum.find('\n') - 1] ^= 0x01;  // last digit of the first record
    // The byte 0xC3 opens a two-byte UTF-8 sequence, and 0x28 cannot continue one.
    const std::string not_utf8_hex = std::string("\xC3\x28") + hex;

    struct layer_case {
        const char* name;
        std::string text;
        bool gives_image;  // an empty image (layers undone to nothing), else none
    };
    // Each text is sound up to the layer it tests: "@@@@" is enciphered with the right key so that
    // the inner Base64 is what fails. RC4 has no check of its own, so a wrong key is noticed in a
    // later layer. The cut falls at character 51122 of 102244; with 44 characters to a full line,
    // that is 38 characters into a record.
    const layer_case cases[] = {
        {"outer text not Base64", "not base64 at all!", true},
        {"wrong key", fw::file_text(hex, "0123456789012345678901234567"), true},
        {"inner text not Base64", rc4::encrypt("@@@@", build_settings::firmware_image_key), true},
        {"inner bytes not UTF-8", fw::file_text(not_utf8_hex), true},
        {"HEX with a bad checksum", fw::file_text(bad_checksum), false},
        {"HEX cut in the middle of a record", fw::file_text(hex.substr(0, hex.size() / 2)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = reprogram::firmware_binary_from_text(log, c.text);
        // This must stop the test on a mismatch, since the branch below picks its expectations by
        // whether there is an image.
        ASSERT_EQ(read.has_value(), c.gives_image);
        if (read) {
            EXPECT_TRUE(read->empty());
            EXPECT_EQ(reprogram::verify_correct_firmware(read, brannock_type, 0), reprogram::image_too_short);
        } else {
            EXPECT_EQ(reprogram::verify_correct_firmware(read, brannock_type, 0), reprogram::image_wrong_model);
        }
    }
}

TEST_F(FirmwareImageTest, AnImageBeyondTheUnitsMemoryGivesNoImage)
{
    // The records are well formed; the upper address word 4 puts the single byte at 0x40000, so
    // its address is the reason for the refusal.
    const std::string hex = fw::extended_linear(4) + "\n" + fw::record(0, 0, bytes{1}) + "\n" + fw::end_of_file() + "\n";
    EXPECT_FALSE(reprogram::firmware_binary_from_text(log, fw::file_text(hex)).has_value());
}

TEST(FirmwareValidationTest, TheValidationBlockDecides)
{
    constexpr std::uint8_t quellix = comms_constants::COMMS_UNIT_TYPE_QUELLIX;
    constexpr std::uint8_t vantor = comms_constants::COMMS_UNIT_TYPE_VANTOR;
    // The image is taken by value, so each case edits its own copy and the shared one stays
    // intact.
    const auto changed = [](bytes image, std::size_t at, std::uint8_t value) {
        image[at] = value;
        return image;
    };
    const auto shortest = fw::image(vantor, 0x0010, fw::shortest_image);
    struct validation_case {
        const char* name;
        bytes image;
        std::uint8_t unit_type;
        std::uint16_t current;
        std::int32_t expected;
    };
    // The block fills the last 20 bytes, from 0x9000 to 0x9013, so dropping one byte already makes
    // the image too short. Damaged blocks are paired with running version 0, so the version cannot
    // be what rejects them. Setting the byte at 0x900C to 1 turns version 0x0010 into 0x0110, or
    // 272, which beats 0x00FF, or 255; comparing low bytes alone would refuse it.
    const validation_case cases[] = {
        {"exactly long enough and newer", shortest, vantor, 0x000F, reprogram::image_accepted},
        {"one byte short", bytes(shortest.begin(), shortest.end() - 1), vantor, 0x000F, reprogram::image_too_short},
        {"empty", bytes{}, vantor, 0, reprogram::image_too_short},
        {"for another model", shortest, quellix, 0x000F, reprogram::image_wrong_model},
        {"same version", shortest, vantor, 0x0010, reprogram::image_not_newer},
        {"older than running", shortest, vantor, 0x0011, reprogram::image_not_newer},
        {"unit never answered", shortest, vantor, 0xFFFF, reprogram::image_not_newer},
        {"first marker broken", changed(shortest, 0x9000, 0x25), vantor, 0, reprogram::image_wrong_model},
        {"last marker broken", changed(shortest, 0x9011, 0x00), vantor, 0, reprogram::image_wrong_model},
        {"type word padding", changed(shortest, 0x9004, 0x01), vantor, 0, reprogram::image_wrong_model},
        {"version word padding", changed(shortest, 0x900E, 0x01), vantor, 0, reprogram::image_wrong_model},
        {"version high byte counts", changed(shortest, 0x900C, 0x01), vantor, 0x00FF, reprogram::image_accepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reprogram::verify_correct_firmware(std::span<const std::uint8_t>(c.image), c.unit_type, c.current), c.expected);
    }
}

}  // namespace
}  // namespace Skorvan
