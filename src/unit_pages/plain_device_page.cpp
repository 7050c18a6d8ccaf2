/*
 * Builds stand-alone pages that take their title from the unit once, at construction, and turn it
 * into the "not available" text on request. Both constructors check the unit before reading from
 * it.
 */
#include "unit_pages/plain_device_page.h"

#include "devices/firing_unit.h"
#include "devices/interface_unit.h"
#include "unit_pages/unit_page_title.h"

#include <stdexcept>
#include <utility>

namespace Skorvan {

namespace {

// The title without the padding that lines firing-unit titles up in the list.
std::string not_available(const std::string& title)
{
    // "   1: VANTOR" gives 3, so the text quotes "1: VANTOR". A title that is empty or all blanks
    // gives npos, and the quotes stay empty.
    const auto first = title.find_first_not_of(' ');
    return "The page \"" + title.substr(first == std::string::npos ? title.size() : first) + "\" is not available yet.";
}

template <class Unit>
std::shared_ptr<Unit> required(std::shared_ptr<Unit> unit)
{
    if (!unit) {
        throw std::invalid_argument("a device page needs its unit");
    }
    return unit;
}

}  // namespace

plain_interface_unit_page::plain_interface_unit_page(std::shared_ptr<DataModels::interface_unit> unit)
    : unit_(required(std::move(unit))), title_(unit_->get_display_name())
{
}

std::string plain_interface_unit_page::not_available_text() const
{
    return not_available(title_);
}

// The sort value and the title are read through unit_, so unit_ has to stay declared before them.
plain_firing_unit_page::plain_firing_unit_page(std::shared_ptr<DataModels::firing_unit> unit)
    : unit_(required(std::move(unit))),
      sort_value_(unit_->unit_address()),
      title_(firing_unit_page_title(unit_->unit_address(), unit_->firing_unit_model()))
{
}

std::string plain_firing_unit_page::not_available_text() const
{
    return not_available(title_);
}

}  // namespace Skorvan
