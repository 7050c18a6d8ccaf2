/*
 * Checks the Qt audio graph and the input node that feeds its output. The graph tests go through
 * the factory and accept machines without sound. The node tests need no device: they queue frames
 * of 16-bit samples, play the sink's part by pulling bytes, and compare samples, completion calls
 * and the estimate of what has been heard. That estimate needs both the pulls, which record the
 * speed in force, and the reports of what the sink has played.
 */
#include "platform/qt/qt_audio_graph.h"

#include "platform_qt/qt_test_application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace Skorvan {
namespace {

using namespace std::chrono_literals;

audio_graph_settings stereo_48000()
{
    audio_graph_settings settings;
    settings.encoding = {48000, 2, 32};
    // At 48000 frames a second this is a quantum of 100 ms.
    settings.desired_samples_per_quantum = 4800;
    return settings;
}

class qt_audio_graph_test : public ::testing::Test {
protected:
    QApplication& app = testing::qt_test_application();
    qt_audio_graph_factory factory;
};

TEST_F(qt_audio_graph_test, a_graph_takes_the_desired_quantum_and_refuses_a_format_without_channels)
{
    auto created = factory.create_graph(stereo_48000());
    ASSERT_EQ(created.status, audio_graph_status::success);
    ASSERT_NE(created.graph, nullptr);
    EXPECT_EQ(created.graph->samples_per_quantum(), 4800);

    auto settings = stereo_48000();
    settings.encoding.channels = 0;
    const auto refused = factory.create_graph(settings);
    EXPECT_EQ(refused.status, audio_graph_status::format_not_supported);
    EXPECT_EQ(refused.graph, nullptr);
}

// Machines without sound (build servers) have no default output: the graph says so and offers no
// input node. With a device, a short run of silence plays and stops cleanly.
TEST_F(qt_audio_graph_test, the_default_output_either_plays_or_reports_that_there_is_no_device)
{
    auto created = factory.create_graph(stereo_48000());
    ASSERT_EQ(created.status, audio_graph_status::success);
    // The output node comes first, because its result decides whether an input node can be
    // expected at all.
    const auto output = created.graph->create_device_output_node();
    ASSERT_TRUE(output == audio_graph_status::success || output == audio_graph_status::device_not_available);
    audio_frame_input_node* node = created.graph->create_frame_input_node({48000, 2, 16});
    if (output == audio_graph_status::device_not_available) {
        EXPECT_EQ(node, nullptr);
        return;
    }
    ASSERT_NE(node, nullptr);
    node->set_frame_completed_handler([] {});
    // Samples are interleaved, so one quantum of 4800 stereo frames takes 9600 values.
    node->add_frame(audio_frame(4800 * 2, 0));
    node->set_playback_speed_factor(1.02);
    created.graph->start();
    created.graph->stop();
    node->set_frame_completed_handler({});
    node->reset();
}

template <typename Sample>
std::vector<Sample> pull_samples(qt_audio_frame_input_node& node, std::size_t samples)
{
    // The fill pattern is not zero, so silence the node failed to write would show up in the
    // comparison. The extra byte checks that the node writes whole frames only.
    std::vector<char> bytes(samples * sizeof(Sample) + 1, '\x55');  // one byte short of another frame
    const qint64 written = node.pull(bytes.data(), static_cast<qint64>(bytes.size()));
    EXPECT_EQ(written, static_cast<qint64>(samples * sizeof(Sample)));
    std::vector<Sample> values(samples);
    std::memcpy(values.data(), bytes.data(), samples * sizeof(Sample));
    return values;
}

TEST(qt_audio_frame_input_node, float_output_plays_the_frames_then_silence_and_tells_of_each_finished_frame)
{
    qt_audio_frame_input_node node(2, 48000, QAudioFormat::Float);
    int finished = 0;
    node.set_frame_completed_handler([&] { ++finished; });
    node.add_frame({16384, -16384});
    node.add_frame({-32768, 0});
    // Samples are divided by 32768, so 16384 becomes 0.5 and -32768 becomes -1.0. Six samples are
    // three stereo frames; two were queued, and the third is filled with silence.
    EXPECT_EQ(pull_samples<float>(node, 6), (std::vector<float>{0.5F, -0.5F, -1.0F, 0.0F, 0.0F, 0.0F}));
    EXPECT_EQ(finished, 2);
}

TEST(qt_audio_frame_input_node, sixteen_bit_output_gives_the_samples_back_exactly)
{
    qt_audio_frame_input_node node(1, 48000, QAudioFormat::Int16);
    node.add_frame({1, -1, 32767, -32768, 12345});
    // Both ends of the 16-bit range must survive unchanged. The sixth value is silence after the
    // five queued samples.
    EXPECT_EQ(pull_samples<std::int16_t>(node, 6), (std::vector<std::int16_t>{1, -1, 32767, -32768, 12345, 0}));
}

TEST(qt_audio_frame_input_node, a_replaced_handler_is_not_told_and_the_speed_paces_the_frames)
{
    qt_audio_frame_input_node node(1, 48000, QAudioFormat::Float);
    int first = 0;
    int second = 0;
    node.set_frame_completed_handler([&] { ++first; });
    node.set_frame_completed_handler([&] { ++second; });
    node.set_playback_speed_factor(2.0);
    node.add_frame({0, 100, 200, 300});
    // At speed 2.0 two output frames use up four input frames, so the whole queued frame finishes
    // in this pull and the second handler is called once.
    pull_samples<float>(node, 2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    node.set_frame_completed_handler({});
    node.add_frame({0, 100});
    // Drops the queued frame, so the next pull gives silence.
    node.reset();
    EXPECT_EQ(pull_samples<float>(node, 2), (std::vector<float>{0.0F, 0.0F}));
    EXPECT_EQ(second, 1);
}

TEST(qt_audio_frame_input_node, what_is_heard_follows_the_speed_of_each_pull_and_leaves_out_what_the_sink_holds)
{
    qt_audio_frame_input_node node(1, 48000, QAudioFormat::Float);
    node.restart_output();
    node.add_frame(audio_frame(4000, 0));
    // One fixed time serves all reports, so the estimates depend on the offsets added below and
    // not on how fast the test runs.
    const auto reported = std::chrono::steady_clock::now();
    node.output_heard(0.0, 0.0, reported);
    pull_samples<float>(node, 1000);
    EXPECT_EQ(node.heard_frames_at(reported + 10ms), 0.0) << "nothing is heard before the sink plays";
    node.set_playback_speed_factor(2.0);
    // At double speed these 1000 output frames use 2000 input frames. The sink has now taken 2000
    // output frames that stand for 3000 input frames.
    pull_samples<float>(node, 1000);

    // 1500 output frames heard: all 1000 of the first pull, then 500 at twice the speed.
    node.output_heard(1500.0, 0.0, reported);
    EXPECT_DOUBLE_EQ(node.heard_frames_at(reported), 2000.0);
    // It plays on between reports (480 frames in 10 ms), up to what it took.
    EXPECT_DOUBLE_EQ(node.heard_frames_at(reported + 10ms), 2000.0 + 2 * 480.0);
    // A second would be 48000 more output frames, but the estimate stops at the 2000 taken, which
    // are 1000 + 2 * 1000 input frames.
    EXPECT_DOUBLE_EQ(node.heard_frames_at(reported + 1s), 3000.0);
    // A played time that leaves out what the buffer holds is taken as it is; one that is all the
    // sink took gives way to the buffer's fill.
    node.output_heard(1500.0, 1200.0, reported);
    // 1500 is less than the 2000 frames taken, so the 1200 still buffered are not subtracted
    // again.
    EXPECT_DOUBLE_EQ(node.heard_frames_at(reported), 2000.0);
    node.output_heard(2000.0, 1200.0, reported);
    // Here the played count equals the 2000 frames taken, so the buffer is subtracted: 2000 - 1200
    // = 800, all from the first pull at normal speed.
    EXPECT_DOUBLE_EQ(node.heard_frames_at(reported), 800.0);

    node.reset();
    EXPECT_EQ(node.heard_frames_at(reported), 0.0) << "what the sink holds from before a reset is not counted";
    node.add_frame(audio_frame(4800, 0));
    node.skip_frames(100);
    node.set_playback_speed_factor(1.0);
    pull_samples<float>(node, 200);
    // The sink's count runs on across the reset: 2000 frames from before it and 200 from the new
    // pull. Only the new ones count, plus the 100 skipped, which gives 300.
    node.output_heard(2200.0, 0.0, reported);
    EXPECT_DOUBLE_EQ(node.heard_frames_at(reported), 300.0) << "passed-over frames count as heard with the pull after them";
}

}  // namespace
}  // namespace Skorvan
