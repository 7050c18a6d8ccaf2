/*
 * Lays out the page from top to bottom: status beside calibration, then the row of radio buttons,
 * the firmware section and the log. The section builders of the base class make the controls, and
 * each caption is paired here with the control name it belongs to. The actions are wired at the
 * end, when all these controls exist.
 */
#include "unit_pages/qt/brannock_page_view.h"

#include "unit_pages/unit_page_controls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Skorvan {

namespace controls = unit_page_controls;

brannock_page_view::brannock_page_view(QWidget* parent) : unit_page_view(QStringLiteral("brannock_page"), parent)
{
    // Made without a parent; it gets one when addLayout hands it to the column of sections below.
    auto* top = new QHBoxLayout;
    // The stretch of 1 gives the status section the spare width, while the calibration area beside
    // it has none.
    top->addWidget(make_status_section(content(), tr("Control interface unit"),
                                       {{"Radio", controls::radio_state_text_block},
                                        {"Join", controls::join_op_text_block},
                                        {"Extension port", controls::extension_state_text_block}}),
                   1);
    // The first list holds the adjustments and the second a measured value, so a new row has to go
    // into the list of its kind.
    top->addWidget(make_calibration_area(content(),
                                         {{"Serial number", controls::calibrate_serial_number},
                                          {"Supply volts adjustment", controls::calibrate_supply_volts_adjustment},
                                          {"Boost volts adjustment", controls::calibrate_boost_volts_adjustment},
                                          {"Boost extension volts adjustment", controls::calibrate_boost_ext_volts_adjustment}},
                                         {{"Boost output volts", controls::calibrate_boost_volts}}));
    sections()->addLayout(top);

    auto* radio = new QGroupBox(tr("Radio network"), content());
    auto* radio_row = new QHBoxLayout(radio);
    radio_row->addWidget(make_button(radio, controls::join_new_unit, tr("Join new unit"), tr("Let a firing unit join the radio network")));
    radio_row->addWidget(
        make_button(radio, controls::set_security_key, tr("Set network key"), tr("Give the radio network a new key")));
    radio_row->addWidget(
        make_button(radio, controls::save_security_key, tr("Save network key"), tr("Save the network key to a key file")));
    // Adds the password controls to this same row, after the three network buttons and before the
    // stretch that keeps them all to the left.
    add_password_controls(radio);
    radio_row->addStretch(1);
    sections()->addWidget(radio);

    sections()->addWidget(make_firmware_section(content()));
    // Only the log has a stretch in this column, so it takes the height that the sections above
    // leave over.
    sections()->addWidget(make_log_section(content()), 1);
    wire_actions();
}

}  // namespace Skorvan
