/*
 * Supplies the process-wide monotonic and wall time sources, each reading its standard clock
 * afresh on every call.
 */
#include "model/time_source.h"

namespace Skorvan {

namespace {

class steady_time_source final : public monotonic_time_source {
public:
    time_point now() const override { return clock::now(); }
};

class system_wall_time_source final : public wall_time_source {
public:
    time_point now() const override { return clock::now(); }
};

}  // namespace

monotonic_time_source& monotonic_time_source::system()
{
    // Built on the first call, even with threads racing; callers share it and must not delete it.
    static steady_time_source source;
    return source;
}

wall_time_source& wall_time_source::system()
{
    static system_wall_time_source source;
    return source;
}

}  // namespace Skorvan
