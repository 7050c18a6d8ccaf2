#pragma once

// The Finale 3D import options: the fire file id, the igniter and the firing pulse. The logic
// keeps Import disabled while either box cannot be read.

#include "materials/finale3dcsv_dialog.h"
#include "platform/qt/qt_logic_dialog_service.h"

#include <map>
#include <string>

class QPushButton;

namespace Skorvan {

class finale3dcsv_dialog_view final : public logic_dialog_view, public finale3dcsv_dialog_view_interface {
public:
    finale3dcsv_dialog_view(finale3dcsv_dialog& logic, QWidget* parent);

    std::string text(std::string_view element) const override;
    void set_text(std::string_view element, std::string text) override;
    void set_checked(std::string_view element, bool checked) override;
    void set_visible(std::string_view element, bool visible) override;
    void set_primary_button_enabled(bool enabled) override;

private:
    QWidget* element(std::string_view name) const;
    void add_element(QWidget* widget, const char* name);

    std::map<std::string, QWidget*, std::less<>> elements_;
    QPushButton* primary_ = nullptr;
};

}  // namespace Skorvan
