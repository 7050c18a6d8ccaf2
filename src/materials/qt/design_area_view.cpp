/*
 * Builds a navigation list from design_area_items and puts a page behind each of its first three
 * rows: materials, material safety groups and position safety groups. The rows are added first,
 * then the list is widened to fit its texts, then the pages are attached by row number. The
 * design_area_page made at the end drives the same navigation view through its host and can send
 * it back to row 0.
 */
#include "materials/qt/design_area_view.h"

#include "materials/qt/materials_page_view.h"
#include "materials/qt/safety_group_page_view.h"
#include "platform/qt/icon_glyphs.h"
#include "platform/qt/navigation_view.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Skorvan {

design_area_view::design_area_view(const debug_log& dbg_log,
                                   observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults,
                                   observable_collection<DataModels::position_safety_group_item>& position_safety_group_defaults,
                                   DataModels::material_db& material, materials_page_services services, QWidget* parent)
    : QWidget(parent), navigation_(new navigation_view(QStringLiteral("design_nav_view"), this))
{
    setObjectName(QStringLiteral("design_area"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigation_);

    for (const auto& item : design_area_items) {
        navigation_->add_item(navigation_item{std::string(item.field), std::string(item.text), std::string(segoe_mdl2_assets),
                                              item.icon_glyph,
                                              item.header ? std::optional<std::string>(*item.header) : std::nullopt});
    }
    // Wide enough for the longest item's text, which the shared pane width is not.
    QListWidget* items = navigation_->item_list();
    // Without this bar a text that is too wide could not be scrolled into view, which is why the
    // width is worked out from the texts below.
    items->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int widest_text = 0;
    for (int row = 0; row < items->count(); ++row) {
        widest_text = std::max(widest_text, items->fontMetrics().horizontalAdvance(items->item(row)->text()));
    }
    constexpr int item_padding = 24;  // the spacing and margins around an item's icon and text
    // The list may grow but not shrink. With a widest text of 150, icons of 20 and a frame of 1,
    // the need is 150 + 20 + 24 + 2 = 196: a list 180 wide becomes 196, one 240 wide stays at 240.
    items->setFixedWidth(
        std::max(items->width(), widest_text + items->iconSize().width() + item_padding + 2 * items->frameWidth()));
    materials_ = new materials_page_view(dbg_log, material_safety_group_defaults, material, services, navigation_);
    // The numbers 0, 1 and 2 are rows in the order of design_area_items, so reordering that table
    // means changing them too.
    navigation_->set_item_page(0, &materials_->page(), materials_);
    const safety_group_page_services group_services{services.dialogs, services.pickers, services.wall_clock};
    auto* material_groups = safety_group_page_view::make<material_safety_group_page_traits>(
        dbg_log, material_safety_group_defaults, group_services, navigation_);
    navigation_->set_item_page(1, &material_groups->contract(), material_groups);
    auto* position_groups = safety_group_page_view::make<position_safety_group_page_traits>(
        dbg_log, position_safety_group_defaults, group_services, navigation_);
    navigation_->set_item_page(2, &position_groups->contract(), position_groups);

    area_ = std::make_unique<design_area_page>(navigation_->host(), [this] { navigation_->select_item(0); });
}

// Members go before the QWidget base deletes its children, so area_ is destroyed while the
// navigation view it was given still exists.
design_area_view::~design_area_view() = default;

}  // namespace Skorvan
