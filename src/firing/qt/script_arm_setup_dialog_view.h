#pragma once

// The script arm setup dialog's widgets: a page per clock (computer, FSK, SMPTE), the start time
// and date as small editors that may stay empty, the SMPTE alignment as three lists with nothing
// chosen until the operator picks, and an error image beside each checked field. The primary
// button (its caption, like the start choices', from the logic) arms only once the logic's checks
// pass; "Cancel" leaves.

#include "firing/script_arm_setup_dialog.h"

#include <QDialog>

#include <map>
#include <string>

class QPushButton;

namespace Skorvan {

class script_arm_setup_dialog_view final : public QDialog, public script_arm_setup_dialog_view_interface {
public:
    script_arm_setup_dialog_view(script_arm_setup_dialog& dialog, QWidget* parent);

    std::string text(std::string_view element) const override;
    bool is_checked(std::string_view element) const override;
    std::optional<std::int32_t> selected_index(std::string_view element) const override;
    std::optional<calendar_date> selected_date(std::string_view element) const override;
    std::optional<clock_time_of_day> selected_time(std::string_view element) const override;
    void set_visible(std::string_view element, bool visible) override;
    void set_primary_button_enabled(bool enabled) override;
    void set_text(std::string_view element, std::string text) override;

private:
    QWidget* element(std::string_view name) const;
    template <class Widget>
    Widget* add(const char* name, QWidget* parent);
    QWidget* computer_page();
    QWidget* timecode_page(const char* prefix, bool smpte);

    script_arm_setup_dialog& dialog_;
    std::map<std::string, QWidget*, std::less<>> elements_;
    QPushButton* primary_ = nullptr;
};

}  // namespace Skorvan
