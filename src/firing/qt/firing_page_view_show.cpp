// The show's area: its files and adjustments, and the Show tab with its header and time line.

#include "firing/qt/firing_page_view_sections.h"

#include "firing/qt/firing_row_delegates.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace Skorvan {

// Builds the show's file buttons and the Show tab. show_files lays the six buttons out in a grid
// of two rows by three columns, and build places it above the tabs, so it stays in view whichever
// tab is open. show_tab stacks the show's details, a loading panel that starts hidden, and the
// time line under its own column header. The time line gets its delegate here but no model.
QWidget* firing_page_view::sections::show_files()
{
    auto* box = new QGroupBox(QStringLiteral("Show"), &v_);
    auto* grid = new QGridLayout(box);
    // The two code points in the string make glyph_button draw a paired icon.
    grid->addWidget(glyph_button("open_firing_file", box, U"\uF584\uE8E5", "Open show"), 0, 0);
    grid->addWidget(glyph_button("close_firing_file", box, U"\uF584\uE8BB", "Close show"), 1, 0);
    grid->addWidget(button("open_skorvan_csv_file", box, QStringLiteral("Import CSV")), 0, 1);
    grid->addWidget(button("open_finale_generic_csv_file", box, QStringLiteral("Import generic CSV")), 1, 1);
    grid->addWidget(glyph_button("save_adjustments_file", box, U"\uEA86\uE74E", "Save adjustments"), 0, 2);
    grid->addWidget(glyph_button("load_adjustments_file", box, U"\uEA86\uE8E5", "Load adjustments"), 1, 2);
    return box;
}

QWidget* firing_page_view::sections::show_tab()
{
    auto* tab = new QWidget(&v_);
    auto* column = new QVBoxLayout(tab);
    auto* header = new QGridLayout();
    // Five pairs at three to a row fill the first row and leave two in the second.
    captioned(*header, tab,
              {{"Title", "script_title_text_block"},
               {"Location", "location_text_block"},
               {"Client", "client_text_block"},
               {"Date and time", "date_time_block"},
               {"Show id", "ff_id_block"}},
              3);
    column->addLayout(header);
    auto* loading = v_.named<QWidget>("loading_indicator_panel", tab);
    auto* loading_row = new QHBoxLayout(loading);
    auto* progress = v_.named<QProgressBar>("firing_file_load_progress", loading);
    progress->setRange(0, 0);  // busy, with no known end
    loading_row->addWidget(progress);
    loading_row->addWidget(new QLabel(QStringLiteral("Loading the show..."), loading));
    // Hidden explicitly, so it stays hidden when the tab is shown. Showing the panel again brings
    // back the bar and its text with it.
    loading->setVisible(false);
    column->addWidget(loading);
    // The header takes the tab as its parent, as the list does, because it works out the column
    // widths from its parent's font.
    auto* columns = new firing_row_header(time_line_columns, tab);
    columns->setObjectName(QStringLiteral("time_line_view_header"));
    column->addWidget(columns);
    auto* time_line = v_.named<QListView>("time_line_view", tab);
    time_line->setItemDelegate(new time_line_row_delegate(time_line));
    // The delegate gives each row the same size, pause points included, so the view need measure
    // only one.
    time_line->setUniformItemSizes(true);
    column->setSpacing(2);
    column->addWidget(time_line, 1);
    return tab;
}

}  // namespace Skorvan
