#pragma once

// The widget a view names `name` under `parent`, for tests that reach controls by their object
// names; a missing one fails the test with its name instead of crashing on a null pointer.
//
//     auto& import = testing::named_child<QPushButton>(*dialog, "primary_button");

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>
#include <string_view>

namespace Skorvan::testing {

template <class Widget>
Widget& named_child(const QObject& parent, std::string_view name)
{
    auto* found = parent.findChild<Widget*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (found == nullptr) {
        throw std::runtime_error("no control " + std::string(name));
    }
    return *found;
}

}  // namespace Skorvan::testing
