// Shows a script page at 1280x800 with a single-cue sequence typed into its editor (a hand-typed
// material with its GUID and safety groups), then applied, and saves a picture of each stage
// into the folder given, for looking at them under a virtual display:
//     script_page_sequences_look /tmp/look [seconds shown per stage]

#include "design/qt/script_page_view.h"
#include "support/script_page_bench.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QTest>

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>

using namespace Skorvan;

namespace {

// The page asks for a script_events at construction. This one takes its close and title calls and
// ignores them, because the tool runs no surrounding window that would act on them.
struct no_script_events final : script_events {
    void script_event_close(script_page&) override {}
    void script_event_change_title(script_page&, const std::string&) override {}
};

// Pumps events by hand, so the window keeps painting while a stage is on show. The seconds are cut
// to whole milliseconds: 1.5 runs for about 1500 ms, and 0 returns at once without a pass.
void show_for(double seconds)
{
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < static_cast<qint64>(seconds * 1000)) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

// Handles waiting events first, so that pending layout and text changes are in the picture, then
// renders the widget itself rather than the screen. The folder must already exist.
void save(QWidget& view, const std::filesystem::path& folder, const char* name)
{
    QApplication::processEvents();
    const auto file = folder / (std::string(name) + ".png");
    view.grab().save(QString::fromStdString(file.string()));
    std::cout << file.string() << ' ' << view.width() << 'x' << view.height() << std::endl;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before any widget is made. It also removes the arguments Qt itself knows from
    // argv, so the count checked next covers only the tool's own.
    QApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: script_page_sequences_look <folder> [seconds]\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    const double seconds = argc > 2 ? std::stod(argv[2]) : 0.0;

    // Declared ahead of the page and the view built from them, so they are destroyed after both.
    testing::script_page_fakes fakes;
    no_script_events events;
    auto page = std::make_shared<script_page>(fakes.log, events, fakes.material_groups, fakes.position_groups,
                                              fakes.material, fakes.app_settings, std::nullopt, fakes.clipboard,
                                              fakes.services);
    script_page_view view(page, fakes.log);
    // The view needs the page in its constructor, so the page can only be given its view in this
    // second step.
    page->attach_view(&view);
    view.setWindowTitle(QStringLiteral("Skorvan"));
    view.resize(1280, 800);
    view.move(0, 0);
    view.show();
    QApplication::processEvents();

    const auto element = [&](const char* name) { return view.element(name); };
    // Picks the single-cue programme before any typing, because the radio decides which panel of
    // the editor is shown.
    qobject_cast<QAbstractButton*>(element("sequence_positions_function_cue"))->click();
    // The GUID a new part number gets.
    view.set_text("sequence_positions_cue_guid_text_block", "3f2b9c1e-8d4a-4c6e-9b7f-1a2d3e4f5a6b");
    // The map is walked in key order, not as listed: the hint is typed first, then the number,
    // then the cue fields from angle to type. The part number therefore follows the description
    // and the duration.
    const std::map<std::string, std::string> boxes{
        {"sequence_number_textbox", "12"},
        {"sequence_hint_textbox", "Finale front"},
        {"sequence_positions_cue_time_textbox", "95.5"},
        {"sequence_positions_cue_angle_textbox", "80"},
        {"sequence_positions_cue_position_suggest_box", "Front left"},
        {"sequence_positions_cue_part_number_suggest_box", "GS-75-RED"},
        {"sequence_positions_cue_description_textbox", "75 mm red peony shell"},
        {"sequence_positions_cue_duration_textbox", "3.5"},
        {"sequence_positions_cue_lift_time_textbox", "2.1"},
        {"sequence_positions_cue_mortar_count_textbox", "1"},
        {"sequence_positions_cue_calibre_textbox", "75"},
        {"sequence_positions_cue_type_suggest_box", "Shell"},
        {"sequence_positions_cue_classification_suggest_box", "1.3G"},
    };
    for (const auto& [box, text] : boxes) {
        // A name whose widget is not a line edit is passed over. Suggestion boxes are line edits
        // too, so one path fills both kinds.
        if (auto* edit = qobject_cast<QLineEdit*>(element(box.c_str()))) {
            edit->clear();
            // Real key events raise the edit signals that a plain text assignment would not. The
            // box is cleared first because keys insert at the cursor.
            QTest::keyClicks(edit, QString::fromStdString(text));
        }
    }
    auto* groups = qobject_cast<QAbstractItemView*>(element("sequence_positions_cue_safety_group_grid_view"));
    // Select adds to what is already selected, so rows 0 and 2 both stay chosen. ClearAndSelect
    // would leave only row 2.
    for (const int row : {0, 2}) {
        groups->selectionModel()->select(groups->model()->index(row, 0), QItemSelectionModel::Select);
    }
    save(view, folder, "single_cue_form");
    show_for(seconds);
    // The hand-typed material and its groups lie further down the editor.
    for (QWidget* up = groups->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(groups, 0, 0);
            break;
        }
    }
    save(view, folder, "single_cue_form_material");
    show_for(seconds);

    QTest::mouseClick(qobject_cast<QAbstractButton*>(element("sequence_apply_button")), Qt::LeftButton);
    save(view, folder, "single_cue_applied");
    std::cout << "cues " << page->script_cue_list().size() << ", positions " << page->positions_list().size()
              << ", materials " << fakes.material.material_items.size() << std::endl;
    show_for(seconds);
    // Ends the page while its view still exists; the view goes when main returns.
    page->destroy();
    return 0;
}
