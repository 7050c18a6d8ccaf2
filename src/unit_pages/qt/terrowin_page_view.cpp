/*
 * Puts together the timecode interface unit page from the section builders of the base class.
 * Status and the two timecode inputs share the top row, followed by security, calibration,
 * firmware and the log. The controls carry the names from unit_page_controls, and the base class
 * finds them by those names when it shows or reads values. Nothing here handles data: the
 * constructor builds the widgets and, as its last step, connects the buttons.
 */
#include "unit_pages/qt/terrowin_page_view.h"

#include "unit_pages/unit_page_controls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Skorvan {

namespace controls = unit_page_controls;

terrowin_page_view::terrowin_page_view(QWidget* parent) : unit_page_view(QStringLiteral("terrowin_page"), parent)
{
    auto* top = new QHBoxLayout;
    // The empty list adds no rows to the common status ones. Equal stretches of 1 here and on the
    // timecode box share the row's spare width evenly.
    top->addWidget(make_status_section(content(), tr("Timecode interface unit"), {}), 1);

    auto* timecode = new QGroupBox(tr("Timecode"), content());
    auto* inputs = new QHBoxLayout(timecode);
    auto* smpte = new QGroupBox(tr("SMPTE"), timecode);
    auto* smpte_form = new QFormLayout(smpte);
    // The timecode read-outs are short ("Excellent (100%)", a time): each keeps to one line, so
    // its width is that of its text rather than a wrapped guess.
    const auto add_line = [this](QFormLayout* form, const char* caption, std::string_view name) {
        // add_text_block turns word wrap on, so it has to be turned off again afterwards.
        add_text_block(form, caption, name)->setWordWrap(false);
    };
    add_line(smpte_form, "Carrier", controls::smpte_carrier_present_text_block);
    add_line(smpte_form, "Quality", controls::smpte_timecode_quality_text_block);
    add_line(smpte_form, "Time", controls::smpte_time_text_block);
    add_line(smpte_form, "Frame rate", controls::smpte_frame_rate_text_block);
    add_line(smpte_form, "Drop frame", controls::smpte_drop_frame_text_block);
    inputs->addWidget(smpte);
    auto* fsk = new QGroupBox(tr("FSK"), timecode);
    auto* fsk_form = new QFormLayout(fsk);
    add_line(fsk_form, "Carrier", controls::fsk_carrier_present_text_block);
    add_line(fsk_form, "Quality", controls::fsk_timecode_quality_text_block);
    add_line(fsk_form, "Time", controls::fsk_time_text_block);
    add_line(fsk_form, "Fire file id", controls::fsk_timecode_firing_file_id_text_block);
    inputs->addWidget(fsk);
    top->addWidget(timecode, 1);
    sections()->addLayout(top);

    auto* security = new QGroupBox(tr("Security"), content());
    auto* security_row = new QHBoxLayout(security);
    // The row layout must be in place before this call, because add_password_controls appends its
    // buttons to the layout it finds on the widget. The stretch added after it keeps them to the
    // left.
    add_password_controls(security);
    security_row->addStretch(1);
    sections()->addWidget(security);

    // With 2 fields and 13 read-outs, the left column takes (15 + 1) / 2 = 8 entries: both fields
    // and the read-outs down to "SMPTE carrier changes". The other 7, from "SMPTE time rate", go
    // right, so changing these lists can move entries between columns.
    sections()->addWidget(make_calibration_area(content(),
                                                {{"Serial number", controls::calibrate_serial_number},
                                                 {"Supply volts adjustment", controls::calibrate_supply_volts_adjustment}},
                                                {{"SMPTE received good", controls::smpte_received_good},
                                                 {"SMPTE received total", controls::smpte_received_total},
                                                 {"SMPTE time errors", controls::smpte_time_errors},
                                                 {"SMPTE parity errors", controls::smpte_parity_errors},
                                                 {"SMPTE framing errors", controls::smpte_framing_errors},
                                                 {"SMPTE carrier changes", controls::smpte_carrier_changes},
                                                 {"SMPTE time rate", controls::smpte_time_rate},
                                                 {"FSK received good", controls::fsk_received_good},
                                                 {"FSK received total", controls::fsk_received_total},
                                                 {"FSK UART bytes", controls::fsk_uart_bytes_received},
                                                 {"FSK UART framing errors", controls::fsk_uart_framing_errors},
                                                 {"FSK carrier changes", controls::fsk_carrier_changes},
                                                 {"FSK time rate", controls::fsk_time_rate}}));
    sections()->addWidget(make_firmware_section(content()));
    sections()->addWidget(make_log_section(content()), 1);
    // This must stay last: it connects only the buttons that exist when it runs, so one added
    // later would never report its clicks.
    wire_actions();
}

}  // namespace Skorvan
