#pragma once

// The shared widgets of the site-plan setup dialogs: one row per number box (a QLineEdit named
// after the box, and its error mark, the warning glyph, named "<value>_err_image"), the colour
// pickers (embedded colour dialogs with alpha and no buttons, named after the picker), and the
// "Confirm" and "Cancel" buttons. Each dialog's view adds its own controls in own_controls and
// shows them in refresh_own. Texts the user types go straight to the logic.

#include "placement_surface/setup_dialog_logic.h"
#include "platform/qt/qt_logic_dialog_service.h"

#include <QString>

#include <map>
#include <string>

class QColorDialog;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace Skorvan {

class qt_setup_dialog_view : public logic_dialog_view, public setup_dialog_view {
public:
    qt_setup_dialog_view(setup_dialog_logic& logic, QWidget* parent);
    ~qt_setup_dialog_view() override;

    void dialog_changed() override { refresh(); }

protected:
    // Lays the dialog out; call once at the end of the subclass's constructor.
    void build(const QString& title);
    // A new error mark, collapsed until the logic shows `name`.
    QLabel* make_error_mark(const std::string& name);
    // Where a subclass puts its own widgets: above the number rows, and in a column beside them.
    virtual void own_controls(QVBoxLayout& above, QVBoxLayout& beside)
    {
        (void)above;
        (void)beside;
    }
    virtual void refresh_own() {}
    void refresh() override;

    setup_dialog_logic& setup_logic() const { return logic_; }

private:
    setup_dialog_logic& logic_;
    bool built_ = false;
    std::map<std::string, QLineEdit*> boxes_;
    std::map<std::string, QLabel*> marks_;
    std::map<std::string, QColorDialog*> pickers_;
};

// A label for a box or picker name: "top_left_radius_textbox" -> "Top left radius".
QString setup_dialog_caption(const std::string& name);

}  // namespace Skorvan
