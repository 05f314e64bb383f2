// The game's two ad services: a mediation service and a direct ad network. Real builds
// talk to vendors' SDKs; this game ships none, so these stand in for them with the same
// shape, and the game code above them is the code a real build would run.
//
// Contents
//   AdEvents          the notifications of one format
//   AdService         what both services do (initialise, load, ready, show, hide, close,
//                     the debugging screen)
//   MediationService  adds the decimal revenue notification
//   DirectAdNetwork   adds the paid notification in micro-units with a currency code
//   MediationService::current() / ::find(), DirectAdNetwork::current() / ::find()
//                     the run's two services (find(): nullptr until started)
//
// Threading. Like an SDK, each service does its work on a worker thread of its own and
// raises its notifications there; every notification is handed to the main thread through
// Engine::post_to_main_thread, so game handlers run only in phase 1 of a frame, never on
// the worker and never inside the call that caused them. The worker advances in lock-step
// with the frame (once per frame, after update()), so a headless run with a given seed
// gets the same notifications on the same frames every time.
//
// Time. Latencies and show times count the engine's real time, not game time: an ad shown
// while play is paused (time scale 0) still counts down and closes. Like an SDK, a service
// stands still while the app is in the background (Engine::foreground_real_time): an ad on
// screen then neither counts down nor closes, and loads wait.
//
// Full-screen ads (interstitial, rewarded, app-open) cover the game as on a phone: once
// displayed, the service covers the app (Engine::set_application_covered under its network
// name), which sends the app's pause notification to every component's
// on_application_pause, and when the ad closes it uncovers it; the resume follows once no
// ad of either service covers the game and the app is in front. Headless, a shown ad closes by
// itself after its show time; a rewarded ad earns its reward only when it has stood that full time.
// close() is the player's close button: closing early earns nothing.
//
// Banners (top, adaptive, medium rectangle) are views: load() fetches one, show() and
// hide() toggle it. Each time a view with a loaded ad becomes visible counts one impression.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/services/ad_behaviour.h"
#include "platform/services/ad_format.h"

namespace wp {

class Engine;

// What a service reports once initialised.
struct AdConfiguration {
    std::string country_code;  // two letters, from the behaviour file
};

// Notifications of one format, raised on the main thread.
struct AdEvents {
    Event<const AdInfo&> loaded;
    Event<const AdInfo&, const AdError&> load_failed;
    Event<const AdInfo&> displayed;
    Event<const AdInfo&, const AdError&> display_failed;
    Event<const AdInfo&> clicked;
    // A full-screen ad closed (by itself or by the player).
    Event<const AdInfo&> hidden;
    Event<const AdInfo&, const AdReward&> reward_earned;
};

// The state of one ad unit, for a debugging screen.
enum class AdUnitState { None, Loading, Ready, Showing, Failed };
std::string_view ad_unit_state_name(AdUnitState state);

// One unit the service has seen, for a debugging screen.
struct AdUnitStatus {
    AdInfo info;
    AdUnitState state = AdUnitState::None;
};

// An ad on screen now, for whoever draws it.
struct ShowingAd {
    AdInfo info;
    ScreenPlace place = ScreenPlace::FullScreen;
    // Real seconds until a full-screen ad closes by itself; 0 for banners (they stay).
    double seconds_left = 0;
};

// Error codes of the services' own (not the behaviour file's).
inline constexpr const char* kAdNotInitialized = "NOT_INITIALIZED";
inline constexpr const char* kAdNotReady = "AD_NOT_READY";
inline constexpr const char* kAdAlreadyShowing = "AD_ALREADY_SHOWING";

class AdService {
public:
    virtual ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // "mediation" or "direct": the network name in every notification.
    const std::string& network_name() const;

    // Starts the service with its key (SDK key, app id); `on_initialized` runs on the main
    // thread after the behaviour's init latency. Loads asked for while it starts wait for
    // it; loads asked for before initialize() fail with kAdNotInitialized. A second call
    // only adds another completion.
    void initialize(const std::string& key,
                    std::function<void(const AdConfiguration&)> on_initialized);
    bool is_initialized() const;
    // The configuration (empty country code until initialised).
    AdConfiguration configuration() const;

    // Asks for an ad for `unit`; loaded or load_failed follows after the load latency. A
    // unit that already holds an ad or is loading is left as it is. `place` is where a
    // banner sits; full-screen formats ignore it.
    void load(AdFormat format, const std::string& unit, ScreenPlace place);
    // The same at the format's usual place: top-right for top banners, bottom-left for
    // medium rectangles.
    void load(AdFormat format, const std::string& unit);
    // True when `unit` holds a loaded ad that is not on screen.
    bool is_ready(const std::string& unit) const;
    // Full-screen: shows the ad (displayed), or display_failed when none is ready or
    // another full-screen ad is on screen. Banner: makes the view visible (shown as soon as
    // its ad loads).
    void show(AdFormat format, const std::string& unit);
    // Banner: makes the view invisible. Full-screen units ignore it.
    void hide(const std::string& unit);
    // The player closes the full-screen ad of `unit` now (a rewarded one earns nothing).
    void close(const std::string& unit);
    // The player taps the ad of `unit` while it is on screen.
    void click(const std::string& unit);

    // Ads on screen now, full-screen first.
    std::vector<ShowingAd> showing() const;
    AdUnitState state(const std::string& unit) const;
    // Every unit asked for so far, by unit id.
    std::vector<AdUnitStatus> units() const;

    // Notifications of one format.
    AdEvents& events(AdFormat format);

    // Replaces the behaviour for requests made from now on.
    void set_behaviour(const AdNetworkBehaviour& behaviour);

    // The service's own debugging screen (each unit with its format and state). Game code
    // opens it; the window draws it while visible, with a button that hides it again.
    // Headless nothing draws it: opening writes one line,
    // "<network> ad service: debugging screen opened", and a second open while it is up
    // writes nothing more. Main thread only.
    void show_debugger();
    void hide_debugger();
    bool debugger_visible() const;

    // Implementation behind the header.
    struct Core;

protected:
    // `banners_show_on_load`: a banner view is visible from its load request on (until
    // hidden), as the direct network's views are.
    AdService(Engine& engine, std::string network, const AdNetworkBehaviour& behaviour,
              uint64_t seed, bool banners_show_on_load);
    // Raises the format's revenue notification for one impression worth `usd` dollars.
    virtual void raise_revenue(const AdInfo& info, double usd) = 0;

private:
    std::shared_ptr<Core> core_;
    bool debugger_visible_ = false;
};

// The mediation service: revenue is a decimal amount in US dollars.
class MediationService : public AdService {
public:
    MediationService(Engine& engine, const AdNetworkBehaviour& behaviour, uint64_t seed);
    // The run's mediation service, started on first use with the run's behaviour
    // (load_ad_behaviour()) and a seed drawn from the game's seed; destroyed with the engine.
    static MediationService& current();
    // The same once started, else nullptr (for whoever draws it: looking does not start it).
    static MediationService* find();
    // One impression paid; raised after displayed.
    Event<const AdInfo&, double>& revenue_paid(AdFormat format);

private:
    void raise_revenue(const AdInfo& info, double usd) override;
    std::array<Event<const AdInfo&, double>, kAdFormatCount> revenue_paid_;
};

// A paid impression of the direct network.
struct AdValue {
    int64_t value_micros = 0;  // the value in millionths of the currency unit
    std::string currency_code = "USD";
};

// The direct ad network: a banner view shows as soon as its ad has loaded unless hidden,
// and paid notifications carry micro-units and a currency code.
class DirectAdNetwork : public AdService {
public:
    DirectAdNetwork(Engine& engine, const AdNetworkBehaviour& behaviour, uint64_t seed);
    // The run's direct network, started together with the mediation service.
    static DirectAdNetwork& current();
    // The same once started, else nullptr.
    static DirectAdNetwork* find();
    Event<const AdInfo&, const AdValue&>& paid(AdFormat format);

private:
    void raise_revenue(const AdInfo& info, double usd) override;
    std::array<Event<const AdInfo&, const AdValue&>, kAdFormatCount> paid_;
};

}  // namespace wp
