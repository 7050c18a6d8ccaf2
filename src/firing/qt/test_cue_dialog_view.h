#pragma once

// The test cue dialog's widgets: the cue's verdict, its ignore mark and remap boxes with their
// error images and origin notes, and a page per show cue scripted on it. Only the close button
// ("Apply") applies, and the dialog stays open while a check fails; the primary button ("Leave")
// closes without changes.

#include "firing/firing_unit_test_cue_dialog.h"
#include "platform/qt/qt_logic_dialog_service.h"

#include <map>
#include <string>

class QTabWidget;

namespace Skorvan {

class test_cue_dialog_view final : public logic_dialog_view, public firing_unit_test_cue_dialog_view_interface {
public:
    test_cue_dialog_view(firing_unit_test_cue_dialog& dialog, QWidget* parent);

    void set_text(std::string_view element, std::string text) override;
    std::string text(std::string_view element) const override;
    void set_checked(std::string_view element, bool checked) override;
    bool is_checked(std::string_view element) const override;
    void set_read_only(std::string_view element, bool read_only) override;
    void set_background(std::string_view element, std::optional<std::uint32_t> argb) override;
    void set_visible(std::string_view element, bool visible) override;
    void set_cue_pages(std::vector<test_cue_dialog_cue_page> pages) override;

private:
    QWidget* element(std::string_view name) const;
    template <class Widget>
    Widget* add(const char* name);

    firing_unit_test_cue_dialog& dialog_;
    std::map<std::string, QWidget*, std::less<>> elements_;
    QTabWidget* pivot_ = nullptr;
};

}  // namespace Skorvan
