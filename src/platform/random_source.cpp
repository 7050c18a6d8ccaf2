#include "platform/random_source.h"

#include <cerrno>
#include <sys/random.h>

namespace Skorvan {
namespace {

class getrandom_source final : public random_source {
public:
    bool fill(std::span<std::uint8_t> bytes) override
    {
        while (!bytes.empty()) {
            // Without GRND_NONBLOCK a call blocks only until the generator is first seeded, and
            // requests of up to 256 bytes are never cut short once it is.
            const ssize_t got = ::getrandom(bytes.data(), bytes.size(), 0);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            bytes = bytes.subspan(static_cast<std::size_t>(got));
        }
        return true;
    }
};

}  // namespace

random_source& random_source::system()
{
    static getrandom_source source;
    return source;
}

}  // namespace Skorvan
