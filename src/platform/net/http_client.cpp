/*
 * Runs each GET through libcurl on a thread of its own and brings the result back through the
 * client's post function. A blocking call sets up one easy handle, and its callbacks fill a record
 * on that call's stack while enforcing the size caps and polling for cancellation. The client
 * keeps its workers, stop flag and transfer count in a shared state: threads use it by plain
 * pointer and are joined before it goes, while posted completions hold it weakly and do nothing
 * once it is gone. Finished threads are joined on the next get or in the destructor.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <list>
#include <mutex>
#include <regex>
#include <thread>

#include "platform/engine/engine.h"

namespace wp {
namespace {

// The only schemes a transfer or any of its redirects may use.
constexpr const char* kSchemes = "http,https";
// Header lines of one transfer beyond this are treated like a body past its cap.
constexpr std::size_t kMaxHeaderBytes = std::size_t{64} * 1024;

// Only `text` is folded to lower case, so `prefix` must already be lower case or it can never
// match.
bool iequals_prefix(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
// above 0x7f become where char is signed.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Lives on the stack of http_get, which hands its address to the three callbacks below. They run
// inside curl_easy_perform on the same thread, so the plain fields need no lock.
struct Transfer {
    HttpResponse response;
    std::size_t max_body = 0;
    std::size_t header_bytes = 0;
    bool too_large = false;
    const std::function<bool()>* cancelled = nullptr;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The body never grows past max_body, so the subtraction cannot wrap, whereas adding n to the
    // size could. With a cap of 10 and 8 bytes held, a chunk of 3 exceeds the 2 left and is
    // refused whole.
    if (n > t->max_body - t->response.body.size()) {
        t->too_large = true;
        return 0;  // aborts the transfer
    }
    t->response.body.append(data, n);
    return n;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The count is not reset when a new status line clears the headers, so the cap covers a whole
    // chain of redirects together.
    t->header_bytes += n;
    if (t->header_bytes > kMaxHeaderBytes) {
        t->too_large = true;
        return 0;
    }
    const std::string_view line(data, n);
    // Each status line starts a new response (a redirect, an interim 100): only the final
    // response's headers are kept.
    if (line.starts_with("HTTP/")) {
        t->response.headers.clear();
        return n;
    }
    // Splits at the first colon only, so "Date: 10:30:00" gives "date" and "10:30:00". The blank
    // line that ends a header block has no colon and is skipped, as is a line that starts with
    // one. Repeated names are all kept, in order.
    const auto colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
        t->response.headers.emplace_back(lower(trim(line.substr(0, colon))),
                                         std::string(trim(line.substr(colon + 1))));
    return n;
}

// A nonzero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which http_get reports as
// "cancelled". The inner test skips an empty std::function, since calling one would throw.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<Transfer*>(user);
    return t->cancelled != nullptr && *t->cancelled && (*t->cancelled)() ? 1 : 0;
}

// Rounds to whole milliseconds within 1 to 86,400,000, so 0.0002 s gives 1 and not 0. To libcurl 0
// means its default connect timeout, or no total limit at all. The cap of one day keeps the result
// inside a 32-bit long.
long milliseconds(double seconds) {
    return std::max(1L, static_cast<long>(std::lround(std::min(seconds, 86'400.0) * 1000)));
}

}  // namespace

// curl_global_init is not thread-safe and must run once before any transfer.
bool http_library_ready() {
    static std::once_flag once;
    static bool ready = false;
    // call_once also makes threads that arrive during the initialisation wait for it, so none
    // reads `ready` early. A failure is remembered: every later call returns false without trying
    // again.
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    // on_header stored the names in lower case, so folding the key alone makes the match ignore
    // case.
    const std::string key = lower(name);
    for (const auto& [n, v] : headers)
        if (n == key) return v;
    return std::nullopt;
}

bool is_fetchable_url(std::string_view url) {
    // Refusing every byte up to 0x20 also refuses an embedded NUL, at which c_str() would cut the
    // URL short when http_get passes it on. Bytes above 0x7f pass.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    // The strict size test refuses a bare scheme with nothing after it.
    for (const std::string_view scheme : {"http://", "https://"})
        if (url.size() > scheme.size() && iequals_prefix(url, scheme)) return true;
    return false;
}

std::optional<double> parse_retry_after(std::string_view value, double now_unix) {
    value = trim(value);
    if (value.empty()) return std::nullopt;
    // Only a value made entirely of digits counts as seconds: "120" gives 120, while "-5" or "1.5"
    // falls through to the date parser. A run of digits too large for a double gives nullopt.
    if (std::all_of(value.begin(), value.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
        double seconds = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
        return seconds;
    }
    // curl_getdate needs a terminated string, which a view does not promise, hence the copy.
    const std::string text(value);
    const time_t at = curl_getdate(text.c_str(), nullptr);
    if (at == -1) return std::nullopt;
    // A date at 1000 read when now_unix is 940 gives 60 seconds; read at 1100 it gives 0.
    return std::max(0.0, static_cast<double>(at) - now_unix);
}

HttpResponse http_get(const HttpRequest& request, const std::function<bool()>& cancelled) {
    HttpResponse failed;
    if (!is_fetchable_url(request.url)) {
        failed.error = "refused: only http and https URLs are fetched";
        return failed;
    }
    if (!http_library_ready()) {
        failed.error = "the HTTP library did not initialise";
        return failed;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        failed.error = "the HTTP library could not start a transfer";
        return failed;
    }

    Transfer t;
    // At least 1, because libcurl takes a maximum file size of 0 as no limit.
    t.max_body = std::max<std::size_t>(1, request.max_body_bytes);
    t.cancelled = &cancelled;
    char message[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, kSchemes);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, kSchemes);
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // With max_redirects at 0 a redirect is not followed and comes back as the final response, its
    // 3xx status included. Above 0, one redirect too many is an error.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, request.max_redirects > 0 ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, request.max_redirects)));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(request.connect_timeout));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, milliseconds(request.total_timeout));
    // A declared length past the cap fails before the body is read.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.max_body));
    // Worker threads: timeouts must not use signals.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Wildpaw");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    // libcurl leaves the progress callback uncalled unless this is 0, and cancellation depends on
    // that callback.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);

    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse response = std::move(t.response);
    response.status = status;
    // Tested before the other codes: a callback that refuses data surfaces as a plain write error,
    // and only the flag tells that the size was the cause.
    if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "response larger than " + std::to_string(t.max_body) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.error = "cancelled";
    } else if (code != CURLE_OK) {
        // libcurl does not fill the buffer for every failure, so the generic text for the code
        // stands in when it is empty.
        response.error = message[0] != '\0' ? std::string(message) : curl_easy_strerror(code);
        // How long a failure took ("... after 3 ms: ...", "timed out after 501 milliseconds")
        // says nothing about why, and it would make the same failure read differently from
        // run to run (and a replay's log differ from its recording's).
        response.error =
            std::regex_replace(response.error, std::regex(" after [0-9]+ (ms|milliseconds)"), "");
    }
    if (!response.error.empty()) {
        // A partial body is dropped so that it cannot pass for a whole one; the status and any
        // headers already received stay.
        response.body.clear();
        // The library's message may quote a redirect's target: no control bytes reach a log.
        for (char& ch : response.error)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    }
    return response;
}

// Client --------------------------------------------------------------------------------------

struct HttpClient::State {
    MainThreadPost post;
    std::atomic<bool> stopping{false};
    std::atomic<int> in_flight{0};
    // `finished` is shared with the thread, which sets it as its last step. A joinable std::thread
    // must be joined before it is destroyed, or the program terminates, so an entry leaves the
    // list by way of a join.
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::mutex mutex;
    std::list<Worker> workers;

    void run(const std::weak_ptr<State>& weak, const HttpRequest& request,
             std::function<void(HttpResponse)> done);
    // Joins the workers whose transfer is over; the rest keep running.
    void reap() {
        std::lock_guard lock(mutex);
        for (auto it = workers.begin(); it != workers.end();) {
            // Joining under the lock is brief: the flag is set when only the thread's return is
            // left.
            if (*it->finished) {
                it->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// One transfer on a worker thread; its result is posted unless the client is stopping.
void HttpClient::State::run(const std::weak_ptr<State>& weak, const HttpRequest& request,
                            std::function<void(HttpResponse)> done) {
    HttpResponse response;
    // An exception that escaped a thread's function would end the program, so it becomes an error
    // response instead.
    try {
        response = http_get(request, [this] { return stopping.load(); });
    } catch (const std::exception& e) {
        response = HttpResponse{};
        response.error = std::string("transfer failed: ") + e.what();
    }
    if (stopping) return;
    try {
        post([weak, response = std::move(response), done = std::move(done)]() mutable {
            // Locking gives a strong reference, so the state outlives this call even if `done`
            // destroys the client. The count drops before `done` runs, so a callback that reads
            // in_flight() no longer finds its own transfer in it.
            const auto alive = weak.lock();
            if (!alive || alive->stopping) return;
            --alive->in_flight;
            done(std::move(response));
        });
    } catch (...) {
        // Out of memory while handing over: the result is lost, the client goes on.
        --in_flight;
    }
}

HttpClient::HttpClient(MainThreadPost post) : state_(std::make_shared<State>()) {
    state_->post = std::move(post);
}

HttpClient::~HttpClient() {
    // Set before the joins: running transfers see it at their next progress poll and abort, so the
    // wait does not last until their timeouts.
    state_->stopping = true;
    std::list<State::Worker> workers;
    {
        std::lock_guard lock(state_->mutex);
        workers.swap(state_->workers);
    }
    for (auto& w : workers) w.thread.join();
}

int HttpClient::in_flight() const {
    return state_->in_flight;
}

void HttpClient::get(HttpRequest request, std::function<void(HttpResponse)> done) {
    // Must come before the lock below, because reap() takes the same mutex and it is not
    // recursive.
    state_->reap();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    ++state_->in_flight;
    State* state = state_.get();
    std::weak_ptr<State> weak = state_;
    std::lock_guard lock(state_->mutex);
    auto& worker = state_->workers.emplace_back();
    worker.finished = finished;
    try {
        // The thread holds a plain pointer: the destructor joins it before the state goes.
        worker.thread = std::thread([state, weak, finished, request = std::move(request),
                                     done = std::move(done)]() mutable {
            state->run(weak, request, std::move(done));
            *finished = true;
        });
    } catch (...) {
        // Starting a thread can fail with an exception. The entry and the count are undone, so the
        // caller gets the exception and `done` is not called for this request.
        state_->workers.pop_back();
        --state_->in_flight;
        throw;
    }
}

namespace {

struct EngineHttp {
    std::unique_ptr<HttpClient> client;
};

}  // namespace

HttpClient& engine_http_client(Engine& engine) {
    // The service starts out holding no client; the first call here makes one. Its post function
    // refers to the engine, so the client must not be used beyond the engine's life.
    auto& holder = engine.service<EngineHttp>();
    if (!holder.client)
        holder.client = std::make_unique<HttpClient>(
            [&engine](std::function<void()> fn) { engine.post_to_main_thread(std::move(fn)); });
    return *holder.client;
}

int engine_http_in_flight(Engine& engine) {
    // Looks the service up without creating it, so asking for the count starts no client.
    const EngineHttp* holder = engine.find_service<EngineHttp>();
    return holder != nullptr && holder->client ? holder->client->in_flight() : 0;
}

}  // namespace wp
