#pragma once

// The print preview: a tool bar over the job's pages as qt_print_preview_widget shows them, with
// the controls a print preview has (fit width or page, zoom, portrait or landscape, first,
// previous, next and last page and the page number, one page, facing pages or all of them, page
// setup, print). The job is built when the dialog opens and again after a change of paper or
// orientation; only the pages in view are painted. Print paints the whole job on the printer and
// accepts the dialog.

#include <QDialog>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QComboBox;
class QIntValidator;
class QLineEdit;
class QLabel;
class QPainter;
class QPaintDevice;
class QPrinter;
class QToolBar;

namespace Skorvan {

class qt_print_preview_widget;

class qt_print_preview_dialog final : public QDialog {
    Q_OBJECT

public:
    // What the dialog asks of the job.
    struct job_calls {
        // Builds the job for the printer's current sheet; the reason when it could not.
        std::function<std::optional<std::string>()> prepare;
        std::function<std::size_t()> page_count;
        // Paints one page, the painter's origin at the printer's paint rectangle.
        std::function<void(std::size_t index, QPainter& painter, QPaintDevice& device, double pixels_per_dip)> paint_page;
        // Paints the whole job on the printer; the reason when it could not.
        std::function<std::optional<std::string>(QPrinter& printer)> print;
    };

    qt_print_preview_dialog(QPrinter& printer, job_calls job, QWidget* parent = nullptr);
    ~qt_print_preview_dialog() override;

    qt_print_preview_widget& pages() { return *pages_; }
    // Why the last build or print of the job failed; none after one that worked.
    const std::optional<std::string>& last_failure() const { return last_failure_; }

    // Builds the job for the printer's sheet and shows it from its first page.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QToolBar* make_tool_bar();
    void show_page_number();
    void print();
    void page_setup();
    void set_orientation(bool landscape);

    QPrinter& printer_;
    job_calls job_;
    qt_print_preview_widget* pages_ = nullptr;
    QLineEdit* page_number_ = nullptr;
    QIntValidator* page_range_ = nullptr;
    QLabel* page_total_ = nullptr;
    QAction* fit_width_ = nullptr;
    QAction* fit_page_ = nullptr;
    QComboBox* zoom_factor_ = nullptr;
    QAction* portrait_ = nullptr;
    QAction* landscape_ = nullptr;
    std::optional<std::string> last_failure_;
    bool shown_once_ = false;
};

}  // namespace Skorvan
