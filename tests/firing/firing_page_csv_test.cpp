// Shows imported from CSV on the firing page: what the operator sees in each case, and that an
// import is installed like an opened fire file.

#include "firing/firing_page.h"
#include "materials/finale3dcsv_dialog.h"
#include "support/fake_timecode_source.h"
#include "support/firing_page_bench.h"
#include "support/temporary_folder.h"
#include "model/number_formatter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace Skorvan {
namespace {

using testing::firing_page_bench;

constexpr const char* own_format_with_three_warnings =
    "info_fields,file_version,title,firing_pulse,ff_id\n"
    "info,1,Imported,0.5,77\n"
    "cue_fields,cue_time,firing_address,cue_number,material_lift_time,material_is_switch,material_duration\n"
    "cue,0.25,1,2,0,false,0\n"
    "cue,0.1,1,3,0,false,0\n"
    "cue,0.2,1,4,0,false,0\n";

// Leaves out the material columns altogether, and is still expected to import without any dialog.
constexpr const char* own_format_without_warnings =
    "info_fields,file_version,title,firing_pulse,ff_id\n"
    "info,1,Imported,0.05,77\n"
    "cue_fields,cue_time,firing_address,cue_number\n"
    "cue,10,1,2\n";

// The Lockout Identifier column holds Front, which the last test expects back as the show's single
// safety group.
constexpr const char* finale_show =
    "FIRING_HEADER_ROW,Ignition Event Time,Device Delay,Prefire Delay,Chain Identifier,Lockout Identifier,Effect Name,"
    "Module Address,Pin Address,Category,Position Name,Caliber,Firing Notes,Product ID,Duration,Track Identifier\n"
    "FIRING_DATA_ROW,10,0,1.2,,Front,Red,3,5,Comet,P1,75mm,,X1,2,\n";

constexpr const char* finale_bad_module =
    "FIRING_HEADER_ROW,Ignition Event Time,Device Delay,Prefire Delay,Chain Identifier,Lockout Identifier,Effect Name,"
    "Module Address,Pin Address,Category,Position Name,Caliber,Firing Notes,Product ID,Duration,Track Identifier\n"
    "FIRING_DATA_ROW,10,0,1.2,,,Red,0,5,Comet,P1,75mm,,X1,2,\n";

enum class importer { own, finale };

struct finale3dcsv_options {
    std::uint16_t firing_file_id = 0;
    double firing_pulse = 0.05;
};

// Types into the options dialog's boxes, as the operator would.
class typed_options_view final : public finale3dcsv_dialog_view_interface {
public:
    // Numbers are turned into text first, since the dialog reads its boxes as strings: an id of
    // 321 is stored as "321" under ffid_text_box.
    typed_options_view(const finale3dcsv_options& options)
        : texts_{{"ffid_text_box", std::to_string(options.firing_file_id)},
                 {"firing_pulse_textbox", DataModels::general_number_text(options.firing_pulse)}}
    {
    }
    std::string text(std::string_view element) const override
    {
        // An element that was never seeded or written reads as empty text instead of failing.
        const auto found = texts_.find(element);
        return found == texts_.end() ? "" : found->second;
    }
    // Overwrites the seeded text, so a later text() call returns whatever the dialog wrote last.
    void set_text(std::string_view element, std::string value) override { texts_[std::string(element)] = std::move(value); }
    void set_checked(std::string_view, bool) override {}
    void set_visible(std::string_view, bool) override {}
    void set_primary_button_enabled(bool) override {}

private:
    // The transparent std::less<> lets text() look up a string_view without building a std::string
    // key.
    std::map<std::string, std::string, std::less<>> texts_;
};

// The options dialog confirmed with `options`, or left through its secondary button for none.
void answer_options(testing::firing_page_bench& bench, std::optional<finale3dcsv_options> options)
{
    // The options are captured by value because the handler runs only when the page opens the
    // dialog, after this function has returned.
    bench.logic_dialogs.script<finale3dcsv_dialog>([options](finale3dcsv_dialog& dialog) {
        if (!options) {
            // Leaves before a view is attached, so the dialog is given no typed values at all.
            return logic_dialog_result::secondary;
        }
        typed_options_view view(*options);
        // The dialog has to take the typed text during these two calls, as nothing else happens
        // between them. Detaching with nullptr comes before the return because the view is a local
        // and would otherwise leave the dialog with a dangling pointer.
        dialog.attach_view(&view);
        dialog.attach_view(nullptr);
        return logic_dialog_result::primary;
    });
}

struct csv_case {
    const char* name;
    importer kind;
    const char* text;  // nullptr: no such file; "" with `cancel_picker`: the picker is cancelled
    bool cancel_picker;
    // Read only for finale cases, where nullopt means the options dialog is left through its
    // secondary button.
    std::optional<finale3dcsv_options> options;
    // Expected in this order and number; the count also sets how many answers are scripted
    // beforehand.
    std::vector<std::pair<std::string, std::string>> dialogs;  // title, content
    bool installs;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const csv_case& c, std::ostream* os) { *os << c.name; }

class csv_import_table : public ::testing::TestWithParam<csv_case> {};

TEST_P(csv_import_table, reports_and_keeps_or_replaces_the_show)
{
    const auto& c = GetParam();
    firing_page_bench bench;
    testing::temporary_folder folder;
    auto old = std::make_shared<DataModels::fire_file>();
    // One group with an empty selection clears bit 0 of the flags, giving ~0x1U. That recognisable
    // value later shows whether an import that installs nothing left the selection alone.
    old->material_safety_groups->emplace_back("kept", 0);
    ASSERT_TRUE(bench.page->firing_file_install(old));
    bench.page->on_material_safety_group_selection_changed({});
    const auto path = folder / "show.csv";
    // With no text the file is never created, yet the picker still returns its path, so the import
    // fails on opening it.
    if (c.text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the import reads it.
        std::ofstream(path) << c.text;
    }
    bench.pickers.script_open(c.cancel_picker ? picked_path() : picked_path(path));
    if (c.kind == importer::finale) {
        answer_options(bench, c.options);
    }
    // Answers are queued before the import starts so that each message closes at once and the
    // import can run to its end.
    for (std::size_t i = 0; i < c.dialogs.size(); ++i) {
        bench.dialogs.script(content_dialog_result::none);
    }
    if (c.kind == importer::own) {
        bench.page->open_skorvan_csv_file_pressed();
    } else {
        bench.page->open_finale_generic_csv_file_pressed();
    }
    // Both queues advance only when run here. The second round picks up background work queued by
    // the first UI turn, and then its UI continuation.
    bench.background.run_all();
    bench.ui.run_until_idle();
    bench.background.run_all();
    bench.ui.run_until_idle();

    // Must be an ASSERT: the loop below indexes shown() by the expected count. It also catches
    // dialogs that no case asked for.
    ASSERT_EQ(bench.dialogs.shown().size(), c.dialogs.size());
    for (std::size_t i = 0; i < c.dialogs.size(); ++i) {
        EXPECT_EQ(bench.dialogs.shown()[i].title, c.dialogs[i].first);
        EXPECT_EQ(bench.dialogs.shown()[i].content, c.dialogs[i].second);
        EXPECT_EQ(bench.dialogs.shown()[i].close_button_text, "Dismiss");
    }
    EXPECT_FALSE(bench.view.loading);
    if (c.installs) {
        // Compares pointers only; the imported content is checked by the separate tests below.
        EXPECT_NE(bench.page->firing_file(), old);
    } else {
        EXPECT_EQ(bench.page->firing_file(), old);
        EXPECT_EQ(bench.page->material_script_safety_group_flags(), ~0x1U) << "its selection untouched";
    }
}

// Each case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores. The finale_options_cancelled case uses the same text as the successful finale
// case, so only the dialog answer can keep the old show in place.
INSTANTIATE_TEST_SUITE_P(
    firing_page_csv, csv_import_table,
    ::testing::Values(
        csv_case{"picker_cancelled", importer::own, "", true, std::nullopt, {}, false},
        csv_case{"file_cannot_be_read", importer::own, nullptr, false, std::nullopt,
                 {{"File load error.", "File could not be opened"}}, false},
        csv_case{"own_format_rejected", importer::own, "info_fields,file_version\ninfo,x\n", false, std::nullopt,
                 {{"File load error.",
                   "File is not in a recognised Skorvan CSV format.\nINFO record has bad FILE_VERSION field: x at line 2"}},
                 false},
        csv_case{"own_format_with_warnings", importer::own, own_format_with_three_warnings, false, std::nullopt,
                 {{"File load",
                   "There are warnings in your design.\n"
                   "CUE record has a firing time that is before the start at line 4\n"
                   "CUE record has a firing time that is before the start at line 5\n"
                   "CUE record has a firing time that is before the start at line 6"}},
                 true},
        csv_case{"own_format", importer::own, own_format_without_warnings, false, std::nullopt, {}, true},
        csv_case{"finale_options_cancelled", importer::finale, finale_show, false, std::nullopt, {}, false},
        csv_case{"finale_file_rejected", importer::finale, finale_bad_module, false, finale3dcsv_options{5, 0.05},
                 {{"File load error.",
                   "File is not in a recognised Finale3D Generic CSV format.\nModule Address is out of range at line 2"}},
                 false},
        csv_case{"finale_file_cannot_be_read", importer::finale, nullptr, false, finale3dcsv_options{5, 0.05},
                 {{"File load error.", "File could not be opened"}}, false},
        csv_case{"finale", importer::finale, finale_show, false, finale3dcsv_options{5, 0.05}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// No answer is scripted here, unlike in the table, so the warnings dialog stays open and the state
// behind it can be examined.
TEST(firing_page_csv, the_warnings_dialog_is_shown_while_the_indicator_stays_and_the_show_loads_after_it)
{
    firing_page_bench bench;
    testing::temporary_folder folder;
    const auto path = folder / "warned.csv";
    std::ofstream(path) << own_format_with_three_warnings;
    bench.pickers.script_open(path);
    bench.page->open_skorvan_csv_file_pressed();
    bench.background.run_all();
    bench.ui.run_until_idle();
    bench.background.run_all();
    bench.ui.run_until_idle();
    ASSERT_EQ(bench.dialogs.open_count(), 1U);
    EXPECT_TRUE(bench.view.loading);
    // Nothing was installed beforehand, so null proves that the parsed show is held back until the
    // dialog closes.
    EXPECT_EQ(bench.page->firing_file(), nullptr);
    // Dismissing the warnings lets the import go on; a single UI turn then installs the show, with
    // no further background run.
    bench.dialogs.answer_open(content_dialog_result::none);
    bench.ui.run_until_idle();
    ASSERT_NE(bench.page->firing_file(), nullptr);
    EXPECT_EQ(bench.page->firing_file()->title, "Imported");
    EXPECT_FALSE(bench.view.loading);
}

TEST(firing_page_csv, a_finale_import_takes_the_typed_fire_file_id_and_pulse)
{
    firing_page_bench bench;
    testing::temporary_folder folder;
    // Declared after bench, so it is destroyed before it; the removal at the end takes it out of
    // bench.fsk while it still exists.
    testing::fake_timecode_source source{0x51, bench.monotonic};
    bench.fsk.add_fsk_timecode_interface(source);
    const auto path = folder / "finale.csv";
    std::ofstream(path) << finale_show;
    bench.pickers.script_open(path);
    answer_options(bench, finale3dcsv_options{321, 2.0});
    bench.page->open_finale_generic_csv_file_pressed();
    // Runs one round more than the table test, alternating the queues so that each step can hand
    // work to the other.
    for (int i = 0; i < 3; ++i) {
        bench.background.run_all();
        bench.ui.run_until_idle();
    }
    ASSERT_NE(bench.page->firing_file(), nullptr);
    EXPECT_EQ(bench.page->firing_file()->ff_id, 321);
    EXPECT_EQ(bench.page->firing_file()->firing_pulse, 2.0);
    EXPECT_EQ(bench.view.texts["ff_id_block"], "321");
    // Reports the same id that was typed, 321, once the show is installed; a timecode snapshot
    // must then be available.
    source.set({.time = 1.0, .ff_id = 321});
    EXPECT_NE(bench.fsk.timecode_snapshot_get(), nullptr);
    ASSERT_EQ(bench.page->material_script_firing_safety_groups().size(), 1U);
    EXPECT_EQ(bench.page->material_script_firing_safety_groups()[0]->get_group_name(), "Front");
    bench.fsk.remove_fsk_timecode_interface(source);
}

}  // namespace
}  // namespace Skorvan
