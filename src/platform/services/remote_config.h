// The remote configuration service: a flat JSON document of settings fetched over HTTP,
// made current by activate() and read by key. Without a URL there is no server to fetch
// from: every fetch fails, as on a device without a network, and the game keeps its own
// defaults (the bundled assets/remote_config.json is the server's template of them).
//
// Document: one JSON object whose values are strings, booleans or numbers; at most
// kMaxDocumentBytes. Anything else (invalid JSON, another top-level type, a nested or null
// value, a larger document) is a failed fetch that changes nothing.
//
// Values are held as text, as the service delivers them: true/false for booleans, the
// number as written for numbers. A key nobody delivered reads from the defaults, and
// without a default as false / empty text.
//
// Every asynchronous result is handed to the main thread before its callback runs.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http_client.h"

namespace wp {

class Engine;

using WallClock = std::chrono::system_clock;

enum class DependencyStatus { Available, UnavailableOther };

// Of the last fetch; NoFetchYet until the first one ends or starts.
enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

// How a fetch call ended, for its callback.
enum class FetchOutcome { Completed, Failed, Cancelled };

struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::NoFetchYet;
    FetchFailureReason reason = FetchFailureReason::None;
    std::string error;  // what went wrong, for the log; empty on success
    std::optional<WallClock::time_point> fetch_time;  // of the last successful fetch
    std::optional<WallClock::time_point> throttled_until;  // no fetch before this
};

// Reading a value as a kind it does not have.
class RemoteValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RemoteValue {
public:
    enum class Source { Static, Default, Remote };

    RemoteValue() = default;
    RemoteValue(std::string text, Source source) : text_(std::move(text)), source_(source) {}

    // "true" or "false" in any case; a static value is false. Anything else throws
    // RemoteValueError (a number is not a boolean).
    bool as_bool() const;
    const std::string& as_string() const { return text_; }
    Source source() const { return source_; }

private:
    std::string text_;
    Source source_ = Source::Static;
};

// The largest settings document read.
inline constexpr std::size_t kRemoteConfigMaxBytes = std::size_t{64} * 1024;

struct RemoteConfigOptions {
    std::string url;  // http(s) document; empty: no server (every fetch fails)
    double connect_timeout = 5;  // [Units: s]
    double total_timeout = 10;  // [Units: s]
    std::size_t max_document_bytes = kRemoteConfigMaxBytes;
    // A 429 without a usable Retry-After throttles this long; a longer Retry-After is cut
    // to kMaxThrottle, so a wrong server cannot silence the service for longer.
    double default_throttle = 60;  // [Units: s]
    std::function<WallClock::time_point()> now = [] { return WallClock::now(); };
};

class RemoteConfig {
public:
    static constexpr std::size_t kMaxDocumentBytes = kRemoteConfigMaxBytes;
    static constexpr double kMaxThrottle = 24 * 3600;  // [Units: s]
    static constexpr double kDefaultCacheAge = 12 * 3600;  // [Units: s]

    // `http` serves the fetches; `post` hands results to the main thread. Both outlive
    // the service.
    RemoteConfig(RemoteConfigOptions options, HttpClient& http, MainThreadPost post);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Whether the service can work (its HTTP library is usable); `done` gets the answer on
    // the main thread.
    void check_dependencies(std::function<void(DependencyStatus)> done);

    // Values read for keys neither activated nor delivered. Replaces earlier defaults.
    void set_defaults(std::map<std::string, std::string> defaults);

    // Fetches the document unless the one fetched last is younger than `cache_age`
    // seconds (0: always fetch). While throttled, fails at once without asking the server.
    // A fetch asked for while one is pending joins it. `done` runs on the main thread once
    // info() tells the result. [Units: s] [Limit: >= 0]
    void fetch(double cache_age, std::function<void(FetchOutcome)> done = {});
    // Makes the fetched document the active one. False when there is nothing newer to
    // activate.
    bool activate();
    // fetch(cache_age) and, when it succeeds, activate(). When the fetched document is
    // already younger than `cache_age`, activates at once, before returning; `done` gets
    // whether anything was activated, on the main thread.
    void fetch_and_activate(double cache_age, std::function<void(bool)> done = {});

    // The active value of `key`, else its default, else a static value.
    RemoteValue get(std::string_view key) const;
    // Every key of the active document.
    std::map<std::string, std::string> active() const { return active_; }
    const FetchInfo& info() const { return info_; }

private:
    struct Alive {};
    void finish_fetch(std::optional<std::map<std::string, std::string>> document,
                      const FetchInfo& result);
    void complete(FetchOutcome outcome);
    void post_guarded(std::function<void()> fn);
    double now_seconds() const;

    RemoteConfigOptions options_;
    HttpClient& http_;
    MainThreadPost post_;
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();

    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::optional<std::map<std::string, std::string>> fetched_;  // not yet activated
    std::optional<WallClock::time_point> fetched_at_;  // of the last good document
    FetchInfo info_;
    std::vector<std::function<void(FetchOutcome)>> waiting_;  // for the pending fetch
};

// Reads a settings document: nullopt and why, or every key with its value as text.
std::optional<std::map<std::string, std::string>> parse_remote_config(std::string_view text,
                                                                      std::string* error);

// The document the command line names (--remote-config URL); empty: none (fetches fail).
void set_remote_config_url(std::string url);
const std::string& remote_config_url();
// The wall clock of the engine's service (fetch times, cache ages, throttles) from now on;
// nullptr: the system's (engine teardown puts it back). A replay sets one that moves with
// the run's frames, so the log's fetch times read the same.
void set_remote_config_clock(std::function<WallClock::time_point()> now);
// The connect and total timeouts of the engine's service made after this call (a test's
// slow server need not hold it for the defaults); engine teardown puts the defaults back.
// [Units: s] [Limit: > 0]
void set_remote_config_timeouts(double connect_timeout, double total_timeout);
// The bundled template of the server's document, every key at the game's default.
std::string bundled_remote_config_path();

// The engine's service, made on first use with the command line's URL, the engine's HTTP
// client and its main-thread queue; it goes with the engine.
RemoteConfig& engine_remote_config(Engine& engine);

}  // namespace wp
