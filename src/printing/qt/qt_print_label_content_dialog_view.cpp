/*
 * Ties the label print dialog's widgets to its logic in both directions. Typing in the skip box
 * and pressing a button go to the logic, and content_changed copies the logic's state back into
 * the widgets. The constructor creates the widgets, connects them, and only then registers itself
 * as the logic's view and reports the page as loaded.
 */
#include "printing/qt/qt_print_label_content_dialog_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Skorvan {

namespace {

constexpr int error_mark_pixels = 20;

QIcon error_icon()
{
    // The desktop theme's icon comes first; the style's own critical icon stands in where the
    // theme has none.
    return QIcon::fromTheme(QStringLiteral("dialog-error"), QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical));
}

}  // namespace

qt_print_label_content_dialog_view::qt_print_label_content_dialog_view(print_label_content_dialog& logic,
                                                                       QWidget* parent)
    : logic_dialog_view(logic, parent), dialog_(logic)
{
    setObjectName(QStringLiteral("print_label_content_dialog"));
    setWindowTitle(QString::fromStdString(logic.title()));
    auto* layout = new QVBoxLayout(this);

    auto* description = new QLabel(this);
    description->setObjectName(QStringLiteral("Description"));
    description_ = description;
    layout->addWidget(description);

    auto* skip_row = new QHBoxLayout();
    skip_row->addWidget(new QLabel(QString::fromLatin1(print_label_content_dialog::skip_caption), this));
    auto* skip = new QLineEdit(QString::fromStdString(logic.skip_text()), this);
    skip->setObjectName(QStringLiteral("skip_text_box"));
    skip_text_box_ = skip;
    skip_row->addWidget(skip);
    auto* mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("skip_err_image"));
    mark->setPixmap(error_icon().pixmap(error_mark_pixels, error_mark_pixels));
    mark->setToolTip(QString::fromLatin1(print_label_content_dialog::skip_error_hint));
    skip_err_image_ = mark;
    skip_row->addWidget(mark);
    layout->addLayout(skip_row);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* primary = new QPushButton(QString::fromLatin1(print_label_content_dialog::primary_button_text), this);
    primary->setObjectName(QStringLiteral("primary_button"));
    // Enter presses this button unless another push button has the focus.
    primary->setDefault(true);
    primary_button_ = primary;
    auto* secondary = new QPushButton(QString::fromLatin1(print_label_content_dialog::secondary_button_text), this);
    secondary->setObjectName(QStringLiteral("secondary_button"));
    buttons->addWidget(primary);
    buttons->addWidget(secondary);
    layout->addLayout(buttons);

    // Connected after the box got its first text, so that text is not reported as an edit.
    connect(skip, &QLineEdit::textChanged, this,
            [this](const QString& text) { dialog_.skip_text_box_changed(text.toStdString()); });
    connect(primary, &QPushButton::clicked, this, [this] { press(logic_dialog_result::primary); });
    connect(secondary, &QPushButton::clicked, this, [this] { press(logic_dialog_result::secondary); });

    // Has to follow the creation of all widgets: content_changed uses them without a null check,
    // and page_loaded may lead to a refresh.
    dialog_.set_view(this);
    dialog_.page_loaded();
}

qt_print_label_content_dialog_view::~qt_print_label_content_dialog_view()
{
    // The logic is held by reference and must outlive this view; clearing the pointer keeps it
    // from calling a destroyed one.
    dialog_.set_view(nullptr);
}

void qt_print_label_content_dialog_view::content_changed()
{
    description_->setText(QString::fromStdString(dialog_.description()));
    skip_err_image_->setVisible(dialog_.skip_error_visible());
    primary_button_->setEnabled(dialog_.primary_button_enabled());
    // The box is the user's: only a text the logic holds differently is written back.
    const QString skip = QString::fromStdString(dialog_.skip_text());
    // setText moves the cursor to the end and emits textChanged, which calls the logic again.
    // Comparing first leaves the cursor alone while typing and ends that round trip once both
    // texts agree.
    if (skip_text_box_->text() != skip) {
        skip_text_box_->setText(skip);
    }
}

}  // namespace Skorvan
