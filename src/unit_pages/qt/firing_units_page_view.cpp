/*
 * Builds the firing-unit list page: a top row with the scan, stop and delete buttons and the scan
 * progress, above the navigation list. Button presses go out through the unit_list_commands member
 * given to each button. The setters below only change widgets and decide nothing about the scan;
 * the constructor calls none of them, so the starting state has to be set by the code that drives
 * the view.
 */
#include "unit_pages/qt/firing_units_page_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace Skorvan {

namespace {

// In Qt's device-independent pixels; a fixed width keeps the labels beside the bar from moving
// when the window is resized.
constexpr int progress_ring_width = 160;

}  // namespace

// The progress bar and both labels are created with the panel as their parent, so the panel member
// has to be initialised before them. Hiding the panel then hides all three at once.
firing_units_page_view::firing_units_page_view(QWidget* parent)
    : unit_list_view(parent),
      fu_scan_new_(make_command_button(QStringLiteral("fu_scan_new"), scan_new_glyph, &unit_list_commands::scan_new)),
      fu_scan_stop_(make_command_button(QStringLiteral("fu_scan_stop"), scan_stop_glyph, &unit_list_commands::scan_stop)),
      fu_delete_(make_command_button(QStringLiteral("fu_delete"), delete_glyph, &unit_list_commands::delete_unit)),
      unit_scan_progress_panel_(new QWidget(this)),
      unit_scan_progress_ring_(new QProgressBar(unit_scan_progress_panel_)),
      unit_scan_progress_textblock_(new QLabel(unit_scan_progress_panel_)),
      unit_scan_total_textblock_(new QLabel(unit_scan_progress_panel_))
{
    setObjectName(QStringLiteral("FiringUnitsPage"));
    fu_scan_new_->setToolTip(QStringLiteral("Scan for firing units"));
    fu_scan_stop_->setToolTip(QStringLiteral("Stop the scan"));
    fu_delete_->setToolTip(QStringLiteral("Delete the selected unit"));
    unit_scan_progress_panel_->setObjectName(QStringLiteral("unit_scan_progress_panel"));
    unit_scan_progress_ring_->setObjectName(QStringLiteral("unit_scan_progress_ring"));
    unit_scan_progress_textblock_->setObjectName(QStringLiteral("unit_scan_progress_textblock"));
    unit_scan_total_textblock_->setObjectName(QStringLiteral("unit_scan_total_textblock"));
    // The bar shows only that work is going on; the words and numbers go into the two labels
    // beside it.
    unit_scan_progress_ring_->setTextVisible(false);
    unit_scan_progress_ring_->setFixedWidth(progress_ring_width);
    // Hidden, the panel keeps its room, so the list does not jump when a scan starts.
    QSizePolicy panel_policy = unit_scan_progress_panel_->sizePolicy();
    // sizePolicy() returned a copy, so this change takes effect only once the policy is set back
    // on the panel.
    panel_policy.setRetainSizeWhenHidden(true);
    unit_scan_progress_panel_->setSizePolicy(panel_policy);

    auto* progress = new QHBoxLayout(unit_scan_progress_panel_);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->addWidget(unit_scan_progress_ring_);
    progress->addWidget(unit_scan_progress_textblock_);
    progress->addWidget(unit_scan_total_textblock_);
    // Keeps the bar and its labels at the left of the panel, which itself takes the rest of the
    // top row.
    progress->addStretch(1);

    auto* top = new QHBoxLayout();
    top->addWidget(fu_scan_new_);
    top->addWidget(fu_scan_stop_);
    top->addWidget(fu_delete_);
    top->addSpacing(24);
    top->addWidget(unit_scan_progress_panel_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    // The list takes all the height below the top row, as only it has a stretch.
    layout->addWidget(&navigation(), 1);
}

// Each button has its own switch, so stopping can be allowed while a new scan and deleting are
// not.
void firing_units_page_view::set_scan_new_enabled(bool enabled)
{
    fu_scan_new_->setEnabled(enabled);
}

void firing_units_page_view::set_scan_stop_enabled(bool enabled)
{
    fu_scan_stop_->setEnabled(enabled);
}

void firing_units_page_view::set_delete_enabled(bool enabled)
{
    fu_delete_->setEnabled(enabled);
}

void firing_units_page_view::set_progress_panel_visible(bool visible)
{
    // Hides the bar and labels without moving anything else, thanks to the size policy set in the
    // constructor.
    unit_scan_progress_panel_->setVisible(visible);
}

// A range of 0..0 is Qt's busy indicator; 0..1 at 0 stands still.
void firing_units_page_view::set_progress_ring_active(bool active)
{
    unit_scan_progress_ring_->setRange(0, active ? 0 : 1);
    // Set after the range, so a bar that goes from 0..0 to 0..1 rests at its empty end.
    unit_scan_progress_ring_->setValue(0);
}

void firing_units_page_view::set_progress_text(const std::string& text)
{
    // Reads the text as UTF-8, as fromStdString does; an empty string clears the label.
    unit_scan_progress_textblock_->setText(QString::fromStdString(text));
}

void firing_units_page_view::set_total_text(const std::string& text)
{
    unit_scan_total_textblock_->setText(QString::fromStdString(text));
}

}  // namespace Skorvan
