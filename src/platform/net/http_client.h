// HTTP GET for the game's online services (remote settings, the cross-promotion catalogue).
//
// Only http:// and https:// are ever fetched, redirects included; every transfer has a
// connect timeout, a total timeout and a cap on the body it accepts. Transfers run on worker
// threads; their completions are handed to the main thread, so game code never sees another
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wp {

class Engine;

struct HttpRequest {
    std::string url;  // http:// or https:// only
    double connect_timeout = 5;  // [Units: s] [Limit: > 0]
    double total_timeout = 15;  // the whole transfer, redirects included [Units: s] [Limit: > 0]
    std::size_t max_body_bytes = 1 << 20;  // past this the transfer is aborted [Limit: > 0]
    int max_redirects = 3;  // [Limit: >= 0]
};

struct HttpResponse {
    // Empty when a response arrived (any status); else why none did (refused, timed out,
    // too large, a refused scheme, a bad URL).
    std::string error;
    long status = 0;  // the final response's status code; 0 without a response
    // Header lines of the final response, names in lower case, in the order received.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // the bytes exactly as received

    bool ok() const { return error.empty() && status >= 200 && status < 300; }
    // The first header of that name (any case), if present.
    std::optional<std::string> header(std::string_view name) const;
    std::string_view text() const { return body; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
    }
};

// Whether `url` starts with http:// or https:// (any case) and has no control characters
// or spaces. Everything else is refused before any connection is made.
bool is_fetchable_url(std::string_view url);

// Seconds to wait that a Retry-After value asks for: delay-seconds, or an HTTP date
// compared with `now_unix` (seconds since 1970). A date in the past gives 0; text that is
// neither gives nullopt.
std::optional<double> parse_retry_after(std::string_view value, double now_unix);

// Whether the HTTP library is usable (it initialises once, on first use).
bool http_library_ready();

// Runs one GET on the calling thread and returns when it is over. `cancelled`, when given,
// is polled during the transfer; once it reads true the transfer stops with an error.
HttpResponse http_get(const HttpRequest& request, const std::function<bool()>& cancelled = {});

// Hands a function to the main thread (the engine's post_to_main_thread).
using MainThreadPost = std::function<void(std::function<void()>)>;

// Runs GETs on worker threads and hands each result to the main thread. Destroying the
// client stops its transfers and waits for its threads; a completion not yet run by then
// is dropped.
class HttpClient {
public:
    explicit HttpClient(MainThreadPost post);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts `request`; `done` runs on the main thread with the result.
    void get(HttpRequest request, std::function<void(HttpResponse)> done);
    // Transfers started and not yet handed over.
    int in_flight() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The engine's client: created on first use, completions run in phase 1 of a frame, and it
// goes with the engine's other services.
HttpClient& engine_http_client(Engine& engine);
// The engine client's transfers not yet handed over (0 when it was never used).
int engine_http_in_flight(Engine& engine);

}  // namespace wp
