// The Firing tab: the script clock, manual firing, the active firing list, the safety groups and
// the pause points.

#include "firing/qt/firing_page_view_sections.h"

#include "firing/qt/firing_row_delegates.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace Skorvan {

// Builds the widgets of the Firing tab and leaves their events to be connected elsewhere.
// firing_tab puts the script clock and manual firing panels side by side, above a splitter with
// the active firing list on the left and the safety groups and pause points on the right. Widgets
// made through named(), directly or by a helper, are recorded under their name, and the event code
// finds them by that string, so a name changed here must change there too. Plain captions and
// layouts are not recorded and belong to their Qt parents.
QWidget* firing_page_view::sections::script_clock(QWidget* parent)
{
    auto* panel = v_.named<QGroupBox>("timing_info_panel", parent);
    panel->setTitle(QStringLiteral("Script firing"));
    auto* column = new QVBoxLayout(panel);
    auto* controls = new QHBoxLayout();
    controls->addWidget(new QLabel(QStringLiteral("Enable"), panel));
    controls->addWidget(toggle("script_arm_disarm_enable_toggle", panel));
    auto* script = button("script_arm_disarm_button", panel);
    content_row(*script);
    // Must come before text_in, which looks the name up in glyph_runs_ to decide whether to keep
    // room for a glyph. Entered later, the empty label would have no minimum size and the button
    // would be fitted too small.
    v_.glyph_runs_["script_arm_disarm_indicator"] = {DataModels::glyph_text(0xE768), 0xFF808080};
    text_in(*script, "script_arm_disarm_indicator", "");
    text_in(*script, "script_arm_disarm_textblock", "SCRIPT");
    // Called once both labels are in the row, since it takes the size the row asks for at this
    // moment.
    fit_to_content(*script);
    controls->addWidget(script);
    auto* pause = button("script_pause_resume_button", panel);
    content_row(*pause);
    v_.glyph_runs_["script_pause_resume_indicator"] = {DataModels::glyph_text(0xE768), 0xFF000000};
    text_in(*pause, "script_pause_resume_indicator", "");
    // A set minimum in place of fit_to_content. After content_row's margins it leaves 48 - 20 = 28
    // by 32 - 8 = 24 pixels for the glyph.
    pause->setMinimumSize(48, 32);
    controls->addWidget(pause);
    controls->addStretch();
    column->addLayout(controls);
    auto* clocks = new QGridLayout();
    // Nine pairs, three to a row, fill three rows of six grid columns. SMPTE is at index 7, so it
    // lands in row 7 / 3 = 2, with its caption in column (7 % 3) * 2 = 2 and its value in column
    // 3.
    captioned(*clocks, panel,
              {{"Script clock", "script_clock_textbox"},
               {"Clock starts at", "script_clock_starts_at_textbox"},
               {"Starts at", "starts_at_text_box"},
               {"Starts in", "starts_in_text_box"},
               {"First lift in", "first_lift_in_textbox"},
               {"Final lift in", "final_lift_in_textbox"},
               {"Time now", "time_now_textbox"},
               {"SMPTE", "smpte_timecode_clock_textbox"},
               {"FSK", "fsk_timecode_clock_textbox"}},
              3);
    column->addLayout(clocks);
    return panel;
}

QWidget* firing_page_view::sections::manual_firing(QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("Manual firing"), parent);
    auto* grid = new QGridLayout(box);
    auto* command = v_.named<QLineEdit>("manual_firing_command_text_box", box);
    command->setPlaceholderText(QStringLiteral("firing address.cue, ..."));
    // The grid is three columns wide, one for each of the FIRE, ON and OFF buttons in row 2. The
    // command, its status and the checkbox span all three.
    grid->addWidget(command, 0, 0, 1, 3);
    // Why the last command was refused, or what it sent: right under the box, whole.
    auto* status = label("manual_firing_command_status_textblock", box);
    status->setWordWrap(true);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(status, 1, 0, 1, 3);
    grid->addWidget(text_button("manual_firing_command_fire_button", "manual_firing_command_fire_textblock", "FIRE", box),
                    2, 0);
    grid->addWidget(text_button("manual_firing_command_on_button", "manual_firing_command_on_textblock", "ON", box), 2, 1);
    grid->addWidget(text_button("manual_firing_command_off_button", "manual_firing_command_off_textblock", "OFF", box), 2,
                    2);
    auto* on_enter = v_.named<QCheckBox>("fire_on_enter_checkbox", box);
    on_enter->setText(QStringLiteral("Fire on Enter"));
    grid->addWidget(on_enter, 3, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Firing pulse (s)"), box), 4, 0);
    grid->addWidget(v_.named<QLineEdit>("firing_pulse_textbox", box), 4, 1, 1, 2);
    // Both radio buttons share the parent box, so Qt would make them exclusive by default;
    // connect_events turns that off. Neither is checked here.
    auto* ematch = v_.named<QRadioButton>("igniter_used_ematch_radio_button", box);
    ematch->setText(QStringLiteral("E-match"));
    auto* talon = v_.named<QRadioButton>("igniter_used_talon_radio_button", box);
    talon->setText(QStringLiteral("Talon"));
    grid->addWidget(ematch, 5, 1);
    grid->addWidget(talon, 5, 2);
    // The clocks need a grid of their own, because captioned starts counting from the items a grid
    // already holds. The outer grid has ten by now, so captioned would start at 10 / 2 = 5, which
    // with two pairs to a row is row 2, column 2: the cell of the OFF button.
    auto* clocks = new QGridLayout();
    captioned(*clocks, box,
              {{"Since arming", "manual_firing_start_clock_textbox"}, {"Since last", "manual_firing_last_clock_textbox"}},
              2);
    grid->addLayout(clocks, 6, 0, 1, 3);
    return box;
}

QListView* firing_page_view::sections::group_list(const char* name, QWidget* parent)
{
    auto* list = v_.named<QListView>(name, parent);
    // In this mode a plain click toggles one row and keeps the others, so several groups can be
    // selected without a modifier key.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    return list;
}

QWidget* firing_page_view::sections::firing_tab()
{
    auto* tab = new QWidget(&v_);
    auto* column = new QVBoxLayout(tab);
    auto* controls = new QHBoxLayout();
    controls->addWidget(script_clock(tab), 3);
    controls->addWidget(manual_firing(tab), 2);
    column->addLayout(controls);
    auto* lists = new QSplitter(Qt::Horizontal, tab);
    auto* active_side = new QWidget(lists);
    auto* active_column = new QVBoxLayout(active_side);
    active_column->setContentsMargins(0, 0, 0, 0);
    active_column->setSpacing(2);
    // The header and the list share active_side as parent. The header measures its columns with
    // its parent's font, so the list must keep that same font for the captions to stand over their
    // texts.
    auto* header = new firing_row_header(active_firing_columns, active_side);
    header->setObjectName(QStringLiteral("active_firing_list_view_header"));
    active_column->addWidget(header);
    auto* active = v_.named<QListView>("active_firing_list_view", active_side);
    // A view does not take ownership of its delegate, so the list is made its parent and deletes
    // it.
    active->setItemDelegate(new active_firing_row_delegate(active));
    // Lets the view measure one row and use that size for the rest. It holds because the
    // delegate's size hint depends on the font and not on the row.
    active->setUniformItemSizes(true);
    active_column->addWidget(active, 1);
    lists->addWidget(active_side);
    auto* side = new QWidget(lists);
    auto* side_column = new QVBoxLayout(side);
    side_column->setContentsMargins(0, 0, 0, 0);
    side_column->addWidget(new QLabel(QStringLiteral("Material safety groups"), side));
    side_column->addWidget(group_list("material_safety_groups_list_view", side));
    side_column->addWidget(new QLabel(QStringLiteral("Position safety groups"), side));
    side_column->addWidget(group_list("position_safety_groups_list_view", side));
    auto* pauses = v_.named<QTableView>("script_pause_points_data_grid", side);
    pauses->verticalHeader()->hide();
    pauses->horizontalHeader()->setStretchLastSection(true);
    side_column->addWidget(pauses);
    lists->addWidget(side);
    // The factors go by position in the splitter, so they depend on active_side being added before
    // side. Extra width is shared three to one in favour of the firing list.
    lists->setStretchFactor(0, 3);
    lists->setStretchFactor(1, 1);
    column->addWidget(lists, 1);
    return tab;
}

}  // namespace Skorvan
