#include "platform/qt/termination_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace Skorvan {

namespace {

// The write end of the pipe from the signal handler to the event loop; written only by the
// handler, which may do nothing but async-signal-safe calls.
int signal_write_fd = -1;

extern "C" void on_termination_signal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signal_write_fd, &byte, 1);
}

}  // namespace

void quit_on_termination_signals()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    std::array<int, 2> fds{};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds.data()) != 0) {
        return;
    }
    installed = true;
    signal_write_fd = fds[0];
    auto* notifier = new QSocketNotifier(fds[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd = fds[1]] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(fd, &byte, 1);
        QCoreApplication::quit();
    });

    struct sigaction action {};
    action.sa_handler = on_termination_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace Skorvan
