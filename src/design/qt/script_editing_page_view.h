#pragma once

#include "design/qt/qt_script_page_factory.h"
#include "design/script_editing_page.h"
#include "design/script_page_services.h"
#include "materials/materials_page_services.h"
#include "model/application_settings.h"
#include "model/debug_log.h"
#include "model/material_db.h"
#include "model/material_safety_group_item.h"
#include "model/observable_collection.h"
#include "model/position_safety_group_item.h"

#include <QWidget>

#include <memory>

class QPushButton;

namespace Skorvan {

class materials_page_view;
class navigation_view;

// The design area's widgets: its navigation view over the scripts list, the materials page and
// the two safety-group pages, with the "New" and "Open" buttons under the entries. The scripts
// list is a navigation view of its own, one entry per open script.
class script_editing_page_view final : public QWidget {
public:
    script_editing_page_view(debug_log& dbg_log,
                             observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults,
                             observable_collection<DataModels::position_safety_group_item>& position_safety_group_defaults,
                             DataModels::material_db& material, DataModels::application_settings& app_settings,
                             clipboard_list& clipboard, materials_page_services materials_services,
                             script_page_services script_services, QWidget* parent = nullptr);
    ~script_editing_page_view() override;

    ui_interface& contract() { return *area_; }
    ScriptEditingPage& area() { return *area_; }
    navigation_view& navigation() const { return *navigation_; }
    navigation_view& scripts_navigation() const { return *scripts_navigation_; }
    materials_page_view& materials() const { return *materials_; }

private:
    void add_entries();
    void add_pages(debug_log& dbg_log,
                   observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults,
                   observable_collection<DataModels::position_safety_group_item>& position_safety_group_defaults,
                   DataModels::material_db& material, const materials_page_services& materials_services);
    void add_buttons();

    // The pages hold on to these until they go, which is before the members below.
    script_page_services script_services_;
    navigation_view* navigation_;
    QWidget* scripts_widget_;
    navigation_view* scripts_navigation_;
    materials_page_view* materials_ = nullptr;
    std::unique_ptr<qt_script_page_factory> factory_;
    std::unique_ptr<ScriptEditingPage> area_;
};

}  // namespace Skorvan
