#pragma once

// The widgets of a device page, found by the control names the logic uses (their object names).
// Each page kind lays its widgets out in its own view class (brannock_page_view,
// terrowin_page_view, firing_unit_page_view) from the sections built here; this class only shows
// what the logic asks and reports what the user does. Widgets carry what they show as properties
// ("glyphs", "glyph_colour", "text_colour", "lamp_image"), so tests and screen readers can read it.

#include "unit_pages/unit_page_view_interface.h"

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

class QAbstractButton;
class QFormLayout;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace Skorvan {

class unit_page_view : public QWidget, public unit_page_view_interface {
public:
    ~unit_page_view() override;

    // Called first thing when the view goes, while its widgets still exist: whoever owns the
    // page's logic lets it go of the view here.
    std::function<void()> closing;

    void set_text(std::string_view control, const std::string& text, std::uint32_t argb) override;
    void set_glyphs(std::string_view control, std::string_view font, const std::string& glyphs, std::uint32_t argb,
                    std::optional<double> size) override;
    void set_visible(std::string_view control, bool visible) override;
    void set_enabled(std::string_view control, bool enabled) override;
    void set_lamp_image(std::string_view image) override;
    void show_html(const std::string& html) override;
    void set_revealed(std::string_view control, bool revealed) override;
    void close_flyout(std::string_view flyout) override;
    void set_pivot_item_shown(std::string_view item, bool shown) override;
    std::string field_text(std::string_view control) const override;
    bool is_checked(std::string_view control) const override;
    void set_action_handler(action_handler handler) override;

    // The widget of a control, or none.
    QWidget* control(std::string_view name) const;

protected:
    explicit unit_page_view(const QString& object_name, QWidget* parent);

    // The page's column of sections, inside a scroll area, and the widget that holds it.
    QVBoxLayout* sections() const { return sections_; }
    QWidget* content() const { return content_; }

    // The sections every page has; the layouts place them. The status section has the link, serial,
    // firmware, arm lock and supply rows, then `rows` ("caption", text block).
    QGroupBox* make_status_section(QWidget* into, const QString& title,
                                   std::initializer_list<std::pair<const char*, std::string_view>> rows);
    QGroupBox* make_firmware_section(QWidget* into);
    QGroupBox* make_log_section(QWidget* into);
    // The calibration area: a form of the named text boxes, read-outs, and the read and write
    // buttons.
    QGroupBox* make_calibration_area(QWidget* into, std::initializer_list<std::pair<const char*, std::string_view>> fields,
                                    std::initializer_list<std::pair<const char*, std::string_view>> readouts);
    // The password and arm-lock buttons with their flyouts, into `row`.
    void add_password_controls(QWidget* row);

    QLabel* add_text_block(QFormLayout* form, const char* caption, std::string_view name);
    QLineEdit* add_text_box(QFormLayout* form, const char* caption, std::string_view name);
    QPushButton* make_button(QWidget* parent, std::string_view name, const QString& text, const QString& tip);
    // A button that opens `flyout` below itself when clicked.
    void opens_flyout(QAbstractButton* button, QFrame* flyout);

    // Connects every button and check box made so far to the action handler; the layouts call
    // it once their widgets exist.
    void wire_actions();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* make_flyout(std::string_view name);
    void report(std::string_view control_name);

    QWidget* content_;
    QVBoxLayout* sections_;
    action_handler handler_;
};

}  // namespace Skorvan
