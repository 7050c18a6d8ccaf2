#pragma once

#include "materials/material_export_settings_dialog.h"
#include "materials/material_merge_settings_dialog.h"
#include "platform/qt/qt_logic_dialog_service.h"

class QGridLayout;
class QVBoxLayout;

namespace Skorvan {

// The merge dialog of the materials import: a check box per field and the three media choices.
class material_merge_settings_dialog_view final : public logic_dialog_view {
public:
    material_merge_settings_dialog_view(material_merge_settings_dialog& logic, QWidget* parent);
};

// The export dialog: check boxes, the two texts and the two groups of choices.
class material_export_settings_dialog_view final : public logic_dialog_view {
public:
    material_export_settings_dialog_view(material_export_settings_dialog& logic, QWidget* parent);
};

// Lets the logic dialog service draw both.
void register_material_option_dialog_views(qt_logic_dialog_service& service);

}  // namespace Skorvan
