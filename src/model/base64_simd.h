#pragma once

// The bulk of Base64 encoding and decoding, 32 digits at a time with AVX2 where the processor has
// it: a large show's file is megabytes of Base64, which one group at a time costs its save and
// load several milliseconds. Internal to base64 and base64_decoder; each gives what the one group
// at a time code gives, and leaves the rest of the text to it.

#include <cstddef>
#include <cstdint>

namespace Skorvan::base64_simd {

// Whether this processor runs the functions below (they do nothing where it does not).
bool available();

// Encodes whole blocks of 24 bytes into 32 digits each, while at least 28 bytes remain (a block
// reads 4 past its end); the count of bytes encoded, a multiple of 24.
std::size_t encode_blocks(const std::uint8_t* bytes, std::size_t size, char* text);

// Decodes whole blocks of 32 plain digits (no padding, no white space) into 24 bytes each, while
// at least 64 digits remain, and stops before a block holding anything else; the count of
// digits decoded, a multiple of 32. A block writes 8 bytes past its 24, which `bytes` must have
// room for (every size_bound of the rest covers them).
std::size_t decode_blocks(const char* text, std::size_t size, std::uint8_t* bytes);

}  // namespace Skorvan::base64_simd
