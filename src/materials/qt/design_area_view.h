#pragma once

#include "materials/design_area_page.h"
#include "materials/materials_page_services.h"
#include "materials/safety_group_page_interfaces.h"
#include "model/debug_log.h"
#include "model/material_db.h"
#include "model/material_safety_group_item.h"
#include "model/observable_collection.h"
#include "model/position_safety_group_item.h"

#include <QWidget>

#include <memory>

namespace Skorvan {

class materials_page_view;
class navigation_view;
class safety_group_page_view;

// The design area with its own navigation view over the materials page and the two safety-group
// pages, until the script editing page holds them.
class design_area_view final : public QWidget {
public:
    design_area_view(const debug_log& dbg_log,
                     observable_collection<DataModels::material_safety_group_item>& material_safety_group_defaults,
                     observable_collection<DataModels::position_safety_group_item>& position_safety_group_defaults,
                     DataModels::material_db& material, materials_page_services services, QWidget* parent = nullptr);
    ~design_area_view() override;

    ui_interface& contract() { return *area_; }
    navigation_view& navigation() const { return *navigation_; }
    materials_page_view& materials() const { return *materials_; }

private:
    navigation_view* navigation_;
    materials_page_view* materials_;
    std::unique_ptr<design_area_page> area_;
};

}  // namespace Skorvan
