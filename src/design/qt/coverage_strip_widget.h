#pragma once

// coverage_strip_widget: shows a timeline_coverage, one pixel column per flag: the strip's grey
// with a light grey column wherever a cue burns. It reports every resize to the coverage (which
// makes its columns and redraws) and repaints whenever the coverage redrew. The coverage may
// outlive the widget; the widget never touches it once it is gone.
//
//     auto* strip = new coverage_strip_widget(page->coverage(), coverage_grid);

#include "design/timeline_coverage.h"

#include <QWidget>

namespace Skorvan {

class coverage_strip_widget final : public QWidget {
public:
    static constexpr int strip_height = 8;

    explicit coverage_strip_widget(timeline_coverage& coverage, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    timeline_coverage& coverage_;
};

}  // namespace Skorvan
