// A tiny HTTP/1.1 server on 127.0.0.1 at an ephemeral port, run on its own thread for the
// length of a test. Each path serves a scripted response: a status, headers, a body, a
// delay before answering, or a body that never ends. One connection at a time, each closed
// after its response.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A test scripts a response for a path with serve(), hands url() to the code it exercises and can
// count arrivals with requests(). The constructor binds and listens before it starts the thread,
// so a client can connect as soon as the object exists. On that thread serve_loop() accepts a
// connection, answer() reads the request head, looks up the path and sends what was scripted, and
// the socket is closed before the next accept. The routes and hit counts are shared by both
// threads under one mutex, and an atomic flag ends the server's loops.
struct ScriptedResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers{};
    std::string body{};
    double delay_seconds = 0;  // before the status line is sent
    bool endless = false;  // the body streams until the client hangs up
};

class LocalHttpServer {
public:
    LocalHttpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname() below writes the chosen one back
        // into addr.
        addr.sin_port = 0;
        socklen_t length = sizeof(addr);
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), length) != 0 ||
            listen(listener_, 16) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            throw std::runtime_error("local HTTP server: cannot listen on 127.0.0.1");
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve_loop(); });
    }
    ~LocalHttpServer() {
        // The flag goes first, or join() would wait on a loop that never ends. The listener is
        // closed last because the thread polls it until it exits.
        stopping_ = true;
        thread_.join();
        close(listener_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Replaces an earlier response for the same path, even while the server runs; a request
    // already looked up keeps its own copy.
    void serve(const std::string& path, ScriptedResponse response) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(response);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Counts requests once their head is read, before any delay, including those answered 404. The
    // path is matched exactly as sent, query string included.
    int requests(const std::string& path) const {
        std::lock_guard lock(mutex_);
        const auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    // A port on 127.0.0.1 that nothing listens on (bound once, then released).
    static int closed_port() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(addr);
        const bool bound = s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&addr), length) == 0 &&
                           getsockname(s, reinterpret_cast<sockaddr*>(&addr), &length) == 0;
        if (s >= 0) close(s);
        if (!bound) throw std::runtime_error("local HTTP server: cannot find a free port");
        return ntohs(addr.sin_port);
    }

private:
    void serve_loop() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms timeout brings the loop back to check stopping_; a bare accept() would
            // block until some client connected.
            if (poll(&p, 1, 20) <= 0) continue;
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            answer(client);
            close(client);
        }
    }

    void answer(int client) {
        std::string request;
        char buffer[4096];
        // The head may arrive in several pieces, so it is gathered up to the blank line that ends
        // it.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd p{client, POLLIN, 0};
            if (stopping_ || poll(&p, 1, 1000) <= 0) return;
            const ssize_t n = recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from
        // index 4: "/a".
        const auto first_space = request.find(' ');
        const auto second_space = request.find(' ', first_space + 1);
        const std::string path = request.substr(first_space + 1, second_space - first_space - 1);

        ScriptedResponse r;
        {
            // The response is copied out under the lock, so a long delay or an endless body never
            // blocks serve() or requests().
            std::lock_guard lock(mutex_);
            ++hits_[path];
            const auto it = routes_.find(path);
            if (it == routes_.end()) {
                r.status = 404;
                r.body = "not found";
            } else {
                r = it->second;
            }
        }
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(r.delay_seconds);
        // Waiting in 5 ms slices lets the destructor cut a long delay short.
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));

        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " Scripted\r\n";
        for (const auto& [name, value] : r.headers) {
            head += name;
            head += ": ";
            head += value;
            head += "\r\n";
        }
        // Without a length the client has to read until the connection closes, which is what makes
        // the endless body valid.
        if (!r.endless) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (!send_all(client, head)) return;
        if (!r.endless) {
            send_all(client, r.body);
            return;
        }
        const std::string chunk(16384, 'x');
        while (!stopping_ && send_all(client, chunk)) {
        }
    }

    static bool send_all(int socket, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that hung up into an error return instead of a SIGPIPE that would kill the test
            // process.
            const ssize_t n = send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    // Mutable so that the const requests() can lock it.
    mutable std::mutex mutex_;
    std::map<std::string, ScriptedResponse> routes_;
    std::map<std::string, int> hits_;
};
