#include "model/base64.h"
#include "model/length_prefixed_string.h"
#include "model/rc4.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {
namespace {

std::string hex_of(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        hex += digits[b >> 4];
        hex += digits[b & 0x0F];
    }
    return hex;
}

struct rc4_vector {
    std::string_view key;
    std::string_view plaintext;
    std::string_view cipher_hex;
};

class Rc4PublishedVectors : public ::testing::TestWithParam<rc4_vector> {};

TEST_P(Rc4PublishedVectors, EncryptGivesTheCipherAndDecryptGivesTheTextBack)
{
    const auto& v = GetParam();
    const std::string sealed = rc4::encrypt(v.plaintext, v.key);
    const auto cipher = base64::decode(sealed);
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(hex_of(std::string(cipher->begin(), cipher->end())), v.cipher_hex);
    EXPECT_EQ(rc4::decrypt(sealed, v.key), std::string(v.plaintext));
    // No salt or initialisation vector: the same text always seals the same way.
    EXPECT_EQ(rc4::encrypt(v.plaintext, v.key), sealed);
}

INSTANTIATE_TEST_SUITE_P(Table, Rc4PublishedVectors,
                         ::testing::Values(rc4_vector{"Key", "Plaintext", "BBF316E8D940AF0AD3"},
                                           rc4_vector{"Wiki", "pedia", "1021BF0420"},
                                           rc4_vector{"Secret", "Attack at dawn", "45A01F645FC35B383552544B9BF5"}));

TEST(Rc4, DecryptOfNonBase64IsNoneAndOfEmptyTextIsEmpty)
{
    EXPECT_FALSE(rc4::decrypt("not base64!", "Key").has_value());
    EXPECT_EQ(rc4::decrypt("", "Key"), std::string());
}

struct base64_case {
    std::string_view bytes;
    std::string_view text;
};

class Base64Table : public ::testing::TestWithParam<base64_case> {};

TEST_P(Base64Table, EncodesAndDecodes)
{
    const auto& c = GetParam();
    const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(base64::encode(bytes), c.text);
    EXPECT_EQ(base64::decode(c.text), bytes);
}

INSTANTIATE_TEST_SUITE_P(Table, Base64Table,
                         ::testing::Values(base64_case{"", ""}, base64_case{"f", "Zg=="}, base64_case{"fo", "Zm8="},
                                           base64_case{"foo", "Zm9v"}, base64_case{"foob", "Zm9vYg=="},
                                           base64_case{"fooba", "Zm9vYmE="}, base64_case{"foobar", "Zm9vYmFy"},
                                           base64_case{std::string_view("\xFF\xFE\x00\x80", 4), "//4AgA=="}));

TEST(Base64, RefusesMalformedTextAndSkipsLineBreaks)
{
    for (const std::string_view bad : {"Zg=", "Zg", "Z===", "Zg==Zg==", "Zm9v=", "Zm9v!", "====", "Zg=a"}) {
        EXPECT_FALSE(base64::decode(bad).has_value()) << bad;
    }
    EXPECT_EQ(base64::decode("Zm9v\r\nYmFy\n"), (std::vector<std::uint8_t>{'f', 'o', 'o', 'b', 'a', 'r'}));
}

struct prefix_case {
    std::size_t length;
    std::vector<std::uint8_t> prefix;
};

class LengthPrefixBoundaries : public ::testing::TestWithParam<prefix_case> {};

TEST_P(LengthPrefixBoundaries, WritesTheSevenBitGroupsAndReadsBack)
{
    const auto& c = GetParam();
    const std::string text(c.length, 'x');
    std::vector<std::uint8_t> out;
    length_prefixed_string::write(out, text);
    ASSERT_EQ(out.size(), c.prefix.size() + c.length);
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())), c.prefix);
    std::size_t offset = 0;
    EXPECT_EQ(length_prefixed_string::read(out, offset), text);
    EXPECT_EQ(offset, out.size());
}

INSTANTIATE_TEST_SUITE_P(Table, LengthPrefixBoundaries,
                         ::testing::Values(prefix_case{0, {0x00}}, prefix_case{127, {0x7F}}, prefix_case{128, {0x80, 0x01}},
                                           prefix_case{16383, {0xFF, 0x7F}}, prefix_case{16384, {0x80, 0x80, 0x01}}));

TEST(LengthPrefixedString, RefusesTruncatedAndMalformedInput)
{
    const std::vector<std::vector<std::uint8_t>> bad{
        {},                                  // nothing
        {0x80},                              // the count goes on past the end
        {0x03, 'a', 'b'},                    // text shorter than its count
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},  // more than five groups
        {0xFF, 0xFF, 0xFF, 0xFF, 0x0F},      // count beyond 32-bit signed
    };
    for (const auto& bytes : bad) {
        std::size_t offset = 0;
        EXPECT_FALSE(length_prefixed_string::read(bytes, offset).has_value());
        EXPECT_EQ(offset, 0U);
    }
}

TEST(LengthPrefixedString, ReadsConsecutiveStrings)
{
    std::vector<std::uint8_t> out;
    length_prefixed_string::write(out, "first");
    length_prefixed_string::write(out, "");
    length_prefixed_string::write(out, "\xC3\xA9t\xC3\xA9");  // counted in UTF-8 bytes
    std::size_t offset = 0;
    EXPECT_EQ(length_prefixed_string::read(out, offset), "first");
    EXPECT_EQ(length_prefixed_string::read(out, offset), "");
    EXPECT_EQ(out[offset], 5);
    EXPECT_EQ(length_prefixed_string::read(out, offset), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(offset, out.size());
}

}  // namespace
}  // namespace Skorvan
