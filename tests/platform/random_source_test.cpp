// The system's random source fills whole buffers, and two keys drawn one after the other differ.

#include "platform/random_source.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace Skorvan {
namespace {

TEST(SystemRandomSource, FillsTwoKeysThatDiffer)
{
    std::array<std::uint8_t, 16> first{};
    std::array<std::uint8_t, 16> second{};
    ASSERT_TRUE(random_source::system().fill(first));
    ASSERT_TRUE(random_source::system().fill(second));
    // Equal 16-byte draws (or an untouched all-zero buffer) mean the source is not random at all.
    EXPECT_NE(first, second);
    EXPECT_NE(first, (std::array<std::uint8_t, 16>{}));
}

TEST(SystemRandomSource, AnEmptyBufferIsFilledAtOnce)
{
    EXPECT_TRUE(random_source::system().fill({}));
}

}  // namespace
}  // namespace Skorvan
