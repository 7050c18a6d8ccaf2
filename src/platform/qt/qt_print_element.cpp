#include "platform/qt/qt_print_element.h"

namespace Skorvan {

QWidget* widget_of(print_element* element)
{
    auto* qt_element = dynamic_cast<qt_print_element*>(element);
    return qt_element == nullptr ? nullptr : qt_element->element_widget();
}

QWidget* widget_of(print_page& page)
{
    return widget_of(page.platform_element());
}

}  // namespace Skorvan
