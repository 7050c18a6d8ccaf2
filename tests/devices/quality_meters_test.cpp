/*
 * Feeds fixed runs of samples to the link meter and the signal meter and checks the verdict, value
 * and colour each gives for the average of its most recent samples. Each table row holds a sample
 * list and the expected reading; one parameterised test per meter replays the row into a new meter
 * and reads it once at the end. Small helpers build the sample lists, where order matters because
 * old samples leave the window first. A separate test runs the link meter long enough for rounding
 * errors to build up.
 */
#include "devices/comms_quality.h"
#include "devices/signal_quality.h"

#include <gtest/gtest.h>

#include <vector>

namespace Skorvan {
namespace {

// One exchange on the link. A success is worth 100 percent divided by its attempts, so 100, 50 or
// 33.3 for one, two or three; a failure is worth 0 whatever its attempts.
struct link_sample {
    bool success;
    int attempts;
};

struct link_case {
    const char* name;
    int window;
    std::vector<link_sample> samples;
    const char* verdict;
    double percent;
    std::uint32_t colour;
};

std::vector<link_sample> repeat(link_sample sample, int count) { return std::vector<link_sample>(static_cast<std::size_t>(count), sample); }

// Takes `a` by value so it can be extended and returned without changing the caller's list. The
// samples of `b` come last and so are the newest in the window.
std::vector<link_sample> join(std::vector<link_sample> a, const std::vector<link_sample>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class LinkMeterVerdicts : public ::testing::TestWithParam<link_case> {};

TEST_P(LinkMeterVerdicts, ReadsTheWindowAverage)
{
    const auto& c = GetParam();
    debug_log log;
    comms_quality meter(log, c.window);
    for (const auto& sample : c.samples) {
        meter.add_quality(sample.success, sample.attempts);
    }
    const auto result = meter.get_quality();
    EXPECT_EQ(result.quality_string, c.verdict);
    // Compared with a tolerance because an average such as 100 / 3 has no exact double.
    EXPECT_NEAR(result.quality_percent, c.percent, 1e-9);
    EXPECT_EQ(result.severity_colour, c.colour);
}

const link_sample first{true, 1};
const link_sample second{true, 2};
const link_sample third{true, 3};
const link_sample failed{false, 3};

// The percentage is live from the first sample, but the verdict waits for a full window: nine
// perfect samples read 100 percent and still "Gathering statistics...". The rows from 80 down to
// 40 percent pin the verdict on either side of each change. In OneMoreFailurePushesOutASuccess the
// eleventh sample evicts the oldest success, leaving 4 successes in 10, so 40 percent and red.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkMeterVerdicts,
    ::testing::Values(
        link_case{"NothingYet", 10, {}, "Gathering statistics...", 0.0, comms_quality::black_brush},
        link_case{"NineOfTen", 10, repeat(first, 9), "Gathering statistics...", 100.0, comms_quality::black_brush},
        link_case{"TenOfTen", 10, repeat(first, 10), "Excellent", 100.0, comms_quality::green_brush},
        link_case{"EightyIsExcellent", 10, join(repeat(first, 8), repeat(failed, 2)), "Excellent", 80.0, comms_quality::green_brush},
        link_case{"SeventyIsGood", 10, join(repeat(first, 7), repeat(failed, 3)), "Good", 70.0, comms_quality::green_brush},
        link_case{"SixtyIsGood", 10, join(repeat(first, 6), repeat(failed, 4)), "Good", 60.0, comms_quality::green_brush},
        link_case{"HalfIsFair", 10, join(repeat(first, 5), repeat(failed, 5)), "Fair", 50.0, comms_quality::green_brush},
        link_case{"OneMoreFailurePushesOutASuccess", 10, join(join(repeat(first, 5), repeat(failed, 5)), repeat(failed, 1)),
                  "Check link quality", 40.0, comms_quality::red_brush},
        link_case{"SecondAttemptsOnly", 10, repeat(second, 10), "Fair", 50.0, comms_quality::green_brush},
        link_case{"ThirdAttemptsOnly", 10, repeat(third, 10), "Check link quality", 100.0 / 3.0, comms_quality::red_brush},
        link_case{"InterfaceUnitWindowOfTwenty", 20, join(repeat(first, 19), repeat(failed, 1)), "Excellent", 95.0,
                  comms_quality::green_brush}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinkMeter, AnExactHalfStillReadsFairAfterALongRun)
{
    debug_log log;
    comms_quality meter(log, 20);
    // Mixed samples whose fractions cannot be held exactly, then a window of exactly one half.
    for (int i = 0; i < 100'000; ++i) {
        // Every seventh sample fails and the attempts cycle through 1, 2 and 3, which brings in
        // fractions such as 1/3.
        meter.add_quality(i % 7 != 0, 1 + i % 3);
    }
    // Twenty samples replace the whole window with ten full successes and ten failures. The
    // comparison below is exact, because a rounding residue left by the earlier samples could put
    // the average just under 50 and lose the "Fair" verdict.
    for (int i = 0; i < 20; ++i) {
        meter.add_quality(i % 2 == 0, 1);
    }
    const auto result = meter.get_quality();
    EXPECT_EQ(result.quality_percent, 50.0);
    EXPECT_EQ(result.quality_string, "Fair");
}

// `index` ranks the verdict from 4 for "Excellent" down to 0 for "Check signal quality".
struct signal_case {
    const char* name;
    std::vector<int> samples;
    const char* verdict;
    int index;
    int dbm;
    std::uint32_t colour;
};

class SignalMeterVerdicts : public ::testing::TestWithParam<signal_case> {};

TEST_P(SignalMeterVerdicts, ReadsTheWindowAverage)
{
    const auto& c = GetParam();
    debug_log log;
    signal_quality meter(log, 10);
    for (const int dbm : c.samples) {
        meter.add_signal_quality(dbm);
    }
    const auto result = meter.get_quality();
    EXPECT_EQ(result.quality_string, c.verdict);
    EXPECT_EQ(result.quality_index, c.index);
    EXPECT_EQ(result.quality_dbm, c.dbm);
    EXPECT_EQ(result.severity_colour, c.colour);
}

// Ten samples exactly fill the meter's window. The parentheses matter: braces would make a vector
// of the two values 10 and `dbm`.
std::vector<int> tenfold(int dbm) { return std::vector<int>(10, dbm); }

// Five pairs also fill the window of ten, so the average is the midpoint: -70 and -71 give -70.5,
// which the meter reports as -70.
std::vector<int> alternating(int a, int b)
{
    std::vector<int> samples;
    for (int i = 0; i < 5; ++i) {
        samples.push_back(a);
        samples.push_back(b);
    }
    return samples;
}

// Neighbouring rows such as -50 and -51, or -90 and -91, pin where a verdict changes. While
// gathering, only the verdict and colour are held back: three samples of -60 already give index 3
// and -60 dBm.
INSTANTIATE_TEST_SUITE_P(
    Table, SignalMeterVerdicts,
    ::testing::Values(
        signal_case{"Minus50IsExcellent", tenfold(-50), "Excellent", 4, -50, comms_quality::green_brush},
        signal_case{"Minus51IsGood", tenfold(-51), "Good", 3, -51, comms_quality::green_brush},
        signal_case{"Minus70IsGood", tenfold(-70), "Good", 3, -70, comms_quality::green_brush},
        signal_case{"HalfDbmTruncatesTowardZero", alternating(-70, -71), "Good", 3, -70, comms_quality::green_brush},
        signal_case{"Minus85IsFair", tenfold(-85), "Fair", 2, -85, comms_quality::green_brush},
        signal_case{"Minus90IsLow", tenfold(-90), "Low", 1, -90, signal_quality::orange_brush},
        signal_case{"Minus91NeedsChecking", tenfold(-91), "Check signal quality", 0, -91, comms_quality::red_brush},
        signal_case{"GatheringKeepsIndexAndDbm", {-60, -60, -60}, "Gathering statistics...", 3, -60, comms_quality::black_brush},
        signal_case{"OldSamplesLeaveTheWindow", [] {
                        // The ten samples of -95 must be gone once ten of -40 follow. Were they
                        // still counted, the average would be -67.5 instead of -40.
                        auto samples = tenfold(-95);
                        auto newer = tenfold(-40);
                        samples.insert(samples.end(), newer.begin(), newer.end());
                        return samples;
                    }(),
                    "Excellent", 4, -40, comms_quality::green_brush}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skorvan
