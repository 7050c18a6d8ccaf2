#include "model/base64_simd.h"

#include <immintrin.h>

namespace Skorvan::base64_simd {
namespace {

// The blocks' method is the published one for AVX2 (pshufb look-ups on the digits' nibbles, and
// multiply-adds that move the 6-bit values into place).

__attribute__((target("avx2"))) __m256i digits_of(__m256i values)
{
    // Values 0-25 take 'A' - 0, 26-51 'a' - 26, 52-61 '0' - 52, 62 '+' - 62 and 63 '/' - 63, found
    // from a small index: 13 for 0-25, 0 for 26-51 and value - 51 above.
    const __m256i offsets = _mm256_setr_epi8(
        'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62,
        '/' - 63, 'A', 0, 0, 'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
        '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
    __m256i index = _mm256_subs_epu8(values, _mm256_set1_epi8(51));
    const __m256i below_26 = _mm256_cmpgt_epi8(_mm256_set1_epi8(26), values);
    index = _mm256_or_si256(index, _mm256_and_si256(below_26, _mm256_set1_epi8(13)));
    return _mm256_add_epi8(_mm256_shuffle_epi8(offsets, index), values);
}

__attribute__((target("avx2"))) std::size_t encode_blocks_avx2(const std::uint8_t* bytes, std::size_t size, char* text)
{
    std::size_t done = 0;
    for (; size - done >= 28; done += 24, text += 32) {
        // Each lane takes 12 bytes, and each group of 3 (a b c) becomes the word b a c b.
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + done));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + done + 12));
        __m256i in = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
        in = _mm256_shuffle_epi8(in, _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0, 2, 1, 4, 3, 5,
                                                      4, 7, 6, 8, 7, 10, 9, 11, 10));
        const __m256i first_and_third =
            _mm256_mulhi_epu16(_mm256_and_si256(in, _mm256_set1_epi32(0x0FC0FC00)), _mm256_set1_epi32(0x04000040));
        const __m256i second_and_fourth =
            _mm256_mullo_epi16(_mm256_and_si256(in, _mm256_set1_epi32(0x003F03F0)), _mm256_set1_epi32(0x01000010));
        const __m256i values = _mm256_or_si256(first_and_third, second_and_fourth);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(text), digits_of(values));
    }
    return done;
}

__attribute__((target("avx2"))) std::size_t decode_blocks_avx2(const char* text, std::size_t size, std::uint8_t* bytes)
{
    // A digit's nibbles give two masks whose "and" is zero only for the 64 digits.
    const __m256i low_nibble_masks = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                                                      0x1B, 0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                                      0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m256i high_nibble_masks = _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                                                       0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,
                                                       0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    // What a digit adds to become its value, by its high nibble ('/' by the slot before '+').
    const __m256i shifts = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 19, 4, -65, -65,
                                            -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    std::size_t done = 0;
    for (; size - done >= 64; done += 32, bytes += 24) {
        const __m256i digits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + done));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi32(digits, 4), nibble);
        const __m256i low = _mm256_and_si256(digits, nibble);
        if (!_mm256_testz_si256(_mm256_shuffle_epi8(low_nibble_masks, low), _mm256_shuffle_epi8(high_nibble_masks, high))) {
            break;
        }
        const __m256i slash = _mm256_cmpeq_epi8(digits, _mm256_set1_epi8('/'));
        const __m256i values = _mm256_add_epi8(digits, _mm256_shuffle_epi8(shifts, _mm256_add_epi8(slash, high)));
        // Four 6-bit values become one 24-bit group, whose three bytes are then gathered.
        const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
        __m256i groups = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
        groups = _mm256_shuffle_epi8(groups, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0,
                                                              6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
        groups = _mm256_permutevar8x32_epi32(groups, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes), groups);
    }
    return done;
}

}  // namespace

bool available()
{
    // Initialised first, as a save during static initialisation could ask before the runtime has.
    static const bool has_avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has_avx2;
}

std::size_t encode_blocks(const std::uint8_t* bytes, std::size_t size, char* text)
{
    return available() ? encode_blocks_avx2(bytes, size, text) : 0;
}

std::size_t decode_blocks(const char* text, std::size_t size, std::uint8_t* bytes)
{
    return available() ? decode_blocks_avx2(text, size, bytes) : 0;
}

}  // namespace Skorvan::base64_simd
