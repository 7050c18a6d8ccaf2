#pragma once

// The list pages make the device page of each unit they find through this factory, so the list
// pages and the device pages are tested apart. The application's factory builds the pages with
// their widgets; list-page tests pass one that records what it was asked for.

#include "platform/ui_interface.h"
#include "unit_pages/firing_unit_page_interface.h"
#include "unit_pages/interface_unit_page_interface.h"

#include <memory>

class QWidget;

namespace Skorvan {

// A device page just made. The list page owns the page's logic; the widget, if any, goes into the
// list page's navigation view, which owns it from then on. `contract` and `unit_page` are the same
// object seen through its two contracts.
template <class UnitPageInterface>
struct made_device_page {
    std::shared_ptr<ui_interface> contract;
    UnitPageInterface* unit_page = nullptr;
    QWidget* widget = nullptr;
};

using made_interface_unit_page = made_device_page<DataModels::interface_unit_page_interface>;
using made_firing_unit_page = made_device_page<DataModels::firing_unit_page_interface>;

class device_page_factory {
public:
    virtual ~device_page_factory() = default;

    // The page of a control or timecode interface unit (chosen by the unit's model).
    virtual made_interface_unit_page make_interface_unit_page(std::shared_ptr<DataModels::interface_unit> unit) = 0;
    // The page of a vantor or quellix firing unit.
    virtual made_firing_unit_page make_firing_unit_page(std::shared_ptr<DataModels::firing_unit> unit) = 0;
};

}  // namespace Skorvan
