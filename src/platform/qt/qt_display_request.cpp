/*
 * Inhibits the desktop's screen saver by blocking D-Bus calls. The one piece of state is cookie_,
 * set while an inhibition is held, so a repeated request or a release with nothing held returns
 * without a call. Errors from the bus or the service leave the constructor and both request
 * methods as std::runtime_error; the destructor swallows them.
 */
#include "platform/qt/qt_display_request.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>

#include <stdexcept>

namespace Skorvan {
namespace {

QDBusConnection session_bus()
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        const auto error = bus.lastError();
        throw std::runtime_error(error.isValid() ? error.message().toStdString() : std::string("no session bus"));
    }
    return bus;
}

QDBusMessage screen_saver_call(const char* method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(screen_saver_service), QString::fromLatin1(screen_saver_path),
                                          QString::fromLatin1(screen_saver_interface), QString::fromLatin1(method));
}

}  // namespace

qt_display_request::qt_display_request()
{
    session_bus();  // fails here when there is no bus, as creating the request should
}

qt_display_request::~qt_display_request()
{
    // A request dropped without a release must not keep the screen on for good.
    if (cookie_) {
        // An exception leaving a destructor would end the program.
        try {
            request_release();
        } catch (const std::exception&) {
        }
    }
}

void qt_display_request::request_active()
{
    if (cookie_) {
        return;
    }
    auto call = screen_saver_call("Inhibit");
    call << QStringLiteral("Skorvan") << QStringLiteral("Firing a show");
    // A reply that is an error or does not carry a uint32 is invalid, and cookie_ then stays
    // empty.
    const QDBusReply<std::uint32_t> reply = session_bus().call(call);
    if (!reply.isValid()) {
        throw std::runtime_error(reply.error().message().toStdString());
    }
    cookie_ = reply.value();
}

void qt_display_request::request_release()
{
    if (!cookie_) {
        return;
    }
    auto call = screen_saver_call("UnInhibit");
    call << *cookie_;
    // Cleared before the call, so the cookie counts as spent even if the call fails, and the
    // destructor does not try it again.
    cookie_.reset();
    const QDBusMessage reply = session_bus().call(call);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        throw std::runtime_error(reply.errorMessage().toStdString());
    }
}

std::unique_ptr<display_request> qt_display_request_factory::create() { return std::make_unique<qt_display_request>(); }

}  // namespace Skorvan
