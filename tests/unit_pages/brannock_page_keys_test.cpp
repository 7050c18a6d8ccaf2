// Radio network keys on the control interface unit page: from a key file or the random source,
// saved to an owner-only key file, and carried from one simulated unit to another.

#include "unit_pages/unit_page_rigs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace Skorvan {
namespace {

namespace controls = unit_page_controls;
namespace fs = std::filesystem;
using testing::brannock_page_rig;
using testing::byte_vector;
namespace sim_packet = testing::sim_packet;
namespace sim_interface = testing::sim_interface;

// Sixteen different bytes, 17 apart and wrapping at 256, so a moved, lost or repeated byte shows
// in a comparison. From 0x90 the seventh byte is 0xF6 and the eighth 0x07.
byte_vector key_bytes(std::uint8_t first)
{
    byte_vector key(16);
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(first + 17 * i);
    }
    return key;
}

fs::path write_file(const fs::path& path, const byte_vector& bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before its path is handed on. An existing file is cut to the new content.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A file that cannot be opened reads as empty, so a missing file still fails a comparison with a
// 16-byte key.
byte_vector file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return byte_vector(std::istreambuf_iterator<char>(in), {});
}

byte_vector sim_key(brannock_page_rig& r)
{
    const auto key = r.sim_unit().key();
    return byte_vector(key.begin(), key.end());
}

// Counting straight after a click could give 0 while a request is still on its way. Completing a
// status exchange first makes a count of 0 meaningful.
std::size_t set_key_requests(brannock_page_rig& r)
{
    // The model's own request queues behind anything the page sent.
    EXPECT_TRUE(r.rig.run(r.rig.unit->status_update()));
    return r.rig.sim.unit_frames(sim_interface::unit_comms, sim_packet::set_key).size();
}

// Each test starts with a unit that has been polled once. The list of shown dialogs grows through
// the whole test, so the counts waited for are totals: 2 is the key question and its outcome, and
// a save after that makes 3.
class BrannockPageKeys : public ::testing::Test {
protected:
    void SetUp() override { r.poll(); }

    // Chooses "Load key from file" and picks `file`.
    void set_key_from(const fs::path& file)
    {
        // The answers are scripted before the click, because the click starts the flow that asks
        // for them.
        r.bench.dialogs.script(content_dialog_result::primary);
        r.bench.pickers.script_open(file);
        r.view.click(controls::set_security_key);
    }

    void wait_for_dialogs(std::size_t count)
    {
        r.run_until([&] { return r.bench.dialogs.shown().size() >= count; });
    }

    brannock_page_rig r;
};

TEST_F(BrannockPageKeys, TheKeyChoiceOffersFileRandomOrCancel)
{
    r.view.click(controls::set_security_key);
    ASSERT_EQ(r.bench.dialogs.shown().size(), 1U);
    const auto& ask = r.bench.dialogs.shown().front();
    EXPECT_EQ(ask.title, "Load key from file or use new random key?");
    EXPECT_EQ(ask.content,
              "Wireless security needs a key.  Load one from a file or have the app generate a new random key.\n"
              "Remember the CIU will remember the last key given so only set a new key if you have to.\n"
              "Units that do not have this key will need to re-join.");
    EXPECT_EQ(ask.primary_button_text, "Load key from file");
    EXPECT_EQ(ask.secondary_button_text, "Generate random key");
    EXPECT_EQ(ask.close_button_text, "Cancel");

    // Dismissing the question must leave no trace: no random draw, no file picker and no request
    // to the unit.
    r.bench.dialogs.answer_open(content_dialog_result::none);
    EXPECT_EQ(r.random.draws, 0);
    EXPECT_TRUE(r.bench.pickers.open_requests().empty());
    EXPECT_EQ(set_key_requests(r), 0U);
}

TEST_F(BrannockPageKeys, AKeyFileOfAnyOtherSizeThan16IsRefusedAndNothingIsSent)
{
    // Covers an empty file, the sizes one below and one above 16, and a much larger file.
    for (const std::size_t size : {std::size_t{0}, std::size_t{15}, std::size_t{17}, std::size_t{4096}}) {
        const std::size_t dialogs_before = r.bench.dialogs.shown().size();
        set_key_from(write_file(r.bench.folder / ("key" + std::to_string(size) + ".skk"), byte_vector(size, 0x42)));
        // Two more dialogs per round, the question and the refusal. No wait is needed, since the
        // refusal does not depend on an answer from the unit.
        ASSERT_EQ(r.bench.dialogs.shown().size(), dialogs_before + 2) << size;
        EXPECT_EQ(r.bench.last_dialog(), "Key file invalid. / The size of the file is incorrect.") << size;
    }
    EXPECT_EQ(r.bench.pickers.open_requests().back().file_type_filter, std::vector<std::string>{".skk"});
    EXPECT_EQ(set_key_requests(r), 0U);
    EXPECT_EQ(r.random.draws, 0) << "a file key draws no random bytes";
}

TEST_F(BrannockPageKeys, AFileThatCannotBeReadIsRefused)
{
    // A path that does not exist, and a folder, which exists but has no bytes to read as a file.
    for (const fs::path& file : {r.bench.folder / "missing.skk", r.bench.folder.path()}) {
        const std::size_t dialogs_before = r.bench.dialogs.shown().size();
        set_key_from(file);
        ASSERT_EQ(r.bench.dialogs.shown().size(), dialogs_before + 2);
        EXPECT_EQ(r.bench.last_dialog(), "Key file cannot be read. / The key cannot be read from the key file.");
    }
    EXPECT_EQ(set_key_requests(r), 0U);
}

TEST_F(BrannockPageKeys, ASixteenByteFileGoesToTheUnitUnchanged)
{
    const byte_vector key = key_bytes(0x21);
    set_key_from(write_file(r.bench.folder / "network.skk", key));
    // The outcome dialog depends on the unit's reply, so the test has to run until it appears.
    wait_for_dialogs(2);

    EXPECT_EQ(r.bench.last_dialog(), "Key updated / The key has been updated; the radio will now be restarted.");
    EXPECT_EQ(r.bench.dialogs.shown().back().close_button_text, "Done");
    EXPECT_EQ(sim_key(r), key);
    // The key held by the unit shows the result; the recorded frames also show that it took
    // exactly one request, with the file's bytes as its whole payload.
    const auto sent = r.rig.sim.unit_frames(sim_interface::unit_comms, sim_packet::set_key);
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent.front().second.payload, key);
}

TEST_F(BrannockPageKeys, GenerateRandomKeySendsTheSourcesSixteenBytes)
{
    r.bench.dialogs.script(content_dialog_result::secondary);
    r.view.click(controls::set_security_key);
    wait_for_dialogs(2);

    // Exactly one draw: the bytes sent must be the ones drawn, not those of a second call.
    EXPECT_EQ(r.random.draws, 1);
    EXPECT_EQ(sim_key(r), r.random.next);
    EXPECT_EQ(r.bench.last_dialog(), "Key updated / The key has been updated; the radio will now be restarted.");
    for (const auto& [name, text] : r.view.texts) {
        EXPECT_EQ(text.find(std::string(r.random.next.begin(), r.random.next.end())), std::string::npos) << "the key is never shown";
    }
}

TEST_F(BrannockPageKeys, AFailedRandomSourceSendsNothing)
{
    r.random.fails = true;
    r.bench.dialogs.script(content_dialog_result::secondary);
    r.view.click(controls::set_security_key);

    // Checked without a wait, because the failure comes before anything is sent to the unit.
    EXPECT_EQ(r.bench.last_dialog(), "Key failed to update / Unable to set the new key, please try again.");
    EXPECT_EQ(set_key_requests(r), 0U);
}

TEST_F(BrannockPageKeys, AKeyTheUnitDoesNotEchoFailsToUpdate)
{
    auto faults = r.rig.sim.faults();
    // The unit handles the request as usual and only its reply is cut, to 8 bytes, half the key.
    // The page must take such an echo as a failure.
    faults.short_key_echo = 8;
    r.rig.sim.set_faults(faults);
    set_key_from(write_file(r.bench.folder / "network.skk", key_bytes(3)));
    wait_for_dialogs(2);
    EXPECT_EQ(r.bench.last_dialog(), "Key failed to update / Unable to set the new key, please try again.");
}

mode_t mode_of(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    // The mask removes the file type and keeps the permission, set-id and sticky bits, so a
    // comparison with 0600 also rules out the special bits.
    return info.st_mode & 07777;
}

TEST_F(BrannockPageKeys, SaveWritesExactlyTheUnitsKeyOwnerOnlyAlsoOverAWiderFile)
{
    set_key_from(write_file(r.bench.folder / "network.skk", key_bytes(0x90)));
    wait_for_dialogs(2);
    // The target already exists, is longer than a key and is readable by others. Bytes left from
    // the old 40 would spoil the content check, and keeping the old mode would spoil the 0600
    // check.
    const auto target = write_file(r.bench.folder / "saved.skk", byte_vector(40, 0xEE));
    fs::permissions(target, static_cast<fs::perms>(0644));

    r.bench.pickers.script_save(target);
    r.view.click(controls::save_security_key);
    // Two dialogs came from setting the key; the third reports the save.
    wait_for_dialogs(3);

    EXPECT_EQ(r.bench.last_dialog(), "Key saved / The key has been saved to the file.");
    EXPECT_EQ(r.bench.dialogs.shown().back().close_button_text, "Done");
    EXPECT_EQ(file_bytes(target), key_bytes(0x90));
    EXPECT_EQ(mode_of(target), 0600U);
    const auto& request = r.bench.pickers.save_requests().back();
    EXPECT_EQ(request.suggested_file_name, "brannock_key_file");
    ASSERT_EQ(request.file_type_choices.size(), 1U);
    EXPECT_EQ(request.file_type_choices[0].description, "Skorvan Key files");
    EXPECT_EQ(request.file_type_choices[0].extensions, std::vector<std::string>{".skk"});
}

TEST_F(BrannockPageKeys, SaveFailuresAreReported)
{
    // The parent folder does not exist, so the file cannot be created. The unit still answers at
    // this point, which leaves the file as the only cause of failure.
    r.bench.pickers.script_save(r.bench.folder / "no such folder" / "saved.skk");
    r.view.click(controls::save_security_key);
    wait_for_dialogs(1);
    EXPECT_EQ(r.bench.last_dialog(),
              "File write error / Unable to write the key to the file, please try another file or location.");

    // From here the unit gives no answer, so the same click now fails on reading the key although
    // the new target could be written.
    r.silence();
    r.bench.pickers.script_save(r.bench.folder / "saved.skk");
    r.view.click(controls::save_security_key);
    // With no reply to come, the page moves on only when its request times out.
    r.time_out_until([&] { return r.bench.dialogs.shown().size() >= 2; });
    EXPECT_EQ(r.bench.last_dialog(), "Key read failure / Unable to read the key, please try again.");
    // A failed read must not leave an empty or partial key file behind.
    EXPECT_FALSE(fs::exists(r.bench.folder / "saved.skk"));
}

TEST(BrannockPageKeyFile, AKeySavedFromOneUnitAndSetIntoAnotherGivesBothTheSameKey)
{
    brannock_page_rig first;
    brannock_page_rig second;
    first.poll();
    second.poll();
    // Only the first unit gets a new random key, so the two start out different.
    first.bench.dialogs.script(content_dialog_result::secondary);
    first.view.click(controls::set_security_key);
    first.run_until([&] { return first.bench.dialogs.shown().size() >= 2; });
    // Without this check the final comparison would also pass if both units had held the same key
    // from the start.
    ASSERT_NE(sim_key(first), sim_key(second));

    const auto file = first.bench.folder / "carried.skk";
    first.bench.pickers.script_save(file);
    first.view.click(controls::save_security_key);
    first.run_until([&] { return first.bench.dialogs.shown().size() >= 3; });

    second.bench.dialogs.script(content_dialog_result::primary);
    second.bench.pickers.script_open(file);
    second.view.click(controls::set_security_key);
    // Each rig counts its own dialogs, so the second needs only its question and outcome, while
    // the first has reached 3 with the save.
    second.run_until([&] { return second.bench.dialogs.shown().size() >= 2; });

    EXPECT_EQ(second.bench.last_dialog(), "Key updated / The key has been updated; the radio will now be restarted.");
    EXPECT_EQ(sim_key(second), sim_key(first));
}

}  // namespace
}  // namespace Skorvan
