#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Skorvan::testing {

// A tiny HTTP/1.0 server on 127.0.0.1 for tests of web fetches. Each path answers with a fixed
// response; a path marked `hang` accepts the request and never answers, so time-outs can be
// shown. It serves one connection at a time on its own thread and closes everything on
// destruction.
class local_http_server {
public:
    struct response {
        int status = 200;
        std::string body;
        std::vector<std::string> headers;  // extra header lines, without the line ending
        bool hang = false;
        bool send_length = true;  // false: the body simply runs until the connection closes
    };

    local_http_server();
    ~local_http_server();
    local_http_server(const local_http_server&) = delete;
    local_http_server& operator=(const local_http_server&) = delete;

    void add(const std::string& path, response answer);
    // How many requests for `path` arrived so far.
    std::size_t requests(const std::string& path) const;
    std::string url(const std::string& path) const;
    std::uint16_t port() const { return port_; }

private:
    void serve(std::stop_token stop);
    void answer(int connection);
    response lookup(const std::string& path);

    int listen_fd_ = -1;
    int wake_fd_ = -1;
    std::uint16_t port_ = 0;
    mutable std::mutex routes_mutex_;  // guards routes_
    std::map<std::string, response> routes_;
    std::map<std::string, std::size_t> request_counts_;  // guarded by routes_mutex_
    std::vector<int> held_connections_;  // only touched by the server thread
    std::jthread thread_;
};

}  // namespace Skorvan::testing
