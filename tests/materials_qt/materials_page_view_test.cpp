// The widgets of the materials page, offscreen, with their real logic: the named controls exist,
// the user's acts reach the logic and what the logic decides reaches the widgets.
#include "materials/qt/materials_page_view.h"

#include "materials/materials_grid_columns.h"
#include "materials/qt/media_flip_view.h"
#include "materials_qt/materials_view_fixture.h"
#include "platform_qt/widget_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan {
namespace {

using field = material_editor_field;

class materials_page_view_test : public testing::materials_view_fixture {
protected:
    materials_page_view_test()
    {
        add_material("11111111-1111-4111-8111-111111111111", "B-200");
        add_material("22222222-2222-4222-8222-222222222222", "A-100");
        view = new materials_page_view(dbg_log, material_groups, database, services());
        show(view);
    }

    std::shared_ptr<DataModels::material_item> add_material(const std::string& guid, const std::string& part_number)
    {
        auto m = std::make_shared<DataModels::material_item>();
        m->set_guid(guid);
        m->set_part_number(part_number);
        database.material_items.add(m);
        return m;
    }

    template <class Widget>
    Widget& control(std::string_view name) const
    {
        return materials_view_fixture::control<Widget>(*view, name);
    }
    QLineEdit& box(field f) const { return control<QLineEdit>(editor_field_spec(f).control_name); }
    QPushButton& button(std::string_view name) const { return control<QPushButton>(name); }
    QTableView& grid() const { return control<QTableView>("materials_data_grid"); }

    void double_click_row(int row)
    {
        QTableView& table = grid();
        const QRect cell = table.visualRect(table.model()->index(row, 0));
        testing::double_click(*table.viewport(), cell.center());
    }

    materials_page_view* view = nullptr;
};

TEST_F(materials_page_view_test, every_named_control_exists)
{
    for (const auto& spec : material_editor_fields) {
        EXPECT_NO_THROW(control<QLineEdit>(spec.control_name)) << spec.control_name;
        if (!spec.error_image_name.empty()) {
            EXPECT_FALSE(control<QLabel>(spec.error_image_name).isVisible()) << spec.error_image_name;
        }
    }
    for (const char* name : {"save_materials", "import_materials", "export_materials", "clear_database", "stock_link_update_materials",
                             "stock_link_file_write_materials", "new_guid", "save_material", "delete_material", "predominant_colour_picker",
                             "main_colour_add", "main_colour_remove", "main_colour_move_up", "main_colour_move_down", "add_media_file",
                             "add_media_url", "add_media_yt_id", "remove_media", "stock_link_id_set_from_guid", "stock_link_id_set_from_pn",
                             "stock_link_id_set_from_spn", "stock_link_id_set_from_mpn"}) {
        EXPECT_NO_THROW(button(name)) << name;
    }
    for (const char* name : {"supplier_stack", "manufacturer_stack", "weights_stack", "projectile_info_stack", "price_and_stock_stack",
                             "stock_link_stack", "stock_link_stack2", "lift_time_stack", "burst_diameter_stack", "mortars_stack",
                             "muzzle_velocity_stack", "classification_stack", "stock_location_stack"}) {
        EXPECT_NO_THROW(control<QWidget>(name)) << name;
    }
    EXPECT_NO_THROW(control<QCheckBox>("is_switch_checkbox"));
    EXPECT_NO_THROW(control<QListView>("safety_group_grid_view"));
    EXPECT_NO_THROW(control<QLabel>("stock_link_update_progress"));
    EXPECT_EQ(control<QTabWidget>("material_pivot").currentIndex(), 0) << "the editor is the pivot's first item";
    EXPECT_FALSE(button("save_materials").icon().isNull()) << "the database buttons carry their glyphs";
    EXPECT_THAT(box(field::guid).text().toStdString(), ::testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}"));
    EXPECT_EQ(grid().model()->rowCount(), 2);
    EXPECT_EQ(grid().model()->columnCount(), static_cast<int>(materials_grid_columns::count));
    EXPECT_EQ(control<QListView>("safety_group_grid_view").model()->rowCount(), 32);
}

TEST_F(materials_page_view_test, typing_marks_the_record_and_a_refused_save_shows_the_first_mark)
{
    // A switch item skips the checks of the collapsed panels: the type is the first one left.
    control<QCheckBox>("is_switch_checkbox").click();
    box(field::part_number).setFocus();
    testing::type_text(box(field::part_number), QStringLiteral("PN-9"));
    EXPECT_EQ(box(field::part_number).text(), QStringLiteral("PN-9"));
    EXPECT_TRUE(view->page().record_changes_made());

    button("save_material").click();
    EXPECT_TRUE(control<QLabel>("type_err_image").isVisible()) << "an empty type is refused";
    EXPECT_FALSE(control<QLabel>("part_number_err_image").isVisible());
    EXPECT_FALSE(control<QLabel>("description_err_image").isVisible()) << "only the first failed check is marked";
    EXPECT_EQ(database.material_items.size(), 2U) << "nothing was saved";
}

TEST_F(materials_page_view_test, a_refused_save_scrolls_to_the_field_below_the_fold_focuses_it_and_names_it)
{
    view->resize(1280, 700);
    QApplication::processEvents();
    // Everything but the price, which lies at the bottom of the editor's scroll area.
    for (const auto& [f, text] : {std::pair{field::part_number, "PN-1"}, {field::type, "Shell"}, {field::classification, "1.3G"},
                                  {field::description, "Red peony"}, {field::label_description, "Red peony 75mm"},
                                  {field::mortar_count, "1"}, {field::gross_weight, "100"}, {field::net_explosive_weight, "40"},
                                  {field::projectile_mass, "60"}, {field::burst_diameter, "0.075"}, {field::calibre, "75"},
                                  {field::projectile_diameter, "70"}, {field::muzzle_velocity, "60"}, {field::shots, "1"},
                                  {field::duration, "3"}}) {
        box(f).setText(QString::fromLatin1(text));
    }
    auto& scroll = control<QScrollArea>("material_editor_scroll");
    QLineEdit& price = box(field::unit_price);
    const auto price_in_sight = [&] {
        const QPoint top = price.mapTo(scroll.viewport(), QPoint(0, 0));
        return top.y() >= 0 && top.y() + price.height() <= scroll.viewport()->height();
    };
    ASSERT_FALSE(price_in_sight()) << "the fixture needs the price below the fold";

    button("save_material").click();
    QApplication::processEvents();
    EXPECT_TRUE(price_in_sight());
    EXPECT_TRUE(price.hasFocus());
    const QLabel& message = control<QLabel>("material_editor_message");
    EXPECT_TRUE(message.isVisible());
    EXPECT_EQ(message.text(), QStringLiteral("Not saved: check \"Unit price\"."));
    EXPECT_TRUE(control<QLabel>("unit_price_err_image").isVisible());
}

TEST_F(materials_page_view_test, every_toolbar_button_says_what_it_does_and_clear_stands_apart_from_save)
{
    for (const char* name : {"save_materials", "import_materials", "export_materials", "clear_database", "stock_link_update_materials",
                             "stock_link_file_write_materials"}) {
        EXPECT_FALSE(button(name).toolTip().isEmpty()) << name;
    }
    QApplication::processEvents();
    const QRect save = button("save_materials").geometry();
    const QRect clear = button("clear_database").geometry();
    EXPECT_GT(clear.left() - save.right(), 4 * save.width()) << "clear is not the neighbour of save";
}

TEST_F(materials_page_view_test, the_switch_box_collapses_the_panels_and_the_logic_ticks_it_back)
{
    QWidget& weights = control<QWidget>("weights_stack");
    ASSERT_TRUE(weights.isVisible());
    control<QCheckBox>("is_switch_checkbox").click();
    EXPECT_FALSE(weights.isVisible());
    EXPECT_TRUE(control<QWidget>("stock_location_stack").isVisible()) << "the stock location is never collapsed";
    EXPECT_TRUE(view->page().record_changes_made());

    // Opening a material writes its own state: abandon the change, open a switch item, then a firing.
    add_material("33333333-3333-4333-8333-333333333333", "Relay")->set_is_switch(true);
    dialogs.script(content_dialog_result::primary);
    control<QCheckBox>("is_switch_checkbox").click();
    double_click_row(2);
    ui.run_until_idle();
    EXPECT_TRUE(control<QCheckBox>("is_switch_checkbox").isChecked());
    EXPECT_FALSE(weights.isVisible());
    double_click_row(0);
    ui.run_until_idle();
    EXPECT_FALSE(control<QCheckBox>("is_switch_checkbox").isChecked());
    EXPECT_TRUE(weights.isVisible());
    EXPECT_FALSE(view->page().record_changes_made());
}

TEST_F(materials_page_view_test, a_double_click_opens_the_row_under_the_pointer_in_the_editor)
{
    double_click_row(1);
    EXPECT_EQ(box(field::part_number).text(), QStringLiteral("A-100"));
    EXPECT_EQ(box(field::guid).text(), QStringLiteral("22222222-2222-4222-8222-222222222222"));
    EXPECT_FALSE(view->page().record_changes_made()) << "writing the boxes is not the user's typing";
}

TEST_F(materials_page_view_test, header_clicks_cycle_the_sort_of_one_column)
{
    QTableView& table = grid();
    QHeaderView& header = *table.horizontalHeader();
    const auto first_part_number = [&] { return table.model()->index(0, 0).data().toString(); };
    const int part_number_column = 0;
    const int type_column = 2;

    header.sectionClicked(part_number_column);
    EXPECT_TRUE(header.isSortIndicatorShown());
    EXPECT_EQ(header.sortIndicatorSection(), part_number_column);
    EXPECT_EQ(first_part_number(), QStringLiteral("A-100"));
    header.sectionClicked(part_number_column);
    EXPECT_EQ(first_part_number(), QStringLiteral("B-200"));
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::DescendingOrder);
    header.sectionClicked(part_number_column);
    EXPECT_FALSE(header.isSortIndicatorShown());
    EXPECT_EQ(first_part_number(), QStringLiteral("B-200")) << "database order again";

    header.sectionClicked(part_number_column);
    header.sectionClicked(type_column);
    EXPECT_EQ(header.sortIndicatorSection(), type_column) << "only the last clicked column shows an arrow";
}

TEST_F(materials_page_view_test, a_stock_level_change_refreshes_its_cell_and_a_sorted_row_moves)
{
    QAbstractItemModel& model = *grid().model();
    std::vector<std::pair<int, int>> changed;  // first and last column of each refresh
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                     [&](const QModelIndex& first, const QModelIndex& last) { changed.emplace_back(first.column(), last.column()); });
    const auto stock_column = static_cast<int>(materials_grid_columns::columns_refreshed_by("stock_level").front());
    database.material_items[0]->set_stock_level(12.5);
    EXPECT_THAT(changed, ::testing::ElementsAre(std::pair(stock_column, stock_column)));
    EXPECT_EQ(model.index(0, stock_column).data().toString(), QStringLiteral("12.5"));

    grid().horizontalHeader()->sectionClicked(0);
    ASSERT_EQ(model.index(0, 0).data().toString(), QStringLiteral("A-100"));
    database.material_items[1]->set_part_number("C-300");
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("B-200")) << "live shaping moves the renamed row";
}

TEST_F(materials_page_view_test, clearing_the_database_asks_and_empties_the_grid)
{
    dialogs.script(content_dialog_result::primary);
    button("clear_database").click();
    ui.run_until_idle();
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(dialogs.shown()[0].default_button, content_dialog_button::close);
    EXPECT_EQ(grid().model()->rowCount(), 0);
    EXPECT_TRUE(database.save_needed);
}

TEST_F(materials_page_view_test, colours_and_media_reach_their_widgets)
{
    control<QTabWidget>("material_pivot").setCurrentIndex(2);
    button("predominant_colour_picker").click();
    auto* picker = view->findChild<QColorDialog*>(QStringLiteral("predominant_colour_dialog"));
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->testOption(QColorDialog::ShowAlphaChannel));
    picker->setCurrentColor(QColor::fromRgba(0x80102030));
    picker->accept();
    button("main_colour_add").click();
    auto& colours = control<QListWidget>("main_colours_list");
    ASSERT_EQ(colours.count(), 1);
    EXPECT_EQ(colours.item(0)->background().color().rgba(), 0x80102030U) << "the alpha travels too";

    dialogs.script_text_entry(content_dialog_result::primary, "abc-123_X");
    button("add_media_yt_id").click();
    ui.run_until_idle();
    auto& media = control<media_flip_view>("media_flip_view");
    ASSERT_EQ(media.count(), 1U);
    auto* link = media.element_widget(0)->findChild<QLabel*>(QStringLiteral("media_video_link_address"));
    ASSERT_NE(link, nullptr) << "a video id shows a link, not a web view";
    EXPECT_THAT(link->text().toStdString(), ::testing::HasSubstr("watch?v=abc-123_X"));
    EXPECT_TRUE(view->page().record_changes_made());

    control<QTabWidget>("material_pivot").setCurrentIndex(2);
    dialogs.script(content_dialog_result::primary);
    double_click_row(0);
    ui.run_until_idle();
    EXPECT_EQ(control<QTabWidget>("material_pivot").currentIndex(), 0) << "opening a material shows the editor";
    EXPECT_EQ(media.count(), 0U);
    EXPECT_EQ(colours.count(), 0);
}

TEST_F(materials_page_view_test, an_update_of_every_material_disables_the_list_commands)
{
    view->set_list_commands_enabled(false);
    for (const char* name : {"clear_database", "import_materials", "stock_link_update_materials", "save_material", "delete_material"}) {
        EXPECT_FALSE(button(name).isEnabled()) << name;
    }
    EXPECT_TRUE(button("export_materials").isEnabled());
    view->set_stock_link_progress("50%");
    EXPECT_TRUE(control<QLabel>("stock_link_update_progress").isVisible());
    EXPECT_EQ(control<QLabel>("stock_link_update_progress").text(), QStringLiteral("50%"));
    view->set_stock_link_progress(std::nullopt);
    EXPECT_FALSE(control<QLabel>("stock_link_update_progress").isVisible());
}

}  // namespace
}  // namespace Skorvan
