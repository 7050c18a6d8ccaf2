#pragma once

#include <QApplication>

namespace Skorvan {

// The application object. Every event, and with it every slot and every function posted to the UI
// thread, is delivered inside the exception boundary, so a handler that throws is reported and the
// event loop goes on.
class skorvan_application final : public QApplication {
public:
    skorvan_application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace Skorvan
