#pragma once

// The device page of a unit while the build has no page of its own for the unit's model: it has
// the real page's title and sort value, hands over its unit to the list page and says that the
// unit's page is not available yet. It never talks to the unit.

#include "platform/ui_interface.h"
#include "unit_pages/firing_unit_page_interface.h"
#include "unit_pages/interface_unit_page_interface.h"

#include <memory>
#include <string>

namespace Skorvan {

namespace DataModels {
class firing_unit;
class interface_unit;
}  // namespace DataModels

class plain_interface_unit_page : public ui_interface, public DataModels::interface_unit_page_interface {
public:
    explicit plain_interface_unit_page(std::shared_ptr<DataModels::interface_unit> unit);

    // "BRANNOCK" or "TERROWIN"; interface-unit pages sort as 0.
    std::int32_t get_sort_value() override { return 0; }
    std::string get_display_name() override { return title_; }
    void becomes_active() override {}
    void becomes_inactive() override {}
    void destroy() override {}

    std::shared_ptr<DataModels::interface_unit> get_interface_unit() override { return unit_; }
    bool is_reflashing() override { return false; }

    std::string not_available_text() const;

private:
    std::shared_ptr<DataModels::interface_unit> unit_;
    std::string title_;
};

class plain_firing_unit_page : public ui_interface, public DataModels::firing_unit_page_interface {
public:
    explicit plain_firing_unit_page(std::shared_ptr<DataModels::firing_unit> unit);

    // The unit address, so the list keeps its items in address order.
    std::int32_t get_sort_value() override { return sort_value_; }
    // "   1: VANTOR" for the vantor at address 0.
    std::string get_display_name() override { return title_; }
    void becomes_active() override {}
    void becomes_inactive() override {}
    void destroy() override {}

    std::shared_ptr<DataModels::firing_unit> get_firing_unit() override { return unit_; }
    bool is_reflashing() override { return false; }

    std::string not_available_text() const;

private:
    std::shared_ptr<DataModels::firing_unit> unit_;
    std::int32_t sort_value_;
    std::string title_;
};

}  // namespace Skorvan
