// Fire files whose record states an audio size the file cannot hold: each is refused before a
// single sample array is allocated, however many frames the record claims. An allocation probe
// replaces the global operator new of this executable and notes the largest request while armed.

#include "model/fire_file_utils.h"

#include "build_settings.h"
#include "model/data_file.h"
#include "model/json_record.h"
#include "model/length_prefixed_string.h"

#include "datafiles_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

namespace {

std::atomic<bool> probe_armed{false};
std::atomic<std::size_t> largest_request{0};

void* probed_allocation(std::size_t size)
{
    if (probe_armed.load(std::memory_order_relaxed)) {
        std::size_t seen = largest_request.load(std::memory_order_relaxed);
        while (size > seen && !largest_request.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return probed_allocation(size); }
void* operator new[](std::size_t size) { return probed_allocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The JSON reader's library allocates with the non-throwing forms; replaced too, so every form
// pairs with the replaced deletes.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return probed_allocation(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace Skorvan::DataModels {
namespace {

// The largest single allocation made while `work` runs.
template <class Work>
std::size_t largest_allocation_during(Work&& work)
{
    largest_request.store(0);
    probe_armed.store(true);
    work();
    probe_armed.store(false);
    return largest_request.load();
}

// The bytes of a fire file whose record states `channels` and `frames`, followed by
// `sample_bytes` bytes of samples, whatever the record says.
std::vector<std::uint8_t> crafted_file(std::int32_t channels, std::uint32_t frames, std::size_t sample_bytes)
{
    auto ff = Skorvan::testing::populated_fire_file(1, 0, 0);
    ff->audio_channels = channels;
    ff->audio_frames = frames;
    std::vector<std::uint8_t> bytes;
    length_prefixed_string::write(bytes, data_file::encode_envelope_text(json_text_of(*ff), build_settings::fire_file_key));
    bytes.resize(bytes.size() + sample_bytes, 0x5A);
    return bytes;
}

// Far below one array of the frames these records claim, far above what reading the record takes.
constexpr std::size_t allocation_limit = 64 * 1024;

struct audio_header {
    const char* what;
    std::int32_t channels;
    std::uint32_t frames;
    std::size_t sample_bytes;
};

TEST(FireFileAudioHeader, ASizeTheFileCannotHoldIsRefusedBeforeAnyArrayIsAllocated)
{
    constexpr auto most_frames = std::numeric_limits<std::uint32_t>::max();
    const audio_header refused[] = {
        {"no channels but four billion frames", 0, most_frames, 0},
        {"no channels but one frame", 0, 1, 2},
        {"more frames than the bytes left", 2, 1000, 3999},
        {"four billion frames in a few bytes", 2, most_frames, 64},
        {"a negative channel count", -1, 10, 20},
        {"the most negative channel count", std::numeric_limits<std::int32_t>::min(), 1, 2},
        {"one channel more than a file may hold", fire_file_utils::max_audio_channels + 1, 1,
         2 * (fire_file_utils::max_audio_channels + 1)},
        {"the largest channel count", std::numeric_limits<std::int32_t>::max(), most_frames, 64},
    };
    for (const auto& header : refused) {
        const auto bytes = crafted_file(header.channels, header.frames, header.sample_bytes);
        std::shared_ptr<fire_file> loaded;
        const std::size_t largest = largest_allocation_during([&] { loaded = fire_file_utils::decode(bytes); });
        EXPECT_FALSE(loaded) << header.what;
        EXPECT_LT(largest, allocation_limit) << header.what;
    }
}

TEST(FireFileAudioHeader, ChannelsWithoutFramesLoadAsAShowWithoutAudio)
{
    for (const std::int32_t channels : {1, 2, fire_file_utils::max_audio_channels}) {
        const auto loaded = fire_file_utils::decode(crafted_file(channels, 0, 0));
        ASSERT_TRUE(loaded) << channels;
        ASSERT_TRUE(loaded->audio_waveforms) << channels;
        EXPECT_EQ(loaded->audio_waveforms->size(), static_cast<std::size_t>(channels));
        for (const auto& samples : *loaded->audio_waveforms) {
            EXPECT_TRUE(samples.empty()) << channels;
        }
        ASSERT_TRUE(loaded->cues());
        EXPECT_EQ(loaded->cues()->size(), 1U) << "the schedule loads with it";
    }
}

TEST(FireFileAudioHeader, TheWriterRefusesFramesWithoutChannelsSoNoSavedShowFailsToLoad)
{
    auto ff = Skorvan::testing::populated_fire_file(1, 0, 0);
    ff->audio_channels = 0;
    ff->audio_frames = 10;
    ff->audio_waveforms = std::vector<fire_file::waveform>{};
    EXPECT_FALSE(fire_file_utils::encode(*ff));

    ff->audio_frames = 0;
    const auto without_audio = fire_file_utils::encode(*ff);
    ASSERT_TRUE(without_audio);
    EXPECT_TRUE(fire_file_utils::decode(*without_audio));
}

}  // namespace
}  // namespace Skorvan::DataModels
