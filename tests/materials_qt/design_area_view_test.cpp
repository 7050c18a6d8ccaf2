// The design area's widgets offscreen: its navigation over the materials page and the two
// safety-group pages, and the safety-group page's own widgets with their real logic.
#include "materials/qt/design_area_view.h"

#include "materials/qt/materials_page_view.h"
#include "materials/qt/safety_group_page_view.h"
#include "materials_qt/materials_view_fixture.h"
#include "model/atomic_file.h"
#include "platform/qt/navigation_view.h"
#include "platform_qt/widget_input.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include <memory>
#include <stdexcept>
#include <string>

namespace Skorvan {
namespace {

class design_area_view_test : public testing::materials_view_fixture {
protected:
    design_area_view_test()
    {
        area = new design_area_view(dbg_log, material_groups, position_groups, database, services());
        show(area);
    }

    QWidget* shown_page() const { return area->navigation().content_area()->currentWidget(); }

    // Shows the safety-group page of navigation item `item`.
    QWidget& group_page(int item)
    {
        area->contract().becomes_active();
        area->navigation().select_item(static_cast<std::size_t>(item));
        return *shown_page();
    }

    void pick_tile(QWidget& page, int row)
    {
        auto& tiles = control<QListView>(page, "safety_group_grid_view");
        tiles.selectionModel()->select(tiles.model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }

    design_area_view* area = nullptr;
};

TEST_F(design_area_view_test, the_first_showing_shows_the_materials_page_under_its_header)
{
    QListWidget& items = *area->navigation().item_list();
    ASSERT_EQ(items.count(), 3);
    EXPECT_EQ(items.item(0)->text(), QStringLiteral("Materials"));
    EXPECT_EQ(items.item(1)->text(), QStringLiteral("Material Safety Groups"));
    EXPECT_EQ(items.item(2)->text(), QStringLiteral("Position Safety Group Defaults"));

    area->contract().becomes_active();
    EXPECT_EQ(shown_page(), &area->materials());
    EXPECT_EQ(area->navigation().header_label()->text(), QStringLiteral("Manage Materials"));
}

TEST_F(design_area_view_test, leaving_the_area_passes_on_to_the_page_it_shows)
{
    area->contract().becomes_active();
    database.save_needed = true;
    area->contract().becomes_inactive();
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(dialogs.shown()[0].content, "You have changes to the Database, be sure to save it.");

    area->navigation().select_item(1);
    EXPECT_EQ(dialogs.shown().size(), 2U) << "leaving the materials page reminds too";
    area->contract().becomes_inactive();
    EXPECT_EQ(dialogs.shown().size(), 2U) << "the safety-group page reminds of nothing";
}

TEST_F(design_area_view_test, picking_a_tile_and_saving_a_name_renames_the_group_and_its_tile)
{
    QWidget& page = group_page(1);
    EXPECT_EQ(page.objectName(), QStringLiteral("material_safety_groups"));
    auto& tiles = control<QListView>(page, "safety_group_grid_view");
    ASSERT_EQ(tiles.model()->rowCount(), 32);

    pick_tile(page, 5);
    EXPECT_EQ(control<QLineEdit>(page, "safety_group_number_text_block").text(), QStringLiteral("5"));
    auto& name = control<QLineEdit>(page, "group_name_text_block");
    EXPECT_EQ(name.text().toStdString(), material_groups[5]->get_group_name());

    name.selectAll();
    testing::type_text(name, QStringLiteral("Front row"));
    control<QPushButton>(page, "save_safety_group").click();
    EXPECT_EQ(material_groups[5]->get_group_name(), "Front row");
    EXPECT_TRUE(tiles.model()->index(5, 0).data().toString().endsWith(QStringLiteral("Front row")));
}

TEST_F(design_area_view_test, a_number_out_of_range_shows_its_mark_on_the_position_page)
{
    QWidget& page = group_page(2);
    EXPECT_EQ(page.objectName(), QStringLiteral("position_safety_group_defaults"));
    auto& number = control<QLineEdit>(page, "safety_group_number_text_block");
    auto& mark = control<QLabel>(page, "safety_group_number_err_image");
    EXPECT_FALSE(mark.isVisible());
    testing::type_text(number, QStringLiteral("32"));
    control<QPushButton>(page, "save_safety_group").click();
    EXPECT_TRUE(mark.isVisible());

    pick_tile(page, 0);
    EXPECT_FALSE(mark.isVisible()) << "picking a tile clears the marks";
}

TEST_F(design_area_view_test, a_failed_save_of_every_group_says_so)
{
    QWidget& page = group_page(1);
    scoped_file_write_fault disk_full([](file_write_step step) { return step == file_write_step::write; });
    dialogs.script(content_dialog_result::primary);
    control<QPushButton>(page, "save_safety_groups").click();
    ui.run_until_idle();
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(dialogs.shown()[0].title, "Save error");
}

}  // namespace
}  // namespace Skorvan
