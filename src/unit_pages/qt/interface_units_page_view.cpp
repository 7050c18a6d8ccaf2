/*
 * Lays out the interface units page as a row of two buttons above the navigation view, while the
 * base class owns that view and sends clicks and selections to the page's commands.
 */
#include "unit_pages/qt/interface_units_page_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Skorvan {

// The base is built before the members, so make_command_button already has a widget to parent the
// buttons to.
interface_units_page_view::interface_units_page_view(QWidget* parent)
    : unit_list_view(parent),
      iu_scan_new_(make_command_button(QStringLiteral("iu_scan_new"), scan_new_glyph, &unit_list_commands::scan_new)),
      iu_delete_(make_command_button(QStringLiteral("iu_delete"), delete_glyph, &unit_list_commands::delete_unit))
{
    setObjectName(QStringLiteral("InterfaceUnitsPage"));
    iu_scan_new_->setToolTip(QStringLiteral("Scan for interface units"));
    iu_delete_->setToolTip(QStringLiteral("Delete the selected unit"));

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(iu_scan_new_);
    buttons->addWidget(iu_delete_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    // The stretch of 1 gives all spare height to the navigation view.
    layout->addWidget(&navigation(), 1);
}

void interface_units_page_view::set_ui_buttons_enabled(bool enabled)
{
    iu_scan_new_->setEnabled(enabled);
    iu_delete_->setEnabled(enabled);
}

}  // namespace Skorvan
