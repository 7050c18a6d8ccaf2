/*
 * Builds a page of two tabs, one with the status, calibration and firmware sections and one with
 * the log. The object name comes from the caller, so one layout serves more than one page. The
 * calibration rows take plain character pointers as captions, which is why the numbered cue
 * captions live in a static array. The actions are wired last, after both tabs are filled.
 */
#include "unit_pages/qt/firing_unit_page_view.h"

#include "unit_pages/unit_page_controls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <string>

namespace Skorvan {

namespace controls = unit_page_controls;

namespace {

// Captions of the 16 cue offsets, kept alive for the form rows that point at them.
const std::array<std::string, 16>& cue_captions()
{
    // Built once, on the first call, and never changed afterwards, so pointers into the strings
    // stay valid until the program ends, however many pages are made.
    static const std::array<std::string, 16> captions = [] {
        std::array<std::string, 16> out;
        for (std::size_t i = 0; i < out.size(); ++i) {
            // Indexes count from 0 and captions from 1: index 0 gives "Cue 1 zero offset" and
            // index 15 gives "Cue 16 zero offset".
            out[i] = "Cue " + std::to_string(i + 1) + " zero offset";
        }
        return out;
    }();
    return captions;
}

}  // namespace

firing_unit_page_view::firing_unit_page_view(const QString& object_name, QWidget* parent) : unit_page_view(object_name, parent)
{
    auto* pivot = new QTabWidget(content());
    // The length is passed along with the data, so the conversion does not depend on a terminating
    // zero.
    pivot->setObjectName(QString::fromUtf8(controls::pivot.data(), static_cast<qsizetype>(controls::pivot.size())));

    auto* unit_tab = new QWidget(pivot);
    auto* unit_column = new QVBoxLayout(unit_tab);
    auto* top = new QHBoxLayout;
    top->addWidget(make_status_section(unit_tab, tr("Firing unit"), {{"Radio signal", controls::radio_signal_quality_text_block}}), 1);
    // A reference, not a copy: the rows below keep c_str() pointers, which would dangle if they
    // pointed into a local array.
    const auto& cues = cue_captions();
    // Each cue row must use the same index for its caption and its control, otherwise an offset
    // would be shown under another cue's number.
    top->addWidget(make_calibration_area(
        unit_tab,
        {{"Serial number", controls::calibrate_serial_number},
         {"Load resistor", controls::load_resistor_adjustment},
         {"Supply volts", controls::supply_volts_adjustment},
         {"Arm volts", controls::arm_volts_adjustment},
         {"Test limiting resistor", controls::test_limiting_resistor_adjustment},
         {"Test cue gain", controls::test_cue_gain_adjustment},
         {cues[0].c_str(), controls::cue_zoffsets[0]},   {cues[1].c_str(), controls::cue_zoffsets[1]},
         {cues[2].c_str(), controls::cue_zoffsets[2]},   {cues[3].c_str(), controls::cue_zoffsets[3]},
         {cues[4].c_str(), controls::cue_zoffsets[4]},   {cues[5].c_str(), controls::cue_zoffsets[5]},
         {cues[6].c_str(), controls::cue_zoffsets[6]},   {cues[7].c_str(), controls::cue_zoffsets[7]},
         {cues[8].c_str(), controls::cue_zoffsets[8]},   {cues[9].c_str(), controls::cue_zoffsets[9]},
         {cues[10].c_str(), controls::cue_zoffsets[10]}, {cues[11].c_str(), controls::cue_zoffsets[11]},
         {cues[12].c_str(), controls::cue_zoffsets[12]}, {cues[13].c_str(), controls::cue_zoffsets[13]},
         {cues[14].c_str(), controls::cue_zoffsets[14]}, {cues[15].c_str(), controls::cue_zoffsets[15]},
         {"Low ohms limit", controls::low_ohms_limit},
         {"High ohms limit", controls::high_ohms_limit}},
        {{"Arm volts now", controls::arm_volts_textblock}, {"Battery ohms", controls::batt_ohms_textblock}}));
    unit_column->addLayout(top);
    unit_column->addWidget(make_firmware_section(unit_tab));
    // Takes up the spare height, so the sections stay together at the top of the tab.
    unit_column->addStretch(1);
    pivot->addTab(unit_tab, tr("Unit"));

    auto* log_tab = new QWidget(pivot);
    log_tab->setObjectName(QString::fromUtf8(controls::log_pivot_item.data(), static_cast<qsizetype>(controls::log_pivot_item.size())));
    // The tab's text belongs to the tab widget, not to this page; the property puts the same label
    // on the page itself.
    log_tab->setProperty("pivot_label", tr("Log"));
    auto* log_column = new QVBoxLayout(log_tab);
    // With no other widget in the column, the log fills the whole tab.
    log_column->addWidget(make_log_section(log_tab), 1);
    pivot->addTab(log_tab, tr("Log"));

    sections()->addWidget(pivot, 1);
    wire_actions();
}

}  // namespace Skorvan
