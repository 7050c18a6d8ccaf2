// The settings page's FSK timecode tool: its two boxes, the progress ring over generations that
// run at once, and the WAV file, decoded back by a receiver that knows only the signal.
#include "shell/app_settings_page_rig.h"

#include "firing/fsk_demodulator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::app_settings_page_rig;
using box = settings_text_box;
using mark = settings_error_mark;

// The samples of a mono 16-bit WAV file: whatever its "data" chunk holds.
std::vector<std::int16_t> wav_samples(const std::filesystem::path& file)
{
    // Binary mode, so that no byte of the samples is translated on the way in.
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The first chunk follows the 12-byte RIFF header. The condition makes sure that a chunk's id
    // and size, 8 bytes together, can be read.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = 0;
        // Copied with memcpy because the size may lie at an unaligned address. The bytes are taken
        // in the host's order, which matches WAV on a little-endian machine.
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (std::string_view(bytes.data() + at, 4) == "data") {
            std::vector<std::int16_t> samples(size / 2);
            std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
            return samples;
        }
        // Steps over the chunk's 8-byte header and its body, so chunks placed before the data do
        // no harm.
        at += 8 + size;
    }
    return {};
}

// One pair of typed texts and the marks it must leave. A rejected pair must also offer no picker
// and start no ring.
struct fsk_box_case {
    const char* ff_id;
    const char* duration;
    std::vector<mark> marks;  // none: accepted, and the picker is offered
};

TEST(AppSettingsPageFsk, TheBoxesAcceptOnlyAFireFileIdAndADurationTheTrackCanHold)
{
    // The longest duration follows from the format: 48,000 samples of 2 bytes make 96,000 bytes a
    // second, and a 32-bit size ends at 4,294,967,295, which is about 44,739.2 seconds. So 44739
    // passes and 44740 is marked. At the other end 1 passes and 0.99 does not.
    const std::vector<fsk_box_case> cases{
        {"65535", "1.0", {}},
        {"0", "1", {}},
        {" +7 ", "44739", {}},  // the longest track a WAV file holds is about 44,739 s
        {"65536", "10", {mark::fsk_ff_id}},
        {"-1", "10", {mark::fsk_ff_id}},
        {"", "10", {mark::fsk_ff_id}},
        {"6,553", "10", {mark::fsk_ff_id}},
        {"12.0", "10", {mark::fsk_ff_id}},
        {"65536", "0.5", {mark::fsk_ff_id}},  // the id is read first
        {"12", "0.99", {mark::fsk_duration}},
        {"12", "NaN", {mark::fsk_duration}},
        {"12", "-Infinity", {mark::fsk_duration}},
        {"12", "1e9", {mark::fsk_duration}},
        {"12", "44740", {mark::fsk_duration}},
        {"12", "1,5", {mark::fsk_duration}},
        {"12", "", {mark::fsk_duration}},
    };
    for (const auto& c : cases) {
        // A new page for each case, so no mark, request or ring state carries over.
        app_settings_page_rig rig;
        rig.type(box::fsk_ff_id, c.ff_id);
        rig.type(box::fsk_duration, c.duration);
        // Accepted input gets a cancelled picker, so nothing is generated and the press is
        // finished when it returns. For rejected input the answer stays unused.
        rig.pickers.script_save(std::nullopt);
        const auto done = rig.page->generate_fsk_pressed();

        EXPECT_TRUE(done.ready()) << c.ff_id << " / " << c.duration;
        EXPECT_EQ(rig.view.shown_marks(), c.marks) << c.ff_id << " / " << c.duration;
        EXPECT_EQ(rig.pickers.save_requests().size(), c.marks.empty() ? 1u : 0u) << c.ff_id << " / " << c.duration;
        // A cancelled picker stops the ring it started.
        const std::vector<bool> ring = c.marks.empty() ? std::vector<bool>{true, false} : std::vector<bool>{};
        EXPECT_EQ(rig.view.progress, ring) << c.ff_id << " / " << c.duration;
    }
}

TEST(AppSettingsPageFsk, TheTrackIsOfferedUnderItsFireFileId)
{
    app_settings_page_rig rig;
    rig.type(box::fsk_ff_id, "65535");
    rig.type(box::fsk_duration, "1");
    // No answer was scripted, so the picker stays open while its request is examined.
    static_cast<void>(rig.page->generate_fsk_pressed());
    ASSERT_EQ(rig.pickers.save_requests().size(), 1u);
    const auto& request = rig.pickers.save_requests()[0];
    EXPECT_EQ(request.suggested_file_name, "SkorvanFSK_65535");
    ASSERT_EQ(request.file_type_choices.size(), 1u);
    EXPECT_EQ(request.file_type_choices[0].description, "Skorvan Timecode files");
    EXPECT_THAT(request.file_type_choices[0].extensions, ElementsAre(".wav"));
    // Cancels the open picker, so that the generation ends before the rig goes away.
    rig.pickers.answer_open(std::nullopt);
}

TEST(AppSettingsPageFsk, TwoGenerationsAtOnceWriteTwoFilesAndTheRingRunsUntilBothEnd)
{
    app_settings_page_rig rig;
    testing::temporary_folder documents;
    rig.type(box::fsk_duration, "3");
    rig.type(box::fsk_ff_id, "4660");
    rig.pickers.script_save(documents / "first.wav");
    auto first = rig.page->generate_fsk_pressed();
    // The id box changes while the first generation is still waiting. The first file must hold
    // 4660 all the same, so the id has to be taken at the press and not when the work runs.
    rig.type(box::fsk_ff_id, "513");
    rig.pickers.script_save(documents / "second.wav");
    auto second = rig.page->generate_fsk_pressed();
    EXPECT_EQ(rig.work.pending(), 2u);
    EXPECT_TRUE(rig.view.progress_active());

    // Each track is made on a thread of its own, as on the pool.
    std::thread([&] { rig.work.run_one(); }).join();
    rig.ui.run_until_idle();
    EXPECT_TRUE(first.ready());
    EXPECT_TRUE(rig.view.progress_active()) << "the second generation still runs";
    std::thread([&] { rig.work.run_one(); }).join();
    rig.ui.run_until_idle();
    EXPECT_TRUE(second.ready());
    // One start and one stop for two generations: the second neither restarts the ring nor lets
    // the first one stop it.
    EXPECT_THAT(rig.view.progress, ElementsAre(true, false));
    EXPECT_TRUE(rig.dialogs.shown().empty());
    EXPECT_EQ(rig.view.message, "FSK track of fire file id 513 written to " + (documents / "second.wav").string() + ".");
    EXPECT_EQ(rig.view.message_argb, AppSettingsPage::message_done_argb);

    // In hex the ids are 0x1234 and 0x0201. Their two bytes differ, so a track with the bytes
    // swapped would decode to another id.
    for (const auto& [name, ff_id] : {std::pair{"first.wav", 4660}, std::pair{"second.wav", 513}}) {
        const auto samples = wav_samples(documents / name);
        // Three seconds at 48,000 samples make 144,000, and the decoder must find one frame for
        // each second.
        EXPECT_EQ(samples.size(), 3u * 48000u) << name;
        const auto frames = testing::decode_fsk_track(samples, 48000);
        ASSERT_EQ(frames.size(), 3u) << name;
        for (const auto& frame : frames) {
            EXPECT_EQ(frame.ff_id, ff_id) << name;
            EXPECT_EQ(frame.flags, 0) << name;
        }
    }
}

TEST(AppSettingsPageFsk, AFailedWriteSaysSoAndStopsTheRing)
{
    app_settings_page_rig rig;
    testing::temporary_folder documents;
    rig.type(box::fsk_ff_id, "1");
    rig.type(box::fsk_duration, "1");
    // The parent folder does not exist, so the file cannot be created.
    rig.pickers.script_save(documents / "no such folder" / "track.wav");
    static_cast<void>(rig.page->generate_fsk_pressed());
    // The outcome is known only after the queued work and its report to the page have run.
    rig.finish();

    ASSERT_EQ(rig.dialogs.shown().size(), 1u);
    EXPECT_EQ(rig.dialogs.shown()[0].title, "File save error.");
    EXPECT_EQ(rig.dialogs.shown()[0].content, "File could not be saved");
    EXPECT_EQ(rig.dialogs.shown()[0].close_button_text, "Dismiss");
    EXPECT_EQ(rig.view.message, "FSK track not written: " + (documents / "no such folder" / "track.wav").string() + " could not be written.");
    EXPECT_EQ(rig.view.message_argb, AppSettingsPage::message_failed_argb);
    // The ring stops after a failure as well. No box is marked, since the input itself was good.
    EXPECT_THAT(rig.view.progress, ElementsAre(true, false));
    EXPECT_THAT(rig.view.shown_marks(), IsEmpty());
}

}  // namespace
}  // namespace Skorvan
