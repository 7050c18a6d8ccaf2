#pragma once

// A debug log whose lines a test can read: the log writes to stderr when SKORVAN_DEBUG_LOG=1,
// and the test captures stderr around the code it drives.

#include "model/debug_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace Skorvan::testing {

inline debug_log make_stderr_log()
{
    ::setenv("SKORVAN_DEBUG_LOG", "1", 1);
    return debug_log();
}

class captured_log {
public:
    captured_log() { ::testing::internal::CaptureStderr(); }

    // Ends the capture; the lines written since construction.
    std::vector<std::string> lines()
    {
        std::istringstream text(::testing::internal::GetCapturedStderr());
        std::vector<std::string> result;
        for (std::string line; std::getline(text, line);) {
            result.push_back(line);
        }
        return result;
    }
};

}  // namespace Skorvan::testing
