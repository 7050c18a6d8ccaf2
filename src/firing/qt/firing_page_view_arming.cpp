// The arming area: the enable switch, ARM / DISARM, the state line and the state check.

#include "firing/qt/firing_page_view_sections.h"

#include "firing/qt/element_widgets.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Skorvan {

QWidget* firing_page_view::sections::arming()
{
    auto* box = new QGroupBox(QStringLiteral("Arming"), &v_);
    auto* row = new QHBoxLayout(box);
    auto* enable = new QVBoxLayout();
    enable->addWidget(new QLabel(QStringLiteral("Enable"), box));
    enable->addWidget(toggle("arm_button_enable_toggle", box));
    row->addLayout(enable);
    auto* arm = text_button("arm_disarm_button", "arm_disarm_textblock", "ARM / DISARM", box, true);
    arm->setMinimumHeight(56);
    row->addWidget(arm);
    auto* state = v_.named<QFrame>("state_panel", box);
    state->setFrameShape(QFrame::StyledPanel);
    // The state's colours (white, yellow, red, ...) are meant to be read on a dark panel.
    paint_background(*state, 0xFF202020);
    state->setMinimumWidth(160);
    auto* state_row = new QHBoxLayout(state);
    auto* overall = label("overall_state_textblock", state);
    QFont font = overall->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    overall->setFont(font);
    overall->setWordWrap(true);
    state_row->addWidget(overall);
    row->addWidget(state, 1);
    row->addWidget(glyph_button("check_state", box, U"\uE9D9", "Check state"));
    return box;
}

}  // namespace Skorvan
