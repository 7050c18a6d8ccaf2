/*
 * Performs size- and time-limited GET requests through libcurl, either collecting the body or
 * stopping once the headers have given the status and content type. Both kinds use the same
 * `setup_ok` and differ in the write callback and size cap they pass to it. The public blocking
 * calls turn standard exceptions into failed results, and the asynchronous ones run those same
 * calls on a detached thread that fills in a completion.
 */
#include "devices/http_utils.h"

#include <curl/curl.h>

#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace Skorvan {

namespace {

// Set for redirects as well as for the first address, so a server cannot redirect the request to
// another scheme such as file.
constexpr const char* allowed_protocols = "http,https";

// Pairs the library's cleanup with a successful initialisation only.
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
    // A failed initialisation is remembered as well: later calls return false without trying
    // again.
    static const curl_global global;
    return global.code == CURLE_OK;
}

// Points at a string local to `fetch`, so it must not be used after the transfer. The flag lets
// `fetch` tell its own abort from other write errors.
struct body_sink {
    std::string* body;
    std::size_t limit;
    bool overflowed = false;
};

std::size_t write_body(char* data, std::size_t size, std::size_t count, void* context)
{
    auto* sink = static_cast<body_sink*>(context);
    const std::size_t bytes = size * count;
    // Subtracting avoids overflow in a sum, and the difference cannot wrap because the body never
    // grows past the limit. With a limit of 10 and 8 bytes held, a chunk of 2 is taken and one of
    // 3 is refused.
    if (bytes > sink->limit - sink->body->size()) {
        sink->overflowed = true;
        return 0;  // makes libcurl abort the transfer with CURLE_WRITE_ERROR
    }
    try {
        // An exception must not unwind through libcurl's C code, so running out of memory is
        // reported as an oversized response.
        sink->body->append(data, bytes);
    } catch (const std::bad_alloc&) {
        sink->overflowed = true;
        return 0;
    }
    return bytes;
}

// Ends a probe's transfer at the first body bytes: only the headers were wanted.
struct probe_sink {
    bool stopped = false;
};

std::size_t stop_at_body(char*, std::size_t size, std::size_t count, void* context)
{
    // For an empty chunk 0 is the full count, so the transfer goes on; for any other chunk 0
    // signals an error and ends it.
    if (size * count == 0) {
        return 0;
    }
    static_cast<probe_sink*>(context)->stopped = true;
    return 0;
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

std::string curl_error_text(CURLcode code, const char* error_buffer)
{
    // The buffer usually has more detail than the generic text, but libcurl may leave it empty.
    return error_buffer[0] != '\0' ? std::string(error_buffer) : std::string(curl_easy_strerror(code));
}

using write_callback = std::size_t (*)(char*, std::size_t, std::size_t, void*);

// Where the body goes; a probe passes no size cap, since it reads no body and a large video must
// still report its type.
struct body_target {
    write_callback write;
    void* sink;
    curl_off_t max_bytes;
};

// libcurl keeps the pointers to the error buffer and the sink, so both must live until the
// transfer is over.
bool setup_ok(CURL* handle, const std::string& uri, const http_get_options& options, const body_target& target,
              char* error_buffer)
{
    bool ok = true;
    // After the first refused option the rest are skipped, and one result covers them all. `value`
    // is `auto` because the variadic call needs each argument in its exact type, such as long or
    // curl_off_t.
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
    set(CURLOPT_MAXFILESIZE_LARGE, target.max_bytes);
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_WRITEFUNCTION, target.write);
    set(CURLOPT_WRITEDATA, target.sink);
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
    // The limit is applied twice: libcurl can refuse a response by its announced length, while
    // `write_body` counts the bytes delivered, which also covers responses that announce none.
    const body_target target{&write_body, &sink, static_cast<curl_off_t>(options.max_body_bytes)};
    if (!setup_ok(handle.get(), uri, options, target, error_buffer)) {
        return failure("The request could not be prepared.");
    }

    const CURLcode code = curl_easy_perform(handle.get());
    long status = 0;
    // Read before the outcome is judged, so that failures can carry the status too; it stays 0 if
    // no response came.
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);

    // Must come before the general check, which would report the callback's abort as a plain write
    // error.
    if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        return failure("The response is larger than " + std::to_string(options.max_body_bytes) + " bytes.", status);
    }
    if (code != CURLE_OK) {
        return failure("The request failed: " + curl_error_text(code, error_buffer), status);
    }
    // Redirects have been followed by now, so this is normally the final answer's status: 204
    // passes, while 404 fails and its body is dropped.
    if (status < 200 || status > 299) {
        return failure("The server answered with status " + std::to_string(status) + ".", status);
    }
    http_get_result result;
    result.success = true;
    result.status_code = status;
    result.body = std::move(body);
    return result;
}

http_probe_result probe_failure(std::string why)
{
    http_probe_result result;
    result.error = std::move(why);
    return result;
}

http_probe_result probe(const std::string& uri, const http_get_options& options)
{
    if (!ensure_curl_initialised()) {
        return probe_failure("The HTTP library could not be initialised.");
    }
    std::unique_ptr<CURL, easy_deleter> handle(curl_easy_init());
    if (!handle) {
        return probe_failure("The HTTP library could not create a request.");
    }
    probe_sink sink;
    char error_buffer[CURL_ERROR_SIZE] = {};
    // A cap of 0 means no limit to libcurl.
    if (!setup_ok(handle.get(), uri, options, body_target{&stop_at_body, &sink, 0}, error_buffer)) {
        return probe_failure("The request could not be prepared.");
    }
    const CURLcode code = curl_easy_perform(handle.get());
    // The write error counts as success only if the callback caused it; a response without a body
    // ends with CURLE_OK instead.
    const bool stopped_by_us = code == CURLE_WRITE_ERROR && sink.stopped;
    if (code != CURLE_OK && !stopped_by_us) {
        return probe_failure("The request failed: " + curl_error_text(code, error_buffer));
    }
    http_probe_result result;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &result.status_code);
    // Only a missing response is a failure here; a 404 still counts as responded, and the caller
    // must look at the status.
    if (result.status_code <= 0) {
        return probe_failure("No HTTP response arrived.");
    }
    result.responded = true;
    char* type = nullptr;
    // The text belongs to the handle, so it must be used before the handle is released. It is null
    // if the server sent no content type.
    if (curl_easy_getinfo(handle.get(), CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr) {
        result.content_type = type;
    }
    return result;
}

// `work` must own its inputs, since the caller may have returned before it runs, and it should not
// throw: an exception leaving the thread's function terminates the process.
template <class Result, class Work>
completion<Result> on_own_thread(Work work)
{
    completion_source<Result> source;
    // A thread of its own rather than a pool worker: the TLS library keeps per-thread state that
    // is released only when the thread ends. The fetch is bounded by its total time-out and owns
    // everything it touches, so nothing waits for the thread.
    std::thread([source, work = std::move(work)] { source.set_value(work()); }).detach();
    return source.get_completion();
}

}  // namespace

http_get_result http_utils::http_get_body(const std::string& uri, const http_get_options& options)
{
    // Covers exceptions raised around the transfer, such as a failed allocation, so that callers
    // on either path get a result.
    try {
        return fetch(uri, options);
    } catch (const std::exception& error) {
        return failure(std::string("The request failed: ") + error.what());
    }
}

completion<http_get_result> http_utils::http_get_body_async(std::string uri, http_get_options options)
{
    // The address and options are stored in the closure, so the detached thread does not depend on
    // the caller's variables.
    return on_own_thread<http_get_result>([uri = std::move(uri), options] { return http_get_body(uri, options); });
}

http_probe_result http_utils::http_get_content_type(const std::string& uri, const http_get_options& options)
{
    try {
        return probe(uri, options);
    } catch (const std::exception& error) {
        return probe_failure(std::string("The request failed: ") + error.what());
    }
}

completion<http_probe_result> http_utils::http_get_content_type_async(std::string uri, http_get_options options)
{
    return on_own_thread<http_probe_result>([uri = std::move(uri), options] { return http_get_content_type(uri, options); });
}

}  // namespace Skorvan
