#pragma once

#include <QLabel>

namespace Skorvan {

// The error image beside a field, hidden until a check fails. It carries no message of its own.
QLabel* make_error_image(const char* name, QWidget* parent);

}  // namespace Skorvan
