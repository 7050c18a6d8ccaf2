/*
 * Builds the form once and then keeps it in step with the logic. User edits go out through
 * set_text, select_page_size and the two orientation calls, and content_changed() writes the
 * logic's state back into the widgets. fields_ is indexed by label_page_field, which ties each row
 * made by field_row() to its text and its error mark. refreshing_ tells values written by
 * content_changed() from choices made by the user. The logic holds a pointer to this view from the
 * end of the constructor until the destructor clears it.
 */
#include "printing/qt/qt_label_page_properties_dialog_view.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace Skorvan {

namespace {

constexpr int error_mark_pixels = 16;

QPixmap error_mark()
{
    // The style's critical icon is the fallback for systems whose icon theme has no
    // "dialog-error", so the mark is not left blank there.
    return QIcon::fromTheme(QStringLiteral("dialog-error"), QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical))
        .pixmap(error_mark_pixels, error_mark_pixels);
}

// The custom size panel has a form of its own; giving both forms' captions one width keeps its
// boxes in line with the others.
void align_captions(std::initializer_list<QFormLayout*> forms)
{
    // Two passes are needed because the widest caption is known only after both forms have been
    // read: with size hints of 60, 110 and 80, all three captions get a minimum width of 110.
    int widest = 0;
    std::vector<QWidget*> captions;
    for (QFormLayout* form : forms) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
            // A row that spans both columns, such as the one holding the custom size panel, has no
            // item in the label role, so the null test is needed.
            if (item != nullptr && item->widget() != nullptr) {
                captions.push_back(item->widget());
                widest = std::max(widest, item->widget()->sizeHint().width());
            }
        }
    }
    for (QWidget* caption : captions) {
        caption->setMinimumWidth(widest);
    }
}

}  // namespace

qt_label_page_properties_dialog_view::qt_label_page_properties_dialog_view(label_page_properties_content_dialog& logic,
                                                                           QWidget* parent)
    : logic_dialog_view(logic, parent), dialog_(logic)
{
    setObjectName(QStringLiteral("label_page_properties_content_dialog"));
    setWindowTitle(QStringLiteral("Label page properties"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    layout->addLayout(form);

    purpose_ = new QLabel(this);
    purpose_->setObjectName(QStringLiteral("purpose_text_box"));
    form->addRow(QStringLiteral("Purpose"), purpose_);
    form->addRow(QStringLiteral("Label name"), field_row(label_page_field::label_name, "label_name_text_box", "label_name_err_image"));

    page_size_combo_ = new QComboBox(this);
    page_size_combo_->setObjectName(QStringLiteral("page_size_combo"));
    // The items keep the logic's order, because a combo row number is passed as it is to
    // select_page_size() and comes back from selected_page_size().
    for (const std::string& item : label_page_properties_content_dialog::page_size_items()) {
        page_size_combo_->addItem(QString::fromStdString(item));
    }
    form->addRow(QStringLiteral("Page size"), page_size_combo_);

    // Radio buttons with the same parent exclude each other; this widget of their own makes the
    // two a pair and lets them share one form row.
    auto* orientation = new QWidget(this);
    auto* orientation_row = new QHBoxLayout(orientation);
    orientation_row->setContentsMargins(0, 0, 0, 0);
    portrait_ = new QRadioButton(QStringLiteral("Portrait"), orientation);
    portrait_->setObjectName(QStringLiteral("page_orientation_portrait_radio_button"));
    landscape_ = new QRadioButton(QStringLiteral("Landscape"), orientation);
    landscape_->setObjectName(QStringLiteral("page_orientation_landscape_radio_button"));
    orientation_row->addWidget(portrait_);
    orientation_row->addWidget(landscape_);
    form->addRow(QStringLiteral("Orientation"), orientation);

    // Captions and boxes of the custom size live in one panel, so hiding it removes both rows at
    // once.
    custom_page_size_panel_ = new QWidget(this);
    custom_page_size_panel_->setObjectName(QStringLiteral("custom_page_size_panel"));
    auto* custom = new QFormLayout(custom_page_size_panel_);
    custom->setContentsMargins(0, 0, 0, 0);
    custom->addRow(QStringLiteral("Page width (mm)"), field_row(label_page_field::page_width, "page_width_text_box", "page_width_err_image"));
    custom->addRow(QStringLiteral("Page height (mm)"), field_row(label_page_field::page_height, "page_height_text_box", "page_height_err_image"));
    form->addRow(custom_page_size_panel_);

    form->addRow(QStringLiteral("Top margin (mm)"), field_row(label_page_field::top_margin, "page_margin_top_text_box", "page_margin_top_err_image"));
    form->addRow(QStringLiteral("Left margin (mm)"), field_row(label_page_field::left_margin, "page_margin_left_text_box", "page_margin_left_err_image"));
    form->addRow(QStringLiteral("Columns"), field_row(label_page_field::columns, "columns_text_box", "columns_err_image"));
    form->addRow(QStringLiteral("Rows"), field_row(label_page_field::rows, "rows_text_box", "rows_err_image"));
    labels_per_page_ = new QLabel(this);
    labels_per_page_->setObjectName(QStringLiteral("labels_per_page_text_block"));
    form->addRow(QStringLiteral("Labels per page"), labels_per_page_);
    form->addRow(QStringLiteral("Label width (mm)"), field_row(label_page_field::label_width, "label_width_text_box", "label_width_err_image"));
    form->addRow(QStringLiteral("Label height (mm)"), field_row(label_page_field::label_height, "label_height_text_box", "label_height_err_image"));
    form->addRow(QStringLiteral("Column spacing (mm)"), field_row(label_page_field::column_spacing, "column_spacing_text_box", "column_spacing_err_image"));
    form->addRow(QStringLiteral("Row spacing (mm)"), field_row(label_page_field::row_spacing, "row_spacing_text_box", "row_spacing_err_image"));

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* primary = new QPushButton(QStringLiteral("OK"), this);
    primary->setObjectName(QStringLiteral("primary_button"));
    primary->setDefault(true);
    auto* secondary = new QPushButton(QStringLiteral("Cancel"), this);
    secondary->setObjectName(QStringLiteral("secondary_button"));
    buttons->addWidget(primary);
    buttons->addWidget(secondary);
    layout->addLayout(buttons);

    align_captions({form, custom});
    // The first fill comes after the last field_row() call, since content_changed() uses the box
    // and mark of every entry in fields_ without a null check.
    content_changed();
    connect(page_size_combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Qt reports index -1 when the selection is cleared; cast to std::size_t it would become a
        // huge row number.
        if (!refreshing_ && index >= 0) {
            dialog_.select_page_size(static_cast<std::size_t>(index));
        }
    });
    connect(portrait_, &QRadioButton::toggled, this, [this](bool on) {
        // Switching the pair toggles both buttons, one off and one on. Only the one going on is
        // reported, so a click on Landscape calls check_landscape() and nothing else.
        if (!refreshing_ && on) {
            dialog_.check_portrait();
        }
    });
    connect(landscape_, &QRadioButton::toggled, this, [this](bool on) {
        if (!refreshing_ && on) {
            dialog_.check_landscape();
        }
    });
    connect(primary, &QPushButton::clicked, this, [this] { press(logic_dialog_result::primary); });
    connect(secondary, &QPushButton::clicked, this, [this] { press(logic_dialog_result::secondary); });
    // Registered last, so that a call from the logic finds all widgets built.
    dialog_.set_view(this);
}

qt_label_page_properties_dialog_view::~qt_label_page_properties_dialog_view()
{
    // The logic is only referenced here and may live longer than the view; without this it would
    // keep a dangling pointer.
    dialog_.set_view(nullptr);
}

QWidget* qt_label_page_properties_dialog_view::field_row(label_page_field field, const char* box_name, const char* mark_name)
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* box = new QLineEdit(row);
    box->setObjectName(QString::fromLatin1(box_name));
    auto* mark = new QLabel(row);
    mark->setObjectName(QString::fromLatin1(mark_name));
    mark->setPixmap(error_mark());
    const std::string_view hint = label_page_properties_content_dialog::error_hint(field);
    // The length is passed along because a string_view need not end in a null character.
    mark->setToolTip(QString::fromUtf8(hint.data(), static_cast<qsizetype>(hint.size())));
    // A mark that comes and goes must not make its box jump.
    QSizePolicy keep_place = mark->sizePolicy();
    keep_place.setRetainSizeWhenHidden(true);
    mark->setSizePolicy(keep_place);
    line->addWidget(box, 1);
    line->addWidget(mark);
    // The enum value is the array index, and content_changed() casts the index back, so the values
    // of label_page_field must run from 0 without gaps and stay below field_count.
    fields_[static_cast<std::size_t>(field)] = field_widgets{box, mark};
    // textEdited fires for typing but not for setText(), so a refresh does not send its own text
    // back to the logic and this slot needs no refreshing_ test.
    connect(box, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { dialog_.set_text(field, text.toStdString()); });
    return row;
}

void qt_label_page_properties_dialog_view::content_changed()
{
    // setCurrentIndex() and setChecked() below emit the same signals as a user's choice; while the
    // flag is set, the slots for page size and orientation ignore them.
    refreshing_ = true;
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        const auto field = static_cast<label_page_field>(index);
        const QString text = QString::fromStdString(dialog_.text(field));
        // setText() moves the cursor to the end, so a box that already matches is left alone.
        // Typing 5 between the digits of "20" gives "250"; if the logic reports "250" too, the
        // cursor stays behind the 5.
        if (fields_[index].box->text() != text) {
            fields_[index].box->setText(text);
        }
        fields_[index].mark->setVisible(dialog_.error_visible(field));
    }
    purpose_->setText(QString::fromStdString(dialog_.purpose_text()));
    labels_per_page_->setText(QString::fromStdString(dialog_.labels_per_page_text()));
    const auto selected = dialog_.selected_page_size();
    // Without a selected size the combo shows no item.
    page_size_combo_->setCurrentIndex(selected ? static_cast<int>(*selected) : -1);
    // Qt does not let the checked button of an exclusive pair be switched off directly. Going from
    // portrait to landscape, this call changes nothing; the next one checks Landscape, and that
    // unchecks Portrait.
    portrait_->setChecked(dialog_.portrait_checked());
    landscape_->setChecked(dialog_.landscape_checked());
    custom_page_size_panel_->setVisible(dialog_.custom_page_size_panel_visible());
    refreshing_ = false;
}

}  // namespace Skorvan
