#pragma once

#include <QDialog>

namespace Skorvan {

// QDialog::open() makes every dialog window-modal. A dialog set up non-modal, so that its window
// stays usable (the firing page keeps DISARM in reach), is shown as it was set up instead.
inline void show_dialog_as_set_up(QDialog& dialog)
{
    if (dialog.windowModality() == Qt::NonModal) {
        dialog.setResult(0);
        dialog.show();
        return;
    }
    dialog.open();
}

}  // namespace Skorvan
