/*
 * Checks the RC4 cipher, its keystream cache, the base64 codec with its piecewise decoder, and the
 * length-prefixed string format against known values and against each other. The cipher is first
 * tied to short fixed vectors and to a plain local implementation; a fresh keystream then serves
 * as the reference for the cache, whatever the text length, cut, key or thread. Likewise the
 * whole-text base64 decoder is pinned down by tables, and its result is what the piecewise decoder
 * must match for each split. Enciphered text travels as base64, so a codec failure also shows up
 * in the cipher tests.
 */
#include "model/base64.h"
#include "model/base64_decoder.h"
#include "model/length_prefixed_string.h"
#include "model/rc4.h"
#include "model/rc4_keystream_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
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
        // The cast comes before the shift because char may be signed: 0xBB would otherwise be
        // negative and index outside the digits. As unsigned it gives 11 and 11, written "BB".
        const auto b = static_cast<std::uint8_t>(c);
        hex += digits[b >> 4];
        hex += digits[b & 0x0F];
    }
    return hex;
}

// The views point at string literals, which live as long as the program, so the parameter table
// can be copied freely.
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
    // The sealed text is base64, so it is decoded to raw bytes before it is compared with the
    // expected hex.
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
                                           rc4_vector{"Secret", "Attack at dawn", "459448701A190F4FA514250A38D4"}));

// The cipher as usually written down, to check long texts where the short vectors cannot reach:
// past 256 bytes the state indices wrap.
std::vector<std::uint8_t> textbook_rc4(std::vector<std::uint8_t> data, std::string_view key)
{
    std::uint8_t s[256];
    for (int i = 0; i < 256; ++i) {
        s[i] = static_cast<std::uint8_t>(i);
    }
    // Key setup: each state entry is swapped with one chosen by the running sum j, and the key
    // repeats when it is shorter than 256 bytes. The key must not be empty, since its size is the
    // divisor.
    for (int i = 0, j = 0; i < 256; ++i) {
        // The key byte is widened as unsigned: with a signed char, 0xFF would add -1 and could
        // take j below zero, outside the state.
        j = (j + s[i] + static_cast<std::uint8_t>(key[static_cast<std::size_t>(i) % key.size()])) % 256;
        std::swap(s[i], s[j]);
    }
    int i = 0;
    int j = 0;
    for (auto& byte : data) {
        i = (i + 1) % 256;
        j = (j + s[i]) % 256;
        std::swap(s[i], s[j]);
        // The keystream byte is XORed in, so the same function enciphers and deciphers.
        byte ^= s[(s[i] + s[j]) % 256];
    }
    return data;
}

TEST(Rc4, LongTextsMatchTheTextbookCipherAndDecryptBack)
{
    std::string text;
    for (int i = 0; i < 10000; ++i) {
        // The i / 256 term shifts the pattern by one in each block, so the text does not repeat
        // every 256 bytes: i = 0 gives 0, while i = 256 gives 9473, which is 1 in a byte.
        text.push_back(static_cast<char>(i * 37 + i / 256));
    }
    const std::string key = "a longer key \xFF with high bytes";
    const std::string sealed = rc4::encrypt(text, key);
    // An optional compared with a vector is unequal when it is empty, so a failed decode fails
    // here too.
    EXPECT_EQ(base64::decode(sealed), textbook_rc4(std::vector<std::uint8_t>(text.begin(), text.end()), key));
    EXPECT_EQ(rc4::encrypt_owned(text, key), sealed);
    EXPECT_EQ(rc4::decrypt(sealed, key), text);
}

TEST(Rc4, KeystreamGoesOnAcrossWholeBuffersAndSingleBytes)
{
    const std::string key = "Key";
    // Enciphering zeros leaves the bare keystream, and 700 bytes take the state index past its
    // wrap at 256 twice.
    const std::vector<std::uint8_t> zeros(700, 0);
    const auto expected = textbook_rc4(zeros, key);
    rc4::keystream stream(std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()));
    std::vector<std::uint8_t> got = zeros;
    const std::span<std::uint8_t> all(got);
    // The pieces are 300, 0, 1 and 399 bytes, 700 in all. The empty one must not move the stream,
    // and the single byte from next() must take exactly one step, or the bytes after it would be
    // out of line with the reference.
    stream.apply(all.subspan(0, 300));
    stream.apply(all.subspan(300, 0));
    got[300] ^= stream.next();
    stream.apply(all.subspan(301));
    EXPECT_EQ(got, expected);
}

std::vector<std::uint8_t> cipher_of(std::size_t size, std::string_view key, std::uint8_t fill = 0x5A)
{
    std::vector<std::uint8_t> bytes(size, fill);
    // A new keystream is built on each call and no cache is involved, so this result can stand as
    // the reference for the cached paths.
    rc4::keystream(std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size())).apply(bytes);
    return bytes;
}

// Small limits, so the slices, the end of what is kept and the keys past the kept ones are all
// reached by short texts.
constexpr rc4_keystream_cache::limits small_limits{64, 256, 3};

// The kept keystream of a key must be the cipher's own from the first byte, for texts shorter than
// one kept slice, across slices, and past what is kept, whatever was asked of the key before.
TEST(Rc4KeystreamCache, GivesTheCiphersBytesForAnyLengthInAnyOrder)
{
    rc4_keystream_cache cache(small_limits);
    const std::string key = "kept key";
    // With 64-byte slices and 256 bytes kept, the sizes fall on, just past and between those
    // edges. They go up and down so that a request may find less, as much or more of the key's
    // keystream than it needs.
    for (const std::size_t size : {1, 700, 67, 10, 256, 257, 128, 64, 65, 3000}) {
        std::vector<std::uint8_t> got(size, 0x5A);
        cache.apply(got, std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()));
        ASSERT_EQ(got, cipher_of(size, key)) << size;
    }
    std::vector<std::uint8_t> none;
    // An empty key is refused even when there is no text to encipher.
    EXPECT_THROW(cache.apply(none, {}), std::invalid_argument);
    // The data files' cache, behind the cipher's whole-buffer call, past one of its slices.
    const std::size_t past_a_slice = rc4_keystream_cache::data_file_limits.slice_bytes + 5;
    std::vector<std::uint8_t> got(past_a_slice, 0x5A);
    // The second round asks for the same key and length again, after the first has already been
    // through the cache.
    for (int twice = 0; twice < 2; ++twice) {
        // The call works in place, so the buffer is filled again; without this the second round
        // would turn the cipher back into the text.
        std::ranges::fill(got, 0x5A);
        rc4::apply(got, std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()));
        ASSERT_EQ(got, cipher_of(past_a_slice, key));
    }
}

// A save enciphers its text a piece at a time as it is written: the pieces must come out as the
// whole text would, wherever they start and end against the slices and the end of what is kept,
// for a kept key and for one the cache has no room for.
TEST(Rc4KeystreamCache, PiecesOfOneTextGiveTheWholeTextsBytes)
{
    rc4_keystream_cache cache(small_limits);
    // The span points into the caller's string, so the key must be a named string that outlives
    // the cipher using it; here it is the loop's own copy.
    const auto bytes_of = [](const std::string& key) {
        return std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
    };
    // Running totals show what is hit: 1, 63, 1, 64, 127 end at 1, 64, 65, 129 and 256, so the
    // piece of 3000 starts exactly where the kept part ends. The 255, 1, 1 row steps over that end
    // a byte at a time, and the last row has empty pieces that must not move the position.
    const std::vector<std::vector<std::size_t>> cuts = {
        {1, 63, 1, 64, 127, 3000}, {256, 1, 10}, {255, 1, 1}, {300}, {64, 64, 64, 64, 64}, {0, 7, 0, 250, 0, 9},
    };
    // Four keys against a limit of three, so the last one comes when the other three have been
    // used.
    for (const std::string key : {"kept key", "key 0", "key 1", "key 2"}) {
        for (const auto& sizes : cuts) {
            // A new cipher for each row, because it carries its position in the text from piece to
            // piece and each row starts at byte zero.
            rc4_keystream_cache::running_cipher cipher(cache, bytes_of(key));
            std::vector<std::uint8_t> whole;
            for (const std::size_t size : sizes) {
                std::vector<std::uint8_t> piece(size, 0x5A);
                cipher.apply(piece);
                whole.insert(whole.end(), piece.begin(), piece.end());
            }
            // The index of the row is worked out from its address, which needs sizes to be a
            // reference into cuts and not a copy.
            ASSERT_EQ(whole, cipher_of(whole.size(), key)) << key << ", cut " << &sizes - cuts.data();
        }
    }
    EXPECT_THROW(rc4_keystream_cache::running_cipher(cache, {}), std::invalid_argument);
}

TEST(Rc4KeystreamCache, KeysPastTheKeptOnesAndThreadsAtOnceGiveTheCiphersBytes)
{
    rc4_keystream_cache cache(small_limits);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < small_limits.keys + 3; ++i) {
        keys.push_back("key " + std::to_string(i));
    }
    // One element for each thread, so they write to separate integers and need no lock.
    std::vector<int> mismatches(4, 0);
    {
        // A jthread joins when it is destroyed, so the end of this block waits for the threads
        // before the counts are read.
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < mismatches.size(); ++t) {
            // t is captured by value because the loop changes it while the thread runs; the rest
            // outlives the threads and is shared by reference.
            threads.emplace_back([&, t] {
                for (std::size_t k = 0; k < keys.size(); ++k) {
                    // The sizes are 100, 190, 280 and 370. For the same key the four threads ask
                    // for four different lengths, two of them past the 256 bytes kept.
                    const std::size_t size = 100 + 90 * ((t + k) % 4);
                    std::vector<std::uint8_t> got(size, 0);
                    cache.apply(got, std::span(reinterpret_cast<const std::uint8_t*>(keys[k].data()), keys[k].size()));
                    mismatches[t] += got == cipher_of(size, keys[k], 0) ? 0 : 1;
                }
            });
        }
    }
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

TEST(Rc4, DecryptOfNonBase64IsNoneAndOfEmptyTextIsEmpty)
{
    EXPECT_FALSE(rc4::decrypt("not base64!", "Key").has_value());
    // Empty text is a valid text of no bytes, so the result holds an empty string and differs from
    // the empty optional above.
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

// Lengths 0 to 6 cover both paddings and none. The last case gives its length of 4 because a plain
// literal would end at the zero byte; FF FE 00 splits into 63, 63, 56, 0, which is "//4A".
INSTANTIATE_TEST_SUITE_P(Table, Base64Table,
                         ::testing::Values(base64_case{"", ""}, base64_case{"f", "Zg=="}, base64_case{"fo", "Zm8="},
                                           base64_case{"foo", "Zm9v"}, base64_case{"foob", "Zm9vYg=="},
                                           base64_case{"fooba", "Zm9vYmE="}, base64_case{"foobar", "Zm9vYmFy"},
                                           base64_case{std::string_view("\xFF\xFE\x00\x80", 4), "//4AgA=="}));

TEST(Base64, RefusesMalformedTextAndSkipsLineBreaks)
{
    // Refused for padding that is short, missing, doubled or on its own, for digits after padding,
    // and for a lone digit, whose six bits cannot make a byte.
    for (const std::string_view bad : {"Zg=", "Zg", "Z===", "Zg==Zg==", "Zm9v=", "Zm9v!", "====", "Zg=a"}) {
        EXPECT_FALSE(base64::decode(bad).has_value()) << bad;
    }
    EXPECT_EQ(base64::decode("Zm9v\r\nYmFy\n"), (std::vector<std::uint8_t>{'f', 'o', 'o', 'b', 'a', 'r'}));
    // Breaks inside a group and before its padding.
    EXPECT_EQ(base64::decode("Zm 9vY\tmFy"), (std::vector<std::uint8_t>{'f', 'o', 'o', 'b', 'a', 'r'}));
    EXPECT_EQ(base64::decode("Zm9vZm8\n="), (std::vector<std::uint8_t>{'f', 'o', 'o', 'f', 'o'}));
    EXPECT_EQ(base64::decode("Zg\r\n=\n="), std::vector<std::uint8_t>{'f'});
    // The same faults after a good group, where a decoder has already produced output. The escape
    // \x80 ends before the Z, which is no hex digit.
    for (const std::string_view bad : {"Zm9vZ", "Zm9v Zg= =a", "Zm9vZm8=Zm9v", "Zm9v\x80Zm9v"}) {
        EXPECT_FALSE(base64::decode(bad).has_value()) << bad;
    }
}

TEST(Base64, EveryLengthAndByteRoundTripsAlsoWithLineBreaks)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t length = 0; length < 300; ++length) {
        const std::string text = base64::encode(bytes);
        // Groups of three bytes are rounded up to four characters each: 4 bytes give 6 / 3 * 4 =
        // 8.
        ASSERT_EQ(text.size(), (length + 2) / 3 * 4);
        // Into a text that held other digits, as the room a save encodes each piece in does.
        std::string reused(1000, '#');
        // The longest text here is 400 characters, so the 1000-character string must be cut to
        // size as well as overwritten.
        base64::encode_into(bytes, reused);
        ASSERT_EQ(reused, text) << length;
        ASSERT_EQ(base64::decode(text), bytes) << length;
        std::string broken;
        for (std::size_t i = 0; i < text.size(); ++i) {
            broken.push_back(text[i]);
            // Seven shares no factor with four, so over a long text the breaks fall at each place
            // within a group.
            if (i % 7 == 6) {
                broken.append("\r\n");
            }
        }
        ASSERT_EQ(base64::decode(broken), bytes) << length;
        ASSERT_EQ(base64::decode_to_string(text), std::string(bytes.begin(), bytes.end())) << length;
        // The bytes grow by one after the checks, so length equals their count at the top of the
        // loop. The odd factor 131 makes 256 values in a row all different, so the longer texts
        // hold each byte value.
        bytes.push_back(static_cast<std::uint8_t>(length * 131 + 7));
    }
}

// The text decoded in two or three pieces split at the given places, as a file read in pieces is.
std::optional<std::vector<std::uint8_t>> decoded_in_pieces(std::string_view text, std::vector<std::size_t> splits)
{
    // The end of the text closes the last piece. The splits must be in ascending order; equal ones
    // give an empty piece.
    splits.push_back(text.size());
    base64_decoder::stream_decoder decoder;
    // Three spare bytes for each piece are added to the bound for the whole text, and the surplus
    // is cut off at the end.
    std::vector<std::uint8_t> out(base64_decoder::size_bound(text) + 3 * splits.size());
    std::size_t written = 0;
    std::size_t from = 0;
    for (const std::size_t to : splits) {
        const auto got = decoder.feed(text.substr(from, to - from), out.data() + written);
        if (!got) {
            return std::nullopt;
        }
        written += *got;
        from = to;
    }
    // A text such as "Zg" can only be refused here, because while feeding, its padding might still
    // come in the next piece.
    const auto rest = decoder.finish(out.data() + written);
    if (!rest) {
        return std::nullopt;
    }
    out.resize(written + *rest);
    return out;
}

TEST(Base64StreamDecoder, AnySplitOfATextDecodesAsTheWholeTextDoes)
{
    const std::vector<std::string_view> texts{"",         "Zg==",          "Zm8=",       "Zm9vYmFy",   "Zm9v\r\nYmFy\n",
                                              "Zm 9vY\tmFy", "Zm9vZm8\n=",  "Zg\r\n=\n=", "//4AgA==",   "Zg=",
                                              "Zg",       "Z===",          "Zg==Zg==",   "Zm9v=",      "Zm9v!",
                                              "====",     "Zg=a",          "Zm9vZ",      "Zm9vZm8=Zm9v", "Zm9v\x80Zm9v"};
    for (const std::string_view text : texts) {
        // For a malformed text this is an empty optional, and the pieces must then give an empty
        // one too.
        const auto whole = base64::decode(text);
        for (std::size_t first = 0; first <= text.size(); ++first) {
            ASSERT_EQ(decoded_in_pieces(text, {first}), whole) << text << " split at " << first;
            // Starting at first makes the middle piece empty once, and splits at 0 or at the end
            // give empty outer pieces.
            for (std::size_t second = first; second <= text.size(); ++second) {
                ASSERT_EQ(decoded_in_pieces(text, {first, second}), whole) << text << " split at " << first << ", " << second;
            }
        }
    }
}

TEST(Base64StreamDecoder, ALongTextInPiecesOfEveryAlignmentDecodesToItsBytes)
{
    std::vector<std::uint8_t> bytes(5000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
    }
    const std::string text = base64::encode(bytes);
    // Pieces of 64 keep to whole groups of four, while 63 and 65 shift by one character each time
    // and so cut groups at each offset.
    for (const std::size_t piece : {1, 2, 3, 5, 7, 9, 63, 64, 65, 97, 128, 1000}) {
        std::vector<std::size_t> splits;
        for (std::size_t at = piece; at < text.size(); at += piece) {
            splits.push_back(at);
        }
        ASSERT_EQ(decoded_in_pieces(text, splits), bytes) << "pieces of " << piece;
    }
}

TEST(Base64, ACharacterAnywhereInALongTextIsSkippedOrRefusedAsInAShortOne)
{
    // 1200 divides by three, so the text has 1600 characters and no padding; an inserted '=' is
    // therefore out of place wherever it lands.
    std::vector<std::uint8_t> bytes(1200);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    const std::string text = base64::encode(bytes);
    for (std::size_t at = 0; at <= text.size(); ++at) {
        for (const char skipped : {' ', '\n'}) {
            ASSERT_EQ(base64::decode(std::string(text).insert(at, 1, skipped)), bytes) << at;
        }
        for (const char refused : {'!', '=', '\x80', '\0'}) {
            // The character is printed as a number, since a zero byte or 0x80 would not be
            // readable in the message.
            ASSERT_FALSE(base64::decode(std::string(text).insert(at, 1, refused)).has_value()) << at << " " << int(refused);
        }
    }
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
    // Stops the test if the size is wrong, because the next line steps that far into the vector.
    ASSERT_EQ(out.size(), c.prefix.size() + c.length);
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())), c.prefix);
    std::size_t offset = 0;
    EXPECT_EQ(length_prefixed_string::read(out, offset), text);
    EXPECT_EQ(offset, out.size());
}

// The cases lie on both sides of where the prefix grows. 128 has low seven bits 0, written 0x80
// with the continue bit, then 1; 16384 is 1 shifted by 14, so two empty groups come before the 1.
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
        // A refused read leaves the offset where it was, even when the count itself was readable.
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
    // The first two strings take 6 and 1 bytes, so the offset is 7, at the third string's prefix:
    // 2 + 1 + 2 bytes for its three characters.
    EXPECT_EQ(out[offset], 5);
    EXPECT_EQ(length_prefixed_string::read(out, offset), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(offset, out.size());
}

}  // namespace
}  // namespace Skorvan
