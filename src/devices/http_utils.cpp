#include "devices/http_utils.h"

#include <curl/curl.h>

#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace Skorvan {

namespace {

constexpr const char* allowed_protocols = "http,https";

struct curl_global {
    curl_global() : code(curl_global_init(CURL_GLOBAL_DEFAULT)) {}
    ~curl_global()
    {
        if (code == CURLE_OK) {
            curl_global_cleanup();
        }
    }
    CURLcode code;
};

// curl_global_init is not thread-safe; a function-local static runs it once for the process.
bool ensure_curl_initialised()
{
    static const curl_global global;
    return global.code == CURLE_OK;
}

struct body_sink {
    std::string* body;
    std::size_t limit;
    bool overflowed = false;
};

std::size_t write_body(char* data, std::size_t size, std::size_t count, void* context)
{
    auto* sink = static_cast<body_sink*>(context);
    const std::size_t bytes = size * count;
    if (bytes > sink->limit - sink->body->size()) {
        sink->overflowed = true;
        return 0;  // makes libcurl abort the transfer with CURLE_WRITE_ERROR
    }
    try {
        sink->body->append(data, bytes);
    } catch (const std::bad_alloc&) {
        sink->overflowed = true;
        return 0;
    }
    return bytes;
}

struct easy_deleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

http_get_result failure(std::string why, long status = 0)
{
    http_get_result result;
    result.status_code = status;
    result.error = std::move(why);
    return result;
}

bool setup_ok(CURL* handle, const std::string& uri, const http_get_options& options, body_sink& sink, char* error_buffer)
{
    bool ok = true;
    const auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(handle, option, value) == CURLE_OK; };
    set(CURLOPT_ERRORBUFFER, error_buffer);
    set(CURLOPT_URL, uri.c_str());
    set(CURLOPT_PROTOCOLS_STR, allowed_protocols);
    set(CURLOPT_REDIR_PROTOCOLS_STR, allowed_protocols);
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, http_utils::max_redirects);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOSIGNAL, 1L);  // signals would reach whatever thread the fetch runs on
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_timeout.count()));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body_bytes));
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_WRITEFUNCTION, &write_body);
    set(CURLOPT_WRITEDATA, &sink);
    return ok;
}

http_get_result fetch(const std::string& uri, const http_get_options& options)
{
    if (!ensure_curl_initialised()) {
        return failure("The HTTP library could not be initialised.");
    }
    std::unique_ptr<CURL, easy_deleter> handle(curl_easy_init());
    if (!handle) {
        return failure("The HTTP library could not create a request.");
    }
    std::string body;
    body_sink sink{&body, options.max_body_bytes};
    char error_buffer[CURL_ERROR_SIZE] = {};
    if (!setup_ok(handle.get(), uri, options, sink, error_buffer)) {
        return failure("The request could not be prepared.");
    }

    const CURLcode code = curl_easy_perform(handle.get());
    long status = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);

    if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        return failure("The response is larger than " + std::to_string(options.max_body_bytes) + " bytes.", status);
    }
    if (code != CURLE_OK) {
        std::string why = error_buffer[0] != '\0' ? std::string(error_buffer) : std::string(curl_easy_strerror(code));
        return failure("The request failed: " + why, status);
    }
    if (status < 200 || status > 299) {
        return failure("The server answered with status " + std::to_string(status) + ".", status);
    }
    http_get_result result;
    result.success = true;
    result.status_code = status;
    result.body = std::move(body);
    return result;
}

}  // namespace

http_get_result http_utils::http_get_body(const std::string& uri, const http_get_options& options)
{
    try {
        return fetch(uri, options);
    } catch (const std::exception& error) {
        return failure(std::string("The request failed: ") + error.what());
    }
}

completion<http_get_result> http_utils::http_get_body_async(std::string uri, http_get_options options)
{
    completion_source<http_get_result> source;
    // A thread of its own rather than a pool worker: the TLS library keeps per-thread state that
    // is released only when the thread ends. The fetch is bounded by its total time-out and owns
    // everything it touches, so nothing waits for the thread.
    std::thread([source, uri = std::move(uri), options] { source.set_value(http_get_body(uri, options)); }).detach();
    return source.get_completion();
}

}  // namespace Skorvan
