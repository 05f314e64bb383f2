/*
 * Simulates both ad services on worker threads that move in step with the frame. AdService's
 * requests become closures queued in Core; once per frame tick() wakes the worker, which fires due
 * timers, runs the queued commands in call order, then fires timers those commands made due at
 * once. Results return to the main thread through notify(). The query methods take Core's mutex
 * and read what the last tick left, so a load() does not show in state() until that frame's tick
 * has run. The two subclasses differ in when banners appear and how revenue is reported.
 */
#include "platform/services/ad_service.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/store/debug_log.h"

namespace wp {

std::string_view ad_unit_state_name(AdUnitState state) {
    switch (state) {
        case AdUnitState::None:
            return "none";
        case AdUnitState::Loading:
            return "loading";
        case AdUnitState::Ready:
            return "ready";
        case AdUnitState::Showing:
            return "showing";
        case AdUnitState::Failed:
            return "failed";
    }
    return "unknown";
}

namespace {

ScreenPlace usual_place(AdFormat format) {
    if (is_full_screen(format)) return ScreenPlace::FullScreen;
    return format == AdFormat::MediumRectangle ? ScreenPlace::BottomLeft : ScreenPlace::TopRight;
}

// Timers that fall due within this of the frame's time fire in it (frame times are sums
// of 1/60 s steps, which do not add up exactly).
constexpr double kTimeSlack = 1e-9;

}  // namespace

// Everything below `mutex` is the worker's state: the main thread touches it only under
// the lock, and only while the worker waits for the next frame. `events` belong to the
// main thread alone (the worker never raises them; it posts closures that do).
struct AdService::Core : std::enable_shared_from_this<AdService::Core> {
    // Separate flags because they overlap: a banner on screen is also loaded, and a full-screen
    // unit can load its next ad while the current one is up. state_of() reduces them to one
    // AdUnitState.
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        ScreenPlace place = ScreenPlace::FullScreen;
        bool loading = false;
        bool loaded = false;  // holds an ad not yet shown (banners: the view's ad)
        bool failed = false;  // the last load did not fill
        bool visible = false;  // banners: the game wants the view on screen
        bool on_screen = false;
        double close_at = 0;  // full-screen: real time it closes by itself
        uint64_t show_token = 0;  // tells a stale close timer from the current showing
    };
    // One-shot work for the worker. The sequence number breaks ties, so timers with equal due
    // times fire in the order they were set.
    struct Timer {
        double due;
        uint64_t sequence;
        std::function<void()> fire;
    };

    Core(Engine& e, std::string name, const AdNetworkBehaviour& b, uint64_t seed, bool show_on_load)
        : engine(e),
          network(std::move(name)),
          banners_show_on_load(show_on_load),
          behaviour(b),
          random(seed) {}

    ~Core() {
        {
            // Set under the lock so the worker cannot miss it between testing its condition and
            // going to sleep. The join must end before the members go, since commands and timers
            // hold raw pointers to this Core. Work still queued is dropped.
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }

    // Main thread -------------------------------------------------------------------------

    void submit(std::function<void()> command) {
        // Commands run with the mutex held, so they must use Core's own methods and not submit()
        // or AdService's locking queries: the mutex is not recursive.
        std::lock_guard lock(mutex);
        commands.push_back(std::move(command));
    }

    // Lets the worker catch up with the frame's real time and waits until it has.
    void tick(double real_time) {
        std::unique_lock lock(mutex);
        tick_time = real_time;
        tick_pending = true;
        wake.notify_all();
        // Waiting releases the mutex, which lets the worker in. The main thread stands still until
        // the frame's work is done, which ties results to frames and not to thread timing.
        done.wait(lock, [this] { return !tick_pending; });
    }

    // Worker thread -----------------------------------------------------------------------

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || tick_pending; });
            if (stop) return;
            now = std::max(now, tick_time);
            // Timers go before commands so that a load due in this frame has finished when a
            // show() queued in the same frame looks for its ad.
            fire_due_timers();
            std::vector<std::function<void()>> batch;
            batch.swap(commands);
            for (const auto& command : batch) command();
            fire_due_timers();  // what the commands started with no latency
            tick_pending = false;
            done.notify_all();
        }
    }

    // Fires one timer at a time, earliest first, and searches again because a fired timer may add
    // more. With now = 2.0, timers due at 1.9 and 2.0 fire in that order and one due at 2.1 stays.
    // The clock does not step to each due time, so a timer set inside another counts from the
    // frame's time.
    void fire_due_timers() {
        for (;;) {
            auto next =
                std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) {
                    return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
                });
            if (next == timers.end() || next->due > now + kTimeSlack) return;
            // Moved out and erased before the call, since fire() may add to timers and invalidate
            // the iterator.
            std::function<void()> fire = std::move(next->fire);
            timers.erase(next);
            fire();
        }
    }

    void at(double due, std::function<void()> fire) {
        timers.push_back({due, next_sequence++, std::move(fire)});
    }

    // Hands `fn` to the main thread (phase 1 of the next frame).
    void notify(std::function<void(Core&)> fn) {
        // The weak pointer drops a notification that is still queued when the service is
        // destroyed. fn runs without the lock, so it must carry copies of what it needs from the
        // worker's state.
        engine.post_to_main_thread([weak = weak_from_this(), fn = std::move(fn)] {
            if (const std::shared_ptr<Core> core = weak.lock()) fn(*core);
        });
    }

    AdInfo info_of(const std::string& unit, AdFormat format) const {
        return AdInfo{network, format, unit};
    }

    void fail_load(const std::string& unit, AdFormat format, AdError error) {
        notify([info = info_of(unit, format), error = std::move(error)](Core& c) {
            c.events_of(info.format).load_failed.raise(info, error);
        });
    }

    void fail_display(const std::string& unit, AdFormat format, AdError error) {
        notify([info = info_of(unit, format), error = std::move(error)](Core& c) {
            c.events_of(info.format).display_failed.raise(info, error);
        });
    }

    // Parks the request while the service starts, refuses it before initialize(), ignores it for a
    // unit that is loading or holds an ad, or else sets a timer. An ignored request gets no loaded
    // or load_failed of its own. A full-screen ad on screen no longer counts as held, so the
    // unit's next ad can load meanwhile.
    void start_load(const std::string& unit, AdFormat format, ScreenPlace place) {
        if (!initialized && initializing) {
            // Asked for while the service starts: the load waits for it, as an SDK's does.
            after_init.push_back([this, unit, format, place] { start_load(unit, format, place); });
            return;
        }
        if (!initialized) {
            fail_load(unit, format, {kAdNotInitialized, "The service is not initialised"});
            return;
        }
        Unit& u = units[unit];
        if (u.loading || u.loaded) {
            // A view made again over an ad the unit holds shows it, as a new view would.
            if (!is_full_screen(format) && banners_show_on_load) {
                u.visible = true;
                put_banner_on_screen(unit);
            }
            return;
        }
        u.format = format;
        u.place = place;
        u.loading = true;
        u.failed = false;
        if (!is_full_screen(format) && banners_show_on_load) u.visible = true;
        // The timer takes a copy, so set_behaviour() during the wait changes neither this load's
        // latency nor its chance to fill. At now = 3.0 with the default 0.5 s, finish_load() is
        // due at 3.5.
        const AdFormatBehaviour b = behaviour.format(format);
        at(now + b.load_latency, [this, unit, b] { finish_load(unit, b); });
    }

    void finish_load(const std::string& unit, const AdFormatBehaviour& b) {
        Unit& u = units[unit];
        u.loading = false;
        // Drawn for every load, so one format's fill rate does not shift the others' draws.
        const float draw = random.value();
        // A rate of 1 fills whatever the draw; at 0.25 a draw of 0.2 fills and one of 0.6 fails.
        const bool filled = b.fill_rate >= 1.0 || draw < b.fill_rate;
        if (!filled) {
            u.failed = true;
            fail_load(unit, u.format, {b.error_code, "No ad to show"});
            return;
        }
        u.loaded = true;
        notify([info = info_of(unit, u.format)](Core& c) {
            c.events_of(info.format).loaded.raise(info);
        });
        if (!is_full_screen(u.format) && u.visible) put_banner_on_screen(unit);
    }

    // Starts one banner impression. It does nothing while the banner is up, so a repeated show()
    // does not pay twice, and nothing before the ad has loaded; finish_load() then calls it again.
    // The revenue comes from the behaviour in force now, not from the load's copy.
    void put_banner_on_screen(const std::string& unit) {
        Unit& u = units[unit];
        if (u.on_screen || !u.loaded) return;
        u.on_screen = true;
        const double usd = behaviour.format(u.format).revenue;
        notify([info = info_of(unit, u.format), usd](Core& c) {
            c.events_of(info.format).displayed.raise(info);
            c.owner->raise_revenue(info, usd);
        });
    }

    // For a banner this only records the wish in visible, so it may come before the load and does
    // not fail. A full-screen ad needs a loaded ad and a free screen, or the request ends in
    // display_failed.
    void start_show(const std::string& unit, AdFormat format) {
        if (!is_full_screen(format)) {
            Unit& u = units[unit];
            if (!u.loading && !u.loaded && !u.failed) {
                u.format = format;
                u.place = usual_place(format);
            }
            u.visible = true;
            put_banner_on_screen(unit);
            return;
        }
        const auto found = units.find(unit);
        // Tested before the busy screen: showing a unit again while its only ad is up gives
        // AD_NOT_READY, as loaded was cleared. AD_ALREADY_SHOWING means the unit has an ad
        // waiting, which it keeps.
        if (found == units.end() || !found->second.loaded) {
            fail_display(unit, format, {kAdNotReady, "No ad is ready for this unit"});
            return;
        }
        if (!full_screen_unit.empty()) {
            fail_display(unit, format, {kAdAlreadyShowing, "Another ad is on screen"});
            return;
        }
        Unit& u = found->second;
        u.loaded = false;
        u.on_screen = true;
        const uint64_t token = ++u.show_token;
        full_screen_unit = unit;
        const AdFormatBehaviour b = behaviour.format(u.format);
        u.close_at = now + b.show_seconds;
        notify([info = info_of(unit, u.format), usd = b.revenue](Core& c) {
            c.events_of(info.format).displayed.raise(info);
            c.owner->raise_revenue(info, usd);
            // The ad's screen covers the game: the app pauses until no ad covers it.
            c.engine.set_application_covered(c.network, true);
        });
        // The token ties this timer to its own showing. Take 5 s ads: one shown at 0 and closed by
        // the player at 2 leaves a timer due at 5. If the unit is shown again at 3, its token has
        // moved on, so the old timer does nothing and the new ad closes at 8.
        at(u.close_at, [this, unit, token] {
            const Unit& shown = units[unit];
            if (shown.on_screen && shown.show_token == token) close_full_screen(unit, true);
        });
    }

    // Ends a showing, from its timer or from the player's close. The guard makes a second close,
    // or one on a banner or idle unit, do nothing, so a showing posts hidden at most once. The
    // reward is raised before hidden, and the app is uncovered last.
    void close_full_screen(const std::string& unit, bool stood_full_time) {
        Unit& u = units[unit];
        if (!u.on_screen || !is_full_screen(u.format)) return;
        u.on_screen = false;
        full_screen_unit.clear();
        const bool earned = stood_full_time && u.format == AdFormat::Rewarded;
        notify([info = info_of(unit, u.format), earned](Core& c) {
            if (earned) c.events_of(info.format).reward_earned.raise(info, AdReward{});
            c.events_of(info.format).hidden.raise(info);
            c.engine.set_application_covered(c.network, false);
        });
    }

    AdEvents& events_of(AdFormat format) { return events[static_cast<size_t>(format)]; }

    // Needs the lock held. on_screen is tested first because a banner that is up is also loaded
    // and would read as Ready. A full-screen unit whose ad has closed reads as None if no further
    // load was made.
    AdUnitState state_of(const std::string& unit) const {
        const auto found = units.find(unit);
        if (found == units.end()) return AdUnitState::None;
        const Unit& u = found->second;
        if (u.on_screen) return AdUnitState::Showing;
        if (u.loaded) return AdUnitState::Ready;
        if (u.loading) return AdUnitState::Loading;
        return u.failed ? AdUnitState::Failed : AdUnitState::None;
    }

    Engine& engine;
    const std::string network;
    const bool banners_show_on_load;
    AdService* owner = nullptr;
    std::array<AdEvents, kAdFormatCount> events;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    bool stop = false;
    bool tick_pending = false;
    double tick_time = 0;
    std::vector<std::function<void()>> commands;

    double now = 0;
    AdNetworkBehaviour behaviour;
    Random random;
    bool initialized = false;
    bool initializing = false;  // initialize() called, its latency not over yet
    std::vector<std::function<void()>> after_init;  // loads asked for meanwhile
    AdConfiguration config;
    std::map<std::string, Unit> units;
    // Unit id of the full-screen ad on screen, empty when there is none. Banners are not recorded
    // here, so they do not block a full-screen ad.
    std::string full_screen_unit;
    std::vector<Timer> timers;
    uint64_t next_sequence = 0;

    std::thread worker;  // last: started once everything above exists
};

// AdService ---------------------------------------------------------------------------------

AdService::AdService(Engine& engine, std::string network, const AdNetworkBehaviour& behaviour,
                     uint64_t seed, bool banners_show_on_load)
    : core_(std::make_shared<Core>(engine, std::move(network), behaviour, seed,
                                   banners_show_on_load)) {
    core_->owner = this;
    // The thread gets a plain pointer: a shared one would keep Core alive while run() loops, and
    // the destructor that stops the loop would not start. The engine's system holds a weak one, so
    // it does nothing once the service is gone.
    core_->worker = std::thread([core = core_.get()] { core->run(); });
    engine.add_system(Engine::SystemPhase::AfterUpdate,
                      [weak = std::weak_ptr<Core>(core_), &engine] {
                          if (const std::shared_ptr<Core> core = weak.lock())
                              core->tick(engine.foreground_real_time());
                      });
}

AdService::~AdService() = default;

const std::string& AdService::network_name() const {
    return core_->network;
}

void AdService::initialize(const std::string& key,
                           std::function<void(const AdConfiguration&)> on_initialized) {
    (void)key;  // a real service checks it; the simulated one accepts any
    core_->submit([c = core_.get(), done = std::move(on_initialized)] {
        if (!c->initialized) c->initializing = true;
        c->at(c->now + c->behaviour.init_latency, [c, done] {
            // Set before the waiting loads run, or start_load() would not start them. Their timers
            // can fire only after this closure returns, so on_initialized is posted ahead of their
            // results even at zero load latency.
            c->initialized = true;
            c->initializing = false;
            std::vector<std::function<void()>> waiting;
            waiting.swap(c->after_init);
            for (const auto& load : waiting) load();
            c->config.country_code = c->behaviour.country_code;
            c->notify([config = c->config, done](Core&) {
                if (done) done(config);
            });
        });
    });
}

bool AdService::is_initialized() const {
    std::lock_guard lock(core_->mutex);
    return core_->initialized;
}

AdConfiguration AdService::configuration() const {
    std::lock_guard lock(core_->mutex);
    return core_->config;
}

void AdService::load(AdFormat format, const std::string& unit, ScreenPlace place) {
    if (is_full_screen(format)) place = ScreenPlace::FullScreen;
    core_->submit([c = core_.get(), format, unit, place] { c->start_load(unit, format, place); });
}

void AdService::load(AdFormat format, const std::string& unit) {
    load(format, unit, usual_place(format));
}

bool AdService::is_ready(const std::string& unit) const {
    std::lock_guard lock(core_->mutex);
    const auto found = core_->units.find(unit);
    return found != core_->units.end() && found->second.loaded && !found->second.on_screen;
}

void AdService::show(AdFormat format, const std::string& unit) {
    core_->submit([c = core_.get(), format, unit] { c->start_show(unit, format); });
}

void AdService::hide(const std::string& unit) {
    core_->submit([c = core_.get(), unit] {
        const auto found = c->units.find(unit);
        if (found == c->units.end() || is_full_screen(found->second.format)) return;
        // loaded stays set, so a later show() brings the same ad back without a load and counts a
        // new impression. A banner hidden while loading finishes its load without appearing.
        found->second.visible = false;
        found->second.on_screen = false;
    });
}

void AdService::close(const std::string& unit) {
    core_->submit([c = core_.get(), unit] {
        if (c->units.count(unit) != 0) c->close_full_screen(unit, false);
    });
}

void AdService::click(const std::string& unit) {
    core_->submit([c = core_.get(), unit] {
        const auto found = c->units.find(unit);
        if (found == c->units.end() || !found->second.on_screen) return;
        c->notify([info = c->info_of(unit, found->second.format)](Core& core) {
            core.events_of(info.format).clicked.raise(info);
        });
    });
}

std::vector<ShowingAd> AdService::showing() const {
    std::lock_guard lock(core_->mutex);
    std::vector<ShowingAd> out;
    // Units are not erased, so at() finds the one named here. An ad shown at 10 for 5 s reports 3
    // s left when the worker's clock is at 12.
    if (!core_->full_screen_unit.empty()) {
        const Core::Unit& u = core_->units.at(core_->full_screen_unit);
        out.push_back({core_->info_of(core_->full_screen_unit, u.format), ScreenPlace::FullScreen,
                       std::max(0.0, u.close_at - core_->now)});
    }
    for (const auto& [unit, u] : core_->units)
        if (u.on_screen && !is_full_screen(u.format))
            out.push_back({core_->info_of(unit, u.format), u.place, 0.0});
    return out;
}

AdUnitState AdService::state(const std::string& unit) const {
    std::lock_guard lock(core_->mutex);
    return core_->state_of(unit);
}

std::vector<AdUnitStatus> AdService::units() const {
    std::lock_guard lock(core_->mutex);
    std::vector<AdUnitStatus> out;
    for (const auto& [unit, u] : core_->units)
        out.push_back({core_->info_of(unit, u.format), core_->state_of(unit)});
    return out;
}

AdEvents& AdService::events(AdFormat format) {
    return core_->events_of(format);
}

// Queued like the requests, so loads asked for earlier in the same frame still use the old
// behaviour. A full-screen ad already up keeps its closing time.
void AdService::set_behaviour(const AdNetworkBehaviour& behaviour) {
    core_->submit([c = core_.get(), behaviour] { c->behaviour = behaviour; });
}

void AdService::show_debugger() {
    if (debugger_visible_) return;
    debugger_visible_ = true;
    log(core_->network + " ad service: debugging screen opened");
}

void AdService::hide_debugger() {
    debugger_visible_ = false;
}

bool AdService::debugger_visible() const {
    return debugger_visible_;
}

// The two services ----------------------------------------------------------------------------

MediationService::MediationService(Engine& engine, const AdNetworkBehaviour& behaviour,
                                   uint64_t seed)
    : AdService(engine, "mediation", behaviour, seed, /*banners_show_on_load=*/false) {}

Event<const AdInfo&, double>& MediationService::revenue_paid(AdFormat format) {
    return revenue_paid_[static_cast<size_t>(format)];
}

void MediationService::raise_revenue(const AdInfo& info, double usd) {
    revenue_paid(info.format).raise(info, usd);
}

DirectAdNetwork::DirectAdNetwork(Engine& engine, const AdNetworkBehaviour& behaviour, uint64_t seed)
    : AdService(engine, "direct", behaviour, seed, /*banners_show_on_load=*/true) {}

Event<const AdInfo&, const AdValue&>& DirectAdNetwork::paid(AdFormat format) {
    return paid_[static_cast<size_t>(format)];
}

void DirectAdNetwork::raise_revenue(const AdInfo& info, double usd) {
    // Dollars to micro-units: 0.004 becomes 4000. Rounding matters because the floating-point
    // product can land just under a whole number, where a cast would lose one unit.
    paid(info.format).raise(info, AdValue{std::llround(usd * 1e6), "USD"});
}

// The run's services --------------------------------------------------------------------------

namespace {

struct AdServices {
    AdServices() {
        Engine& engine = Engine::current();
        const AdBehaviour behaviour = load_ad_behaviour();
        // From a copy of the game's random source: reproducible with the game's seed, and
        // the game's own sequence is left as it was.
        Random game_copy = engine.random();
        const uint64_t seed = game_copy.next_u64();
        mediation = std::make_unique<MediationService>(engine, behaviour.mediation, seed);
        // The constant turns the same draw into a different seed, so the two services do not share
        // one sequence of fill draws.
        direct = std::make_unique<DirectAdNetwork>(engine, behaviour.direct,
                                                   seed ^ 0x9e3779b97f4a7c15ULL);
    }
    std::unique_ptr<MediationService> mediation;
    std::unique_ptr<DirectAdNetwork> direct;
};

}  // namespace

MediationService& MediationService::current() {
    return *Engine::current().service<AdServices>().mediation;
}

DirectAdNetwork& DirectAdNetwork::current() {
    return *Engine::current().service<AdServices>().direct;
}

MediationService* MediationService::find() {
    AdServices* services = Engine::current().find_service<AdServices>();
    return services != nullptr ? services->mediation.get() : nullptr;
}

DirectAdNetwork* DirectAdNetwork::find() {
    AdServices* services = Engine::current().find_service<AdServices>();
    return services != nullptr ? services->direct.get() : nullptr;
}

}  // namespace wp
