// The Tests tab: the cue and load tests, the master overrides, the statistics and the unit tiles.

#include "firing/qt/firing_page_view_sections.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace Skorvan {

// Builds the Tests tab. tests_tab stacks a row with the test buttons and the master overrides, a
// grid of captioned statistics, and the view of the unit tiles, which takes the height left over.
// The statistics start as empty labels recorded under their names, and the tile view is given no
// model or delegate here.
QWidget* firing_page_view::sections::overrides(QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("Master overrides"), parent);
    // Despite the variable's name this is a horizontal layout: the three override buttons stand
    // side by side.
    auto* column = new QHBoxLayout(box);
    column->addWidget(text_button("logging_override_button", "logging_override_textblock", "Logging", box));
    column->addWidget(text_button("adaptive_override_button", "adaptive_override_textblock", "Adaptive", box));
    column->addWidget(text_button("discreet_override_button", "discreet_override_textblock", "Discreet", box));
    return box;
}

QWidget* firing_page_view::sections::tests_tab()
{
    auto* tab = new QWidget(&v_);
    auto* column = new QVBoxLayout(tab);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(glyph_button("do_cue_test", tab, U"\uEE92\uE9D9", "Cue test"));
    buttons->addWidget(glyph_button("do_load_test", tab, U"\uF5FB\uE95E", "Load test"));
    // The stretch takes up the spare width, which keeps the tests at the left and the overrides at
    // the right.
    buttons->addStretch();
    buttons->addWidget(overrides(tab));
    column->addLayout(buttons);
    auto* statistics = new QGridLayout();
    // Four pairs to a row make eight grid columns. The seventeenth and last pair has index 16, so
    // it stands alone in row 16 / 4 = 4, column 0.
    captioned(*statistics, tab,
              {{"Units expected", "firing_units_expected_text_block"},
               {"Units missing", "firing_units_missing_text_block"},
               {"Units additional", "firing_units_additional_text_block"},
               {"Units total", "units_total_text_block"},
               {"Signal issues", "units_signal_issues_text_block"},
               {"Arm unlocked", "units_arm_unlocked_text_block"},
               {"Disarmed", "units_disarmed_text_block"},
               {"Logging", "units_logging_text_block"},
               {"Discreet", "units_discreet_text_block"},
               {"Adaptive", "units_adaptive_text_block"},
               {"Show cues passed", "cues_passed_ff_text_block"},
               {"Show cues failed", "cues_failed_ff_text_block"},
               {"Other cues passed", "cues_passed_additional_text_block"},
               {"Other cues failed", "cues_failed_additional_text_block"},
               {"Batteries passed", "batteries_passed_text_block"},
               {"Batteries failed", "batteries_failed_text_block"},
               {"Load tests performed", "batteries_load_test_performed_text_block"}},
              4);
    column->addLayout(statistics);
    auto* units = v_.named<QListView>("firing_units_test_view", tab);
    units->setViewMode(QListView::IconMode);
    // Lays the tiles out again whenever the view is resized; by default a list view does not.
    units->setResizeMode(QListView::Adjust);
    // Icon mode lets the user drag items about by default. Static keeps the tiles in the order of
    // the model.
    units->setMovement(QListView::Static);
    column->addWidget(units, 1);
    return tab;
}

}  // namespace Skorvan
