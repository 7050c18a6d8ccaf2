// The media of the material editor: how stored entries are shown, the three ways of adding one,
// removing, saving, web videos fetched when played, and openings that overlap.
#include "materials_page_fixture.h"

#include "support/local_http_server.h"

#include <gmock/gmock.h>

#include <fstream>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using testing::local_http_server;
using testing::materials_page_fixture;
using kind = material_media_element::kind;

// Copies by length, so zero bytes inside the text are kept, and turns each char into its unsigned
// value. This lets the tests compare text constants with the bytes held by a shown media element.
std::vector<std::uint8_t> bytes_of(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Gives the media tests real sources: files in the data folder and a local web server. The tests
// compare two lists, the entries the editor holds, which a save stores, and the elements the view
// shows, whose kind is known only after an entry was looked at. Request counts on the server show
// whether an address was probed or fetched.
class material_media_test : public materials_page_fixture {
protected:
    material_media_test()
    {
        // The suffix makes these bytes differ from the picture file's, so a test can tell which of
        // the two sources an element was filled from.
        server.add("/peony.png", {200, testing::png_bytes + "-from-the-web", {"Content-Type: image/png"}, false, true});
        server.add("/film.mp4", {200, testing::mp4_bytes, {"Content-Type: video/mp4"}, false, true});
        server.add("/page.html", {200, "<html></html>", {"Content-Type: text/html; charset=utf-8"}, false, true});
        // Stands for an address that gives no answer in time: the address test expects "URL did
        // not respond" for it, and the overlap test uses it to keep an opening pending.
        server.add("/silent", {200, "", {}, true, true});
        picture = write_file("peony.png", testing::png_bytes);
        song = write_file("song.mp3", testing::mp3_bytes);
        film = write_file("film.mp4", testing::mp4_bytes);
    }

    materials_page_services services_with_short_timeouts()
    {
        auto s = services();
        // Limits the wait on the silent address to 400 milliseconds. It changes this copy of the
        // services alone, so other pages keep their own limit.
        s.web_options.total_timeout = std::chrono::milliseconds(400);
        return s;
    }

    std::string write_file(const std::string& name, const std::string& content) const
    {
        const auto path = data_folder / name;
        // Binary mode stops line-end translation from altering the media bytes. The stream is a
        // temporary that closes at the end of the statement, so the file is complete before its
        // path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    // Lists the kinds in the order shown, so that one comparison checks both kind and place.
    std::vector<kind> kinds() const
    {
        std::vector<kind> found;
        for (const auto& element : view.media) {
            found.push_back(element.element_kind);
        }
        return found;
    }

    const material_media_editor& media() const { return page.editor().media(); }

    // Opens the material and waits until every entry is shown.
    void open(const std::shared_ptr<DataModels::material_item>& m) { finish(page.editor().materials_grid_selection_changed(m)); }

    // Puts the texts straight into the model, past the editor's probes, which is how a test gets
    // junk or dead addresses into a stored material.
    std::shared_ptr<DataModels::material_item> material_with(const std::vector<std::string>& entries)
    {
        // The number of materials so far keeps the guids apart: m-0, then m-1.
        auto m = add_material("m-" + std::to_string(database.material_items.size()), "PN");
        for (const auto& entry : entries) {
            m->media().add(entry);
        }
        return m;
    }

    local_http_server server;
    std::string picture;
    std::string song;
    std::string film;
};

// Opening looks at each entry by itself, and one that cannot be used becomes an unavailable
// element instead of disappearing. A later save would otherwise drop entries whose file or server
// is gone just for the moment.
TEST_F(material_media_test, each_stored_entry_ends_up_shown_by_its_kind)
{
    // A loopback port on which no server is expected, so the connection is refused at once instead
    // of running into a timeout.
    const std::string refused = "http://127.0.0.1:1/peony.png";
    const std::vector<std::string> entries{
        picture,                                   // a stored picture file
        server.url("/peony.png"),                  // a web picture
        refused,                                   // unreachable web address
        "dQw4w9WgXcQ",                             // a video id
        "two words!",                              // junk
        (data_folder / "moved-away.png").string(), // a file that is gone
        server.url("/page.html"),                  // a web page
        server.url("/film.mp4"),                   // a web video
        film,                                      // a video file
        song,                                      // a stored sound file
    };
    auto m = material_with(entries);
    open(m);

    // The probes may finish in any order, but each result has to return to the place of its entry.
    EXPECT_EQ(media().media_flip_view_uris(), entries) << "every entry keeps its text and its place";
    // Position by position the kinds match the list above. The sound file comes last and counts as
    // unavailable although it exists.
    EXPECT_THAT(kinds(), ElementsAre(kind::picture, kind::picture, kind::unavailable, kind::video_link, kind::unavailable,
                                     kind::unavailable, kind::unavailable, kind::web_video, kind::video_file, kind::unavailable));
    EXPECT_EQ(*view.media[0].bytes, bytes_of(testing::png_bytes));
    // The suffix proves that these bytes came from the server and not from the file of the same
    // name.
    EXPECT_EQ(*view.media[1].bytes, bytes_of(testing::png_bytes + "-from-the-web"));
    EXPECT_EQ(view.media[3].text, "dQw4w9WgXcQ");
    EXPECT_EQ(view.media[7].bytes, nullptr) << "a web video is fetched only when played";
    EXPECT_EQ(view.media[8].file, film);
    EXPECT_EQ(view.shown_media, 0U);
    // Opening asks the server what the address holds; the video itself would take a second
    // request.
    EXPECT_EQ(server.requests("/film.mp4"), 1U) << "the probe only";
    EXPECT_FALSE(page.record_changes_made());
    EXPECT_TRUE(dialogs.shown().empty()) << "no message reaches the user while a material opens";
    // Opening reads the stored list and must not write back to it.
    EXPECT_EQ(m->media().items(), entries);
}

TEST_F(material_media_test, a_web_video_is_fetched_when_first_played_and_a_large_one_is_unavailable)
{
    // The same address twice: the entries stay separate and each is probed, which makes two
    // requests before anything is played.
    auto m = material_with({server.url("/film.mp4"), server.url("/film.mp4")});
    open(m);
    // Elements are addressed by id, not by index.
    finish(page.media_video_play_requested(view.media[0].id));
    // The kind stays web_video once the bytes have arrived, so the element remains playable.
    ASSERT_EQ(view.media[0].element_kind, kind::web_video);
    ASSERT_NE(view.media[0].bytes, nullptr);
    EXPECT_EQ(*view.media[0].bytes, bytes_of(testing::mp4_bytes));
    // The bytes are already held, so this must not reach the server.
    finish(page.media_video_play_requested(view.media[0].id));
    EXPECT_EQ(server.requests("/film.mp4"), 3U) << "two probes and one fetch: played from memory afterwards";

    testing::recording_materials_view small_view;
    auto small = services();
    // Smaller than the film, so the fetch has to give up. The other page's limit is unaffected, as
    // this is a copy.
    small.max_web_video_bytes = 4;
    materials_page capped(dbg_log, groups, database, small_view, small);
    finish(capped.editor().materials_grid_selection_changed(m));
    finish(capped.media_video_play_requested(small_view.media[1].id));
    // A video over the limit turns unavailable as a whole; no part of it is offered for playing.
    EXPECT_EQ(small_view.media[1].element_kind, kind::unavailable);
}

// The picker offers sound files as well, but the editor adds only pictures and videos. Any picked
// file marks the record, while a cancelled picker does not.
TEST_F(material_media_test, adding_a_picked_file_takes_pictures_and_videos_and_marks_the_record_anyway)
{
    pickers.script_open(std::filesystem::path(picture));
    finish(page.add_media_file_pressed());
    ASSERT_EQ(pickers.open_requests().size(), 1U);
    const auto& request = pickers.open_requests()[0];
    EXPECT_EQ(request.start_location, picker_start_location::pictures_library);
    // Compared in order, because the picker lists the types as given.
    EXPECT_THAT(request.file_type_filter, ElementsAre(".jpg", ".jpeg", ".png", ".bmp", ".gif", ".mpg", ".mpeg", ".mov", ".avi",
                                                      ".mp2", ".mp3", ".mp4", ".m4v", ".mp4v"));
    pickers.script_open(std::filesystem::path(film));
    finish(page.add_media_file_pressed());
    EXPECT_THAT(media().media_flip_view_uris(), ElementsAre(picture, film));
    EXPECT_THAT(kinds(), ElementsAre(kind::picture, kind::video_file));
    EXPECT_TRUE(page.record_changes_made());

    // The first page is already marked, so a new page is needed to see the mark come from the
    // sound alone.
    testing::recording_materials_view fresh_view;
    materials_page fresh(dbg_log, groups, database, fresh_view, services());
    pickers.script_open(std::filesystem::path(song));
    finish(fresh.add_media_file_pressed());
    EXPECT_TRUE(fresh.editor().media().media_flip_view_uris().empty()) << "a sound adds nothing";
    EXPECT_TRUE(fresh.record_changes_made()) << "but marks the record";

    testing::recording_materials_view cancelled_view;
    materials_page cancelled(dbg_log, groups, database, cancelled_view, services());
    // An empty result stands for a closed picker without a choice.
    pickers.script_open(std::nullopt);
    finish(cancelled.add_media_file_pressed());
    EXPECT_FALSE(cancelled.record_changes_made());
}

// An address that does not answer leaves the record unmarked. One that answers marks it even when
// its content is refused, as the web page case shows.
TEST_F(material_media_test, adding_a_web_address_probes_it_and_says_why_it_was_refused)
{
    struct url_case {
        std::string typed;
        content_dialog_result button;
        const char* message;  // none: added
        bool marks;
    };
    const http_get_options quick = services_with_short_timeouts().web_options;
    const std::vector<url_case> cases{
        {server.url("/peony.png"), content_dialog_result::none, nullptr, true},  // closed without a button: still probed
        {server.url("/film.mp4"), content_dialog_result::primary, nullptr, true},
        {"ftp://127.0.0.1/peony.png", content_dialog_result::primary, "Could not communicate to URL", false},
        {"not an address", content_dialog_result::primary, "Could not communicate to URL", false},
        {server.url("/silent"), content_dialog_result::primary, "URL did not respond", false},
        {server.url("/page.html"), content_dialog_result::primary, "URL neither image nor video", true},
    };
    // A page, view and dialogs for each case, so that list and mark start out empty.
    for (const auto& c : cases) {
        testing::recording_materials_view one_view;
        testing::scripted_content_dialog_service one_dialogs;
        // Built by hand instead of through services(), because this page needs its own dialogs;
        // the short time limit therefore has to be set again on the next line.
        materials_page_services s{ui, one_dialogs, pickers, logic_dialogs, media_types, wall_clock, ui};
        s.web_options = quick;
        materials_page one(dbg_log, groups, database, one_view, s);
        one_dialogs.script_text_entry(c.button, c.typed);
        // The answer for the error dialog. It is scripted for all cases, but those that add the
        // address leave it unused.
        one_dialogs.script(content_dialog_result::none);
        finish(one.add_media_url_pressed());

        ASSERT_EQ(one_dialogs.text_entries_shown().size(), 1U);
        EXPECT_EQ(one_dialogs.text_entries_shown()[0].title, "Enter URL");
        EXPECT_EQ(one_dialogs.text_entries_shown()[0].primary_button_text, "Ok");
        EXPECT_EQ(one_dialogs.text_entries_shown()[0].secondary_button_text, "Cancel");
        EXPECT_EQ(one.record_changes_made(), c.marks) << c.typed;
        if (c.message == nullptr) {
            EXPECT_TRUE(one_dialogs.shown().empty()) << c.typed;
            // The entry is the address exactly as typed.
            EXPECT_THAT(one.editor().media().media_flip_view_uris(), ElementsAre(c.typed));
            continue;
        }
        EXPECT_TRUE(one.editor().media().media_flip_view_uris().empty()) << c.typed;
        ASSERT_EQ(one_dialogs.shown().size(), 1U) << c.typed;
        EXPECT_EQ(one_dialogs.shown()[0].title, "URL add error");
        EXPECT_EQ(one_dialogs.shown()[0].content, c.message) << c.typed;
        EXPECT_EQ(one_dialogs.shown()[0].close_button_text, "Dismiss");
    }
}

TEST_F(material_media_test, cancelling_the_address_dialog_probes_nothing)
{
    // The address itself would be accepted, so it is the button alone that prevents the probe.
    // Closing without a button counts differently: the address is then still probed.
    dialogs.script_text_entry(content_dialog_result::secondary, server.url("/peony.png"));
    finish(page.add_media_url_pressed());
    EXPECT_EQ(server.requests("/peony.png"), 0U);
    EXPECT_FALSE(page.record_changes_made());
}

// The id is not looked up anywhere. The text is kept as typed, and its form decides whether the
// view gets a link or an unavailable element.
TEST_F(material_media_test, a_video_id_must_not_be_empty_and_only_a_plain_one_gets_a_link)
{
    dialogs.script_text_entry(content_dialog_result::primary, "");
    dialogs.script(content_dialog_result::none);
    finish(page.add_media_yt_id_pressed());
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(dialogs.shown()[0].title, "YouTube ID add error");
    EXPECT_EQ(dialogs.shown()[0].content, "No ID given");
    EXPECT_EQ(dialogs.text_entries_shown()[0].title, "Enter YouTube Video ID");
    EXPECT_FALSE(page.record_changes_made());

    dialogs.script_text_entry(content_dialog_result::primary, "dQw4w9WgXcQ");
    finish(page.add_media_yt_id_pressed());
    // Closing without a button adds the text, as with addresses. The characters do not fit an id,
    // so no link is built from them.
    dialogs.script_text_entry(content_dialog_result::none, "<script>");
    finish(page.add_media_yt_id_pressed());
    // The secondary button is "Cancel", so this text must not show up in the list below.
    dialogs.script_text_entry(content_dialog_result::secondary, "ignored");
    finish(page.add_media_yt_id_pressed());
    EXPECT_THAT(media().media_flip_view_uris(), ElementsAre("dQw4w9WgXcQ", "<script>"));
    EXPECT_THAT(kinds(), ElementsAre(kind::video_link, kind::unavailable));
    EXPECT_TRUE(page.record_changes_made());
}

TEST_F(material_media_test, removing_takes_the_shown_entry_and_saving_then_empties_the_material)
{
    auto m = material_with({"first", "second"});
    open(m);
    // Index 0 is shown after opening, so "first" goes and "second" moves up to index 0.
    page.remove_media_pressed();
    EXPECT_THAT(media().media_flip_view_uris(), ElementsAre("second"));
    EXPECT_EQ(view.shown_media, 0U);
    EXPECT_TRUE(page.record_changes_made());
    page.remove_media_pressed();
    EXPECT_TRUE(media().media_flip_view_uris().empty());
    EXPECT_TRUE(view.media.empty());
    // No index is valid for an empty list, so the view is told that nothing is shown.
    EXPECT_EQ(view.shown_media, std::nullopt);
    page.remove_media_pressed();  // nothing shown: nothing happens

    // Stores directly, past the save checks, since this material lacks the fields they ask for. An
    // empty list has to overwrite the stored entries rather than count as nothing to do.
    page.editor().media().store_into(*m);
    EXPECT_TRUE(m->media().empty());
}

TEST_F(material_media_test, saving_keeps_the_stored_order_when_the_same_entries_are_held)
{
    // Not in alphabetical order, so a store that sorted the entries would be noticed.
    auto m = material_with({"b", "a"});
    open(m);
    int announcements = 0;
    auto hook = m->media().CollectionChanged.subscribe([&](const auto&, const auto&) { ++announcements; });
    page.editor().media().store_into(*m);
    // The held entries equal the stored ones, so the collection is not touched and its listeners
    // hear nothing.
    EXPECT_EQ(announcements, 0);
    // Brings "a" to the front so that the removal takes it instead of "b".
    page.media_flip_view_selection_changed(1);
    page.remove_media_pressed();
    dialogs.script_text_entry(content_dialog_result::primary, "c");
    finish(page.add_media_yt_id_pressed());
    page.editor().media().store_into(*m);
    // "a" was removed and "c" appended, so the lists differ and the store takes over the editor's
    // entries in their order.
    EXPECT_THAT(m->media().items(), ElementsAre("b", "c"));
}

// Two openings overlap on one page. The older one is still waiting when the newer starts, and
// whatever it finds afterwards must not reach the list or the view.
TEST_F(material_media_test, a_newer_opening_abandons_an_older_one_and_a_save_meanwhile_keeps_every_entry)
{
    // The short limit lets the silent address give up soon, so that waiting for the first opening
    // stays brief.
    testing::recording_materials_view quick_view;
    materials_page quick_page(dbg_log, groups, database, quick_view, services_with_short_timeouts());
    auto slow = material_with({server.url("/silent"), "kept-id"});
    auto fast = material_with({picture});

    // Started but not waited for, so the checks below see the state while the silent address is
    // still pending.
    auto first = quick_page.editor().materials_grid_selection_changed(slow);
    ASSERT_EQ(quick_view.media.size(), 2U) << "every entry is listed at once";
    EXPECT_THAT(quick_page.editor().media().media_flip_view_uris(), ElementsAre(server.url("/silent"), "kept-id"));
    // Works because the entries are listed before they are probed; storing a list filled step by
    // step would lose those not reached yet.
    quick_page.editor().media().store_into(*slow);
    EXPECT_THAT(slow->media().items(), ElementsAre(server.url("/silent"), "kept-id")) << "a save while loading loses nothing";

    auto second = quick_page.editor().materials_grid_selection_changed(fast);
    // The newer opening is completed first and the older one after it, which is the order in which
    // a late result could overwrite the newer material.
    finish(second);
    finish(first);
    EXPECT_THAT(quick_page.editor().media().media_flip_view_uris(), ElementsAre(picture));
    ASSERT_EQ(quick_view.media.size(), 1U);
    EXPECT_EQ(quick_view.media[0].element_kind, kind::picture);
}

}  // namespace
}  // namespace Skorvan
