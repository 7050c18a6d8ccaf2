#pragma once

#include "platform/completion.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace Skorvan {

// Limits of one web text fetch. The defaults suit the materials page's stock-link update; tests
// shorten the time-outs.
struct http_get_options {
    std::chrono::milliseconds connect_timeout{10'000};
    std::chrono::milliseconds total_timeout{30'000};
    std::size_t max_body_bytes = 8U * 1024U * 1024U;
};

// The outcome of a fetch: either the body text, or a failure with a sentence saying why.
struct http_get_result {
    bool success = false;
    long status_code = 0;  // the last HTTP status seen, 0 when no response arrived
    std::string body;      // the body text on success, empty on failure
    std::string error;     // why it failed, empty on success
};

class http_utils {
public:
    // Only http and https are fetched, also when a server redirects; at most five redirects are
    // followed; certificates and host names are verified. Any non-2xx status, transport error,
    // time-out or over-long body is a failure result: this never throws.
    static http_get_result http_get_body(const std::string& uri, const http_get_options& options = {});
    // The same on a background thread, so a page can await it without blocking the UI thread:
    //     auto result = co_await http_utils::http_get_body_async(uri).resume_on(dispatcher);
    static completion<http_get_result> http_get_body_async(std::string uri, http_get_options options = {});

    static constexpr long max_redirects = 5;
};

}  // namespace Skorvan
