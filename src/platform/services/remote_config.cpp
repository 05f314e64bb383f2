/*
 * Keeps three sets of values: the game's defaults, a fetched document waiting for activation, and
 * the active document. fetch answers from its own state when it can and otherwise asks the HTTP
 * client; finish_fetch stores the result, and complete then runs the waiting callbacks. Only
 * activate moves the fetched document into use, so values do not change under the game when a
 * download arrives. The functions at the end build the engine's one instance; the address and
 * timeouts must be set before its first use, since they are copied then.
 */
#include "platform/services/remote_config.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/static_ref.h"
#include "platform/store/debug_log.h"

namespace wp {
namespace {

std::string command_line_url;
struct Timeouts {
    double connect = RemoteConfigOptions{}.connect_timeout;
    double total = RemoteConfigOptions{}.total_timeout;
};
Timeouts engine_timeouts;
std::mutex clock_mutex;
std::function<WallClock::time_point()> engine_clock;  // empty: the system's

// The constant exists for its initialiser, which registers the reset of the settings above. The
// clock goes through its setter because that takes the mutex.
const bool kRegistered = [] {
    on_reset_statics([] {
        command_line_url.clear();
        engine_timeouts = {};
        set_remote_config_clock(nullptr);
    });
    return true;
}();

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A key from outside as a log line may show it: short, and with every control byte as '?'
// so that a document cannot forge lines of the log.
std::string shown_key(const std::string& key) {
    std::string shown = key.size() <= 64 ? key : key.substr(0, 64) + "...";
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return shown;
}

}  // namespace

// Accepts the two words in any letter case, so "TRUE" is true, but "1", "yes" and an empty remote
// text throw. A Static value is false whatever its text.
bool RemoteValue::as_bool() const {
    if (source_ == Source::Static) return false;
    const std::string t = lower(text_);
    if (t == "true") return true;
    if (t == "false") return false;
    throw RemoteValueError("not a boolean: \"" + text_.substr(0, 32) + "\"");
}

// All or nothing: one null, array or nested object rejects the whole document. {"a":true,"b":1.5}
// gives the texts "true" and "1.5", the form in which defaults are held too.
std::optional<std::map<std::string, std::string>> parse_remote_config(std::string_view text,
                                                                      std::string* error) {
    const auto fail = [error](std::string why) {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    // The JSON reader takes a NUL byte for the end of the text, so `{...}\0junk` would pass
    // with bytes after the document unread. A NUL belongs nowhere in a JSON text.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        return fail("not valid JSON (a NUL byte at byte " + std::to_string(nul) + ")");
    // The `false` turns off exceptions; broken text comes back as a discarded value instead.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object()) return fail("not a JSON object");
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string())
            values[key] = value.get<std::string>();
        else if (value.is_boolean())
            values[key] = value.get<bool>() ? "true" : "false";
        else if (value.is_number())
            values[key] = value.dump();
        else
            return fail("the value of \"" + shown_key(key) +
                        "\" is not a string, a boolean or a number");
    }
    return values;
}

RemoteConfig::RemoteConfig(RemoteConfigOptions options, HttpClient& http, MainThreadPost post)
    : options_(std::move(options)), http_(http), post_(std::move(post)) {}

RemoteConfig::~RemoteConfig() = default;

// Seconds since 1970, needed because a Retry-After header may give a date instead of a delay.
double RemoteConfig::now_seconds() const {
    return std::chrono::duration<double>(options_.now().time_since_epoch()).count();
}

// Lets a posted task capture `this`: the task holds a weak reference to alive_ and does nothing
// once the object is gone. This relies on the object being destroyed on the thread that runs the
// tasks, as nothing keeps it alive during `fn`.
void RemoteConfig::post_guarded(std::function<void()> fn) {
    std::weak_ptr<Alive> alive = alive_;
    post_([alive, fn = std::move(fn)] {
        if (alive.lock()) fn();
    });
}

void RemoteConfig::check_dependencies(std::function<void(DependencyStatus)> done) {
    const DependencyStatus status =
        http_library_ready() ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
    post_guarded([status, done = std::move(done)] {
        if (done) done(status);
    });
}

// Replaces the whole map; keys from an earlier call are not merged in.
void RemoteConfig::set_defaults(std::map<std::string, std::string> defaults) {
    defaults_ = std::move(defaults);
}

void RemoteConfig::fetch(double cache_age, std::function<void(FetchOutcome)> done) {
    // Queued before the Pending test, so a call made during a fetch gets that fetch's outcome
    // without a second request.
    if (done) waiting_.push_back(std::move(done));
    if (info_.status == LastFetchStatus::Pending) return;  // joins the fetch under way

    const auto now = options_.now();
    // Until the wait is over no request goes out, whatever the cache age.
    if (info_.throttled_until && now < *info_.throttled_until) {
        info_.status = LastFetchStatus::Failure;
        info_.reason = FetchFailureReason::Throttled;
        info_.error = "throttled";
        post_guarded([this] { complete(FetchOutcome::Failed); });
        return;
    }
    // A cache_age of 0 or less always asks again. With 3600, a document fetched 600 seconds ago
    // counts as a success without a request, and its fetch time stays as it was.
    if (cache_age > 0 && fetched_at_ &&
        std::chrono::duration<double>(now - *fetched_at_).count() < cache_age) {
        info_.status = LastFetchStatus::Success;
        info_.reason = FetchFailureReason::None;
        info_.error.clear();
        post_guarded([this] { complete(FetchOutcome::Completed); });
        return;
    }

    // Set before the request starts, so that later calls join it; finish_fetch ends this state on
    // success and failure alike.
    info_.status = LastFetchStatus::Pending;
    if (options_.url.empty()) {
        // Nowhere to ask: the fetch fails as on a device without a network. The settings
        // bundled with the game are the defaults the game already has, never a fetched
        // document, so nothing that waits for a real fetch runs on them.
        FetchInfo result;
        result.error = "no remote configuration address; the defaults stay";
        post_guarded([this, result = std::move(result)] { finish_fetch(std::nullopt, result); });
        return;
    }

    HttpRequest request;
    request.url = options_.url;
    request.connect_timeout = options_.connect_timeout;
    request.total_timeout = options_.total_timeout;
    request.max_body_bytes = options_.max_document_bytes;
    std::weak_ptr<Alive> alive = alive_;
    http_.get(std::move(request), [this, alive](const HttpResponse& response) {
        // The answer may arrive after this object is destroyed, so nothing of `this` may be
        // touched before this test.
        if (!alive.lock()) return;
        FetchInfo result;
        std::optional<std::map<std::string, std::string>> document;
        // A transport error comes first, since there is then no status to judge. Status 429 is
        // split from the other failures because it alone sets a waiting time.
        if (!response.error.empty()) {
            result.error = response.error;
        } else if (response.status == 429) {
            const auto wait =
                response.header("retry-after")
                    ? parse_retry_after(*response.header("retry-after"), now_seconds())
                    : std::nullopt;
            // A header of 120 waits 120 seconds, a missing one waits default_throttle, and longer
            // waits are cut to kMaxThrottle.
            const double seconds =
                std::clamp(wait.value_or(options_.default_throttle), 0.0, kMaxThrottle);
            result.reason = FetchFailureReason::Throttled;
            result.error = "throttled (HTTP 429)";
            result.throttled_until =
                options_.now() + std::chrono::duration_cast<WallClock::duration>(
                                     std::chrono::duration<double>(seconds));
        } else if (!response.ok()) {
            result.error = "HTTP status " + std::to_string(response.status);
        } else {
            // On a parse error `document` stays empty and the error text is filled in, so
            // finish_fetch treats it as a failed fetch.
            document = parse_remote_config(response.text(), &result.error);
        }
        finish_fetch(std::move(document), result);
    });
}

void RemoteConfig::finish_fetch(std::optional<std::map<std::string, std::string>> document,
                                const FetchInfo& result) {
    if (document) {
        // Replaces an earlier document that was never activated; active_ keeps its values.
        fetched_ = std::move(*document);
        fetched_at_ = options_.now();
        info_.status = LastFetchStatus::Success;
        info_.reason = FetchFailureReason::None;
        info_.error.clear();
        info_.fetch_time = fetched_at_;
        info_.throttled_until.reset();
        complete(FetchOutcome::Completed);
        return;
    }
    // A failed fetch changes no document, fetched or active.
    info_.status = LastFetchStatus::Failure;
    info_.reason =
        result.reason == FetchFailureReason::None ? FetchFailureReason::Error : result.reason;
    info_.error = result.error;
    // A failure without a waiting time leaves the earlier one in place.
    if (result.throttled_until) info_.throttled_until = result.throttled_until;
    log("remote config fetch failed: " + info_.error);
    // Comes last, so callbacks that look at the fetch info see the final state.
    complete(FetchOutcome::Failed);
}

void RemoteConfig::complete(FetchOutcome outcome) {
    // The list is moved out first because a callback may call fetch again. That adds to waiting_,
    // which would upset a loop over it, and the new callback must wait for its own outcome.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) done(outcome);
}

// Returns true only when a new document was taken over, so a second call in a row gives false. The
// active map is replaced whole: a key missing from the new document falls back to its default.
bool RemoteConfig::activate() {
    if (!fetched_) return false;
    active_ = std::move(*fetched_);
    // A moved-from optional still counts as set; without the reset, the next call would replace
    // the active values with what the move left behind.
    fetched_.reset();
    return true;
}

void RemoteConfig::fetch_and_activate(double cache_age, std::function<void(bool)> done) {
    const auto now = options_.now();
    if (cache_age > 0 && fetched_at_ &&
        std::chrono::duration<double>(now - *fetched_at_).count() < cache_age) {
        // Activation happens before this call returns, and only the callback is posted. A fetch
        // under way or throttled does not delay this path.
        const bool activated = activate();
        post_guarded([activated, done = std::move(done)] {
            if (done) done(activated);
        });
        return;
    }
    // Capturing `this` needs no guard here: the callback waits in waiting_, a member of this
    // object, and is run by complete.
    fetch(cache_age, [this, done = std::move(done)](FetchOutcome outcome) {
        // If two calls share one fetch, the first callback activates the document and gets true,
        // and the second finds nothing left and gets false.
        const bool activated = outcome == FetchOutcome::Completed && activate();
        if (done) done(activated);
    });
}

// An active value wins even when it is an empty text, because only the key's presence counts.
RemoteValue RemoteConfig::get(std::string_view key) const {
    const std::string k(key);
    if (const auto it = active_.find(k); it != active_.end())
        return {it->second, RemoteValue::Source::Remote};
    if (const auto it = defaults_.find(k); it != defaults_.end())
        return {it->second, RemoteValue::Source::Default};
    return {};
}

void set_remote_config_url(std::string url) {
    command_line_url = std::move(url);
}

const std::string& remote_config_url() {
    return command_line_url;
}

void set_remote_config_timeouts(double connect_timeout, double total_timeout) {
    engine_timeouts = {connect_timeout, total_timeout};
}

std::string bundled_remote_config_path() {
    return assets_path() + "/remote_config.json";
}

namespace {

// Starts out empty, so the engine can hold it before the options, client and post function are put
// together.
struct EngineRemoteConfig {
    std::unique_ptr<RemoteConfig> config;
};

}  // namespace

void set_remote_config_clock(std::function<WallClock::time_point()> now) {
    std::lock_guard lock(clock_mutex);
    engine_clock = std::move(now);
}

RemoteConfig& engine_remote_config(Engine& engine) {
    // The HTTP client first: services go in the reverse order of their making, so the
    // client outlives this service.
    HttpClient& http = engine_http_client(engine);
    auto& holder = engine.service<EngineRemoteConfig>();
    if (!holder.config) {
        RemoteConfigOptions options;
        options.url = remote_config_url();
        options.connect_timeout = engine_timeouts.connect;
        options.total_timeout = engine_timeouts.total;
        // Looks up engine_clock at each call, so a clock set later also reaches an existing
        // service. The mutex is held while the clock runs, so the clock must not call
        // set_remote_config_clock.
        options.now = [] {
            std::lock_guard lock(clock_mutex);
            return engine_clock ? engine_clock() : WallClock::now();
        };
        holder.config = std::make_unique<RemoteConfig>(
            std::move(options), http,
            [&engine](std::function<void()> fn) { engine.post_to_main_thread(std::move(fn)); });
    }
    return *holder.config;
}

}  // namespace wp
