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

// The outcome of a content-type probe: whether an HTTP response arrived, and what it said.
struct http_probe_result {
    bool responded = false;    // a final HTTP response arrived (any status)
    long status_code = 0;      // its status, 0 when none arrived
    std::string content_type;  // its Content-Type, empty when it named none
    std::string error;         // why no response arrived, empty when one did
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

    // Asks the address for its content type with the same protocols, redirects, certificate checks
    // and time-outs as http_get_body. The body is never kept: the transfer ends at its first
    // bytes. Never throws.
    static http_probe_result http_get_content_type(const std::string& uri, const http_get_options& options = {});
    static completion<http_probe_result> http_get_content_type_async(std::string uri, http_get_options options = {});

    static constexpr long max_redirects = 5;
};

}  // namespace Skorvan
