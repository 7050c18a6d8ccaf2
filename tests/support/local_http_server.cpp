/*
 * Serves canned HTTP replies on a loopback port from one background thread. The constructor opens
 * the listening socket and starts the thread, which waits on the listener and a wake-up descriptor
 * together, then reads a request head, looks up its path and writes the reply before accepting
 * again. Routes and request counts are shared with the calling threads under one mutex. The
 * destructor wakes and joins the thread before it closes any descriptor.
 */
#include "support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace Skorvan::testing {

namespace {

constexpr int request_read_timeout_ms = 2000;

std::string reason_of(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
    }
}

void write_all(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // send may take only part of the text, so the loop resumes at `done`. MSG_NOSIGNAL turns a
        // client that has hung up into an error return instead of a SIGPIPE that would end the
        // test process.
        const ssize_t written = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

std::string read_request_head(int fd)
{
    std::string head;
    char chunk[1024];
    // The blank line may arrive split over two reads, so the whole head is searched each time. The
    // time-out applies to each wait, not to the request; when it expires or the client closes, the
    // part read so far is returned.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 64 * 1024) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, request_read_timeout_ms) <= 0) {
            break;
        }
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0) {
            break;
        }
        head.append(chunk, static_cast<std::size_t>(got));
    }
    return head;
}

std::string path_of(const std::string& head)
{
    const auto first_space = head.find(' ');
    if (first_space == std::string::npos) {
        return {};
    }
    // For "GET /a HTTP/1.0" the spaces are at 3 and 6, so substr(4, 2) gives "/a". A query string
    // stays part of the path.
    const auto second_space = head.find(' ', first_space + 1);
    return head.substr(first_space + 1, second_space - first_space - 1);
}

}  // namespace

local_http_server::local_http_server()
{
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (listen_fd_ < 0 || wake_fd_ < 0) {
        throw std::runtime_error("local_http_server: cannot create sockets");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one.
    address.sin_port = 0;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listen_fd_, 8) != 0) {
        throw std::runtime_error("local_http_server: cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because the thread uses both descriptors at once.
    thread_ = std::jthread([this](std::stop_token stop) { serve(stop); });
}

local_http_server::~local_http_server()
{
    thread_.request_stop();
    // The stop request alone would not end a poll without a time-out; this write makes wake_fd_
    // readable, so the join returns.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto ignored = ::write(wake_fd_, &one, sizeof one);
    thread_.join();
    for (int fd : held_connections_) {
        ::close(fd);
    }
    ::close(listen_fd_);
    ::close(wake_fd_);
}

void local_http_server::add(const std::string& path, response answer)
{
    std::lock_guard lock(routes_mutex_);
    routes_[path] = std::move(answer);
}

std::string local_http_server::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::size_t local_http_server::requests(const std::string& path) const
{
    std::lock_guard lock(routes_mutex_);
    const auto found = request_counts_.find(path);
    return found == request_counts_.end() ? 0 : found->second;
}

local_http_server::response local_http_server::lookup(const std::string& path)
{
    std::lock_guard lock(routes_mutex_);
    // Counted before the route is looked up, so unknown paths and hanging ones count too, even
    // before a reply is sent.
    ++request_counts_[path];
    const auto found = routes_.find(path);
    if (found == routes_.end()) {
        return response{404, "no such page", {}, false, true};
    }
    return found->second;
}

void local_http_server::serve(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            continue;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            const int connection = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                answer(connection);
            }
        }
    }
}

void local_http_server::answer(int connection)
{
    const response reply = lookup(path_of(read_request_head(connection)));
    if (reply.hang) {
        // Kept open so the client goes on waiting; the destructor closes it after the join, so the
        // list needs no lock.
        held_connections_.push_back(connection);
        return;
    }
    std::string text = "HTTP/1.0 " + std::to_string(reply.status) + " " + reason_of(reply.status) + "\r\n";
    if (reply.send_length) {
        text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    }
    text += "Connection: close\r\n";
    for (const auto& header : reply.headers) {
        text += header + "\r\n";
    }
    text += "\r\n" + reply.body;
    write_all(connection, text);
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
}

}  // namespace Skorvan::testing
