#include "platform/debugger_query.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

TEST(debugger_query, reads_the_tracer_pid)
{
    EXPECT_FALSE(debugger_query::attached_in("Name:\tx\nTracerPid:\t0\nUid:\t0\n"));
    EXPECT_TRUE(debugger_query::attached_in("Name:\tx\nTracerPid:\t4711\nUid:\t0\n"));
    EXPECT_TRUE(debugger_query::attached_in("TracerPid:\t10"));
    EXPECT_FALSE(debugger_query::attached_in("Name:\tx\n"));
    EXPECT_FALSE(debugger_query::attached());  // the tests do not run under a debugger
}

}  // namespace
}  // namespace Skorvan
