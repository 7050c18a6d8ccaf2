#include "platform/qt/qt_audio_graph.h"

#include "platform_qt/qt_test_application.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

audio_graph_settings stereo_48000()
{
    audio_graph_settings settings;
    settings.encoding = {48000, 2, 32};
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
    const auto output = created.graph->create_device_output_node();
    ASSERT_TRUE(output == audio_graph_status::success || output == audio_graph_status::device_not_available);
    audio_frame_input_node* node = created.graph->create_frame_input_node({48000, 2, 16});
    if (output == audio_graph_status::device_not_available) {
        EXPECT_EQ(node, nullptr);
        return;
    }
    ASSERT_NE(node, nullptr);
    node->set_frame_completed_handler([] {});
    node->add_frame(audio_frame(4800 * 2, 0));
    node->set_playback_speed_factor(1.02);
    created.graph->start();
    created.graph->stop();
    node->set_frame_completed_handler({});
    node->reset();
}

}  // namespace
}  // namespace Skorvan
