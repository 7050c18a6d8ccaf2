#pragma once

// A sheet whose widgets exist only while they are looked at: the pages of a long report would
// otherwise all be widget trees before the first of them is shown. The printing canvas holds
// such a sheet without its widgets and has it lay itself out by measure; element_widget() builds
// them, laid out, on the canvas the sheet is placed on; whoever built them for one paint lets them
// go after it.
//
//     canvas.append_page(page);     // place_on(&canvas): nothing built
//     canvas.lay_out_page(*page);   // lay_out(): sizes known, still nothing built
//     widget_of(*page);             // built on the canvas, laid out
//     sheet.let_go_of_widgets();    // gone until asked for again

#include "platform/qt/qt_print_element.h"

class QWidget;

namespace Skorvan {

class qt_on_demand_print_element : public qt_print_element {
public:
    // The canvas the widgets are built on; null when the sheet leaves it, which lets them go (or,
    // for a sheet that keeps them, takes them off the canvas).
    virtual void place_on(QWidget* canvas) = 0;
    // Gives the sheet's parts the sizes a layout on its canvas gives them, widgets built or not.
    virtual void lay_out() = 0;
    virtual bool has_widgets() const = 0;
    // Lets the widgets go until they are next asked for; a sheet that could not build them again
    // keeps them.
    virtual void let_go_of_widgets() = 0;
};

}  // namespace Skorvan
