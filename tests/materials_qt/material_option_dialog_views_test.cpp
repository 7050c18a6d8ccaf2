// The merge and export dialogs drawn by the Qt logic dialog service: their controls start from the
// logic's state, the user's ticks and texts reach it, and the primary button fills its options.
#include "materials/qt/material_option_dialog_views.h"

#include "platform_qt/named_child.h"
#include "platform_qt/qt_test_application.h"
#include "platform_qt/widget_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;

class material_option_dialog_views_test : public ::testing::Test {
protected:
    material_option_dialog_views_test() { register_material_option_dialog_views(service); }

    void show(logic_dialog& dialog)
    {
        service.show(dialog, [this](logic_dialog_result r) { results.push_back(r); });
        if (service.open_dialog() == nullptr) {
            throw std::runtime_error("no dialog view was shown");
        }
    }

    template <class Widget>
    Widget& control(const char* name) const
    {
        return testing::named_child<Widget>(*service.open_dialog(), name);
    }

    QApplication& app = testing::qt_test_application();
    QWidget window;
    qt_logic_dialog_service service{&window};
    std::vector<logic_dialog_result> results;
};

TEST_F(material_option_dialog_views_test, the_merge_dialog_fills_its_options_from_the_ticked_boxes)
{
    material_merge_settings_dialog merge;
    show(merge);
    EXPECT_EQ(service.open_dialog()->objectName(), QStringLiteral("material_merge_settings_dialog"));
    for (const auto& box : material_merge_settings_dialog::checkboxes) {
        EXPECT_FALSE(control<QCheckBox>(std::string(box.name).c_str()).isChecked()) << box.name;
    }
    EXPECT_TRUE(control<QRadioButton>("media_add_update_checkbox").isChecked()) << "add-only is the first choice";

    control<QCheckBox>("unit_price_update_checkbox").click();
    control<QRadioButton>("media_replace_update_checkbox").click();
    EXPECT_TRUE(merge.is_checked("unit_price_update_checkbox"));
    EXPECT_FALSE(merge.is_checked("media_add_update_checkbox")) << "the radio buttons stay one choice in the logic too";
    control<QPushButton>("primary_button").click();

    EXPECT_THAT(results, ElementsAre(logic_dialog_result::primary));
    EXPECT_TRUE(merge.unit_price_update);
    EXPECT_FALSE(merge.type_update);
    EXPECT_EQ(merge.media_update_mode, material_merge_media_update_mode_replace);
}

TEST_F(material_option_dialog_views_test, the_export_dialog_reads_its_texts_and_choices_and_a_cancel_fills_nothing)
{
    material_export_settings_dialog cancelled;
    show(cancelled);
    testing::type_text(control<QLineEdit>("supplier_name_textbox"), QStringLiteral("Not kept"));
    control<QPushButton>("secondary_button").click();
    EXPECT_EQ(cancelled.options().supplier_name, "");

    material_export_settings_dialog exported;
    show(exported);
    EXPECT_EQ(service.open_dialog()->objectName(), QStringLiteral("material_export_settings_dialog"));
    EXPECT_TRUE(control<QRadioButton>("untouched_slid_checkbox").isChecked());
    EXPECT_TRUE(control<QRadioButton>("media_export_all_checkbox").isChecked());
    testing::type_text(control<QLineEdit>("supplier_name_textbox"), QStringLiteral("Example Ltd"));
    testing::type_text(control<QLineEdit>("stock_link_textbox"), QStringLiteral("https://stock.example/api"));
    control<QCheckBox>("blank_supplier_checkbox").click();
    control<QRadioButton>("guid_to_slid_checkbox").click();
    control<QRadioButton>("media_export_none_checkbox").click();
    control<QPushButton>("primary_button").click();

    EXPECT_THAT(results, ElementsAre(logic_dialog_result::secondary, logic_dialog_result::primary));
    const auto& options = exported.options();
    EXPECT_EQ(options.supplier_name, "Example Ltd");
    EXPECT_EQ(options.stock_link, "https://stock.example/api");
    EXPECT_TRUE(options.blank_supplier);
    EXPECT_FALSE(options.blank_part_number);
    EXPECT_EQ(options.stock_link_export_mode, DataModels::stock_link_id_export_mode_guid);
    EXPECT_EQ(options.material_export_media_export_mode, DataModels::material_export_media_mode_none);
}

}  // namespace
}  // namespace Skorvan
