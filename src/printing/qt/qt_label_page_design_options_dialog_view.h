#pragma once

// The label page designer's purpose chooser as widgets: an instruction, one button per purpose and
// Cancel. A purpose button tells the logic and closes the dialog without a button result; the
// caller reads the logic's result.

#include "platform/qt/qt_logic_dialog_service.h"
#include "printing/label_page_design_options_content_dialog.h"

class QWidget;

namespace Skorvan {

class qt_label_page_design_options_dialog_view final : public logic_dialog_view {
public:
    qt_label_page_design_options_dialog_view(label_page_design_options_content_dialog& logic, QWidget* parent);

private:
    void choose(const label_page_purpose_button& button);

    label_page_design_options_content_dialog& dialog_;
};

}  // namespace Skorvan
