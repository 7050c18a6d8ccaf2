#pragma once

#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace Skorvan::testing {

// The unit's end of a fresh pseudo-terminal, for tests that play the far side by hand. The master
// is made raw, so bytes pass unchanged in both directions and nothing echoes, even before the port
// under test has configured its side. The caller owns `fd`.
struct raw_pty_master {
    int fd = -1;
    std::string slave_path;
};

inline raw_pty_master open_raw_pty_master()
{
    raw_pty_master pty;
    pty.fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pty.fd < 0 || ::grantpt(pty.fd) != 0 || ::unlockpt(pty.fd) != 0) {
        if (pty.fd >= 0) {
            ::close(pty.fd);
        }
        throw std::runtime_error("no pseudo-terminal");
    }
    termios settings{};
    ::tcgetattr(pty.fd, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(pty.fd, TCSANOW, &settings);
    pty.slave_path = ::ptsname(pty.fd);
    return pty;
}

}  // namespace Skorvan::testing
