// Intel HEX conversion of firmware images: good files, every kind of malformed record, address
// records, records after an end-of-file record and images too large for the unit's memory.

#include "devices/hex2bin.h"
#include "firmware_test_images.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

namespace fw = testing::firmware;
using bytes = fw::bytes;

// Ends each record with a newline, the last one too.
std::string lines(std::initializer_list<std::string> records)
{
    std::string text;
    for (const auto& r : records) {
        text += r + "\n";
    }
    return text;
}

// All four bytes are nonzero, so they stand out from the zeros that fill gaps.
const bytes four{0xDE, 0xAD, 0xBE, 0xEF};

struct good_case {
    // Becomes part of the test's name, so it must be unique within its table and free of spaces.
    const char* name;
    std::string text;
    // One past the highest address written, not the number of data bytes: four bytes at 0x10 give
    // 20.
    std::size_t size;
    std::size_t probe_at;  // where `four` must have landed
};

class Hex2binGoodTest : public ::testing::TestWithParam<good_case> {};

TEST_P(Hex2binGoodTest, ConvertsToTheBytesAtTheirAddresses)
{
    const auto& c = GetParam();
    hex2bin converter;
    const auto image = converter.convert(c.text);
    ASSERT_TRUE(image.has_value()) << converter.error();
    EXPECT_EQ(image->size(), c.size);
    EXPECT_EQ(bytes(image->begin() + static_cast<std::ptrdiff_t>(c.probe_at), image->begin() + static_cast<std::ptrdiff_t>(c.probe_at + 4)), four);
    // Addresses below the first record are part of the image and must read as zero, so the image
    // can be indexed directly by address.
    for (std::size_t i = 0; i < c.probe_at; ++i) {
        ASSERT_EQ((*image)[i], 0) << "unwritten byte " << i;
    }
}

// An extended linear record supplies the upper 16 address bits, so 1 means 0x10000. A segment
// record is multiplied by 16: 0x1000 gives 0x10000, and offset 2 lands at 0x10002. In the last
// case 0x3FFFC + 4 is 0x40000, exactly the size of the memory. The record after the end-of-file
// record counts too: one byte at 0x200 makes the size 0x201.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hex2binGoodTest,
    ::testing::Values(
        good_case{"DataAt0x10", lines({fw::record(0, 0x0010, four), fw::end_of_file()}), 20, 0x10},
        good_case{"ExtendedLinear1", lines({fw::extended_linear(1), fw::record(0, 0, four), fw::end_of_file()}), 0x10004, 0x10000},
        good_case{"ExtendedSegment",
                  lines({fw::record(2, 0, bytes{0x10, 0x00}), fw::record(0, 0x0002, four), fw::end_of_file()}), 0x10006, 0x10002},
        good_case{"StartAddressRecordsChangeNothing",
                  lines({fw::record(3, 0, bytes{1, 2, 3, 4}), fw::record(0, 0x0010, four), fw::record(5, 0, bytes{5, 6, 7, 8}),
                         fw::end_of_file()}),
                  20, 0x10},
        good_case{"RecordsAfterEndOfFileStillConverted",
                  lines({fw::record(0, 0x0100, four), fw::end_of_file(), fw::record(0, 0x0200, bytes{9}), fw::end_of_file()}), 0x201, 0x100},
        good_case{"CrLfBlankLinesAndLowerCase",
                  "\r\n" + fw::record(0, 0x0010, four) + "\r\n\r\n  " + [] {
                      std::string eof = fw::end_of_file();
                      // The cast keeps tolower defined where char is signed, since it must not be
                      // given a negative value other than EOF.
                      for (auto& ch : eof) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                      return eof;
                  }() + "\r\n",
                  20, 0x10},
        good_case{"LastByteOfTheMemory", lines({fw::extended_linear(3), fw::record(0, 0xFFFC, four), fw::end_of_file()}), 0x40000, 0x3FFFC}),
    [](const auto& info) { return info.param.name; });

// A literal record checks the converter independently of the helper that builds the other records.
// Its 0B announces 11 bytes at 0x0010, so the image is 0x10 + 0x0B = 0x1B long.
TEST(Hex2binTest, ReadsAPublishedRecord)
{
    hex2bin converter;
    const auto image = converter.convert(":0B0010006164647265737320676170A7\n:00000001FF\n");
    ASSERT_TRUE(image.has_value()) << converter.error();
    ASSERT_EQ(image->size(), 0x1BU);
    EXPECT_EQ(std::string(image->begin() + 0x10, image->end()), "address gap");
}

// Text without any record needs no end-of-file record, while text with a data record does.
TEST(Hex2binTest, AnEmptyTextIsAnEmptyImage)
{
    hex2bin converter;
    const auto image = converter.convert("");
    ASSERT_TRUE(image.has_value());
    EXPECT_TRUE(image->empty());
    EXPECT_TRUE(converter.convert("\n\r\n  \n").value().empty());
}

TEST(Hex2binTest, AWholeImageRoundTripsAcrossSixtyFourKibBoundaries)
{
    // 0x21234 bytes cross 0x10000 and 0x20000, so the text has to change the upper address twice.
    // A base address or bytes kept from this run would make the next conversion longer than 20.
    const auto original = fw::image(1, 7, 0x21234);
    hex2bin converter;
    EXPECT_EQ(converter.convert(fw::intel_hex(original)), original);
    // One instance converts again from a clean state.
    EXPECT_EQ(converter.convert(lines({fw::record(0, 0x0010, four), fw::end_of_file()}))->size(), 20U);
}

// One malformed text for each way a record or an address can be wrong.
struct bad_case {
    const char* name;
    std::string text;
};

class Hex2binMalformedTest : public ::testing::TestWithParam<bad_case> {};

// A rejected file gives no partial image: the result is empty and error() holds a message.
TEST_P(Hex2binMalformedTest, RejectsTheImage)
{
    hex2bin converter;
    EXPECT_FALSE(converter.convert(GetParam().text).has_value());
    EXPECT_FALSE(converter.error().empty());
}

// Swaps the final digit of a record, which belongs to its checksum, and leaves the length alone.
std::string with_last_digit(std::string line, char digit)
{
    line.back() = digit;
    return line;
}

// A valid record that several cases below damage in one place, so the rejection comes from that
// defect.
const std::string good = fw::record(0, 0x0010, four);

// In the record, 6 characters from the end cut the checksum and two of the four data bytes, 2 cut
// just the checksum, and 1 leaves half a byte. Index 11 is the first digit of the second data
// byte. The new checksum digit is 0, or 1 if it already was 0, so it does differ. The last case
// starts at 0x3FFFD and would end at 0x40001, one byte past the memory.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hex2binMalformedTest,
    ::testing::Values(
        bad_case{"BadChecksum", lines({with_last_digit(good, good.back() == '0' ? '1' : '0'), fw::end_of_file()})},
        bad_case{"TruncatedData", lines({good.substr(0, good.size() - 6), fw::end_of_file()})},
        bad_case{"MissingChecksum", lines({good.substr(0, good.size() - 2), fw::end_of_file()})},
        bad_case{"OddDigit", lines({good.substr(0, good.size() - 1), fw::end_of_file()})},
        bad_case{"BytesAfterChecksum", lines({good + "00", fw::end_of_file()})},
        bad_case{"NotAHexDigit", lines({good.substr(0, 11) + "G" + good.substr(12), fw::end_of_file()})},
        bad_case{"NoColon", lines({good.substr(1), fw::end_of_file()})},
        bad_case{"TwoRecordsOnALine", lines({good + fw::end_of_file()})},
        bad_case{"UnknownType", lines({fw::record(6, 0, {}), fw::end_of_file()})},
        bad_case{"EndOfFileWithData", lines({fw::record(1, 0, bytes{1})})},
        bad_case{"ExtendedAddressOfWrongLength", lines({fw::record(4, 0, bytes{0, 1, 2}), fw::end_of_file()})},
        bad_case{"StartAddressOfWrongLength", lines({fw::record(5, 0, bytes{1, 2}), fw::end_of_file()})},
        bad_case{"NoEndOfFileRecord", lines({good})},
        bad_case{"BeyondTheMemory", lines({fw::extended_linear(4), fw::record(0, 0, bytes{1}), fw::end_of_file()})},
        bad_case{"RunsOffTheEndOfTheMemory", lines({fw::extended_linear(3), fw::record(0, 0xFFFD, four), fw::end_of_file()})}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace Skorvan
