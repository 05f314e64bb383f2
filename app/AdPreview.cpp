/*
 * Shows ads straight from the mediation service, driven by a single component that the engine
 * keeps across scenes. StartAdPreview adds an engine system that waits for an active scene and
 * then, once, creates the component from the chosen names. The component's start() connects the
 * log lines and initialises the service; its update() polls the service, first to load every
 * format, then to show full-screen ads as they become ready. The unit name built from the format
 * ties the load, the ready check and the show together.
 */
#include "app/AdPreview.h"

#include <memory>
#include <set>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/ad_service.h"
#include "platform/store/debug_log.h"

namespace {

constexpr wp::AdFormat kFormats[] = {
    wp::AdFormat::Interstitial, wp::AdFormat::Rewarded,        wp::AdFormat::AppOpen,
    wp::AdFormat::TopBanner,    wp::AdFormat::MediumRectangle, wp::AdFormat::AdaptiveBanner,
};

std::string UnitOf(wp::AdFormat format) {
    return "preview-" + std::string(wp::ad_format_name(format));
}

class AdPreview : public wp::Component {
public:
    // One entry per matching name, repeats included; an entry's index is its key in shown_.
    // start() reads the list, so it must be filled in before that.
    std::vector<wp::AdFormat> formats;
    bool debugger = false;

    void start() override {
        wp::MediationService& service = wp::MediationService::current();
        // The handlers are added before initialize(), so that an event reported during or after it
        // already finds them.
        for (const wp::AdFormat format : formats) {
            wp::AdEvents& e = service.events(format);
            e.displayed.add(this, &AdPreview::OnDisplayed);
            e.clicked.add(this, &AdPreview::OnClicked);
            e.hidden.add(this, &AdPreview::OnHidden);
            e.reward_earned.add(this, &AdPreview::OnReward);
        }
        service.initialize("preview", nullptr);
        if (debugger) service.show_debugger();
    }

    void update() override {
        wp::MediationService& service = wp::MediationService::current();
        // Loading has to wait for the service, so each frame ends here until it is initialised.
        if (!service.is_initialized()) return;
        if (!loaded_) {
            loaded_ = true;
            for (const wp::AdFormat format : formats) {
                service.load(format, UnitOf(format));
                // The other formats are shown right after their load, with no ready check;
                // full-screen ones wait for the loop below.
                if (!wp::is_full_screen(format)) service.show(format, UnitOf(format));
            }
        }
        // shown_ holds indexes, not formats: with "rewarded" given twice, entries 0 and 1 each get
        // their own load and show call, though they share one unit.
        for (size_t i = 0; i < formats.size(); ++i) {
            if (!wp::is_full_screen(formats[i]) || shown_.count(i) != 0) continue;
            if (!service.is_ready(UnitOf(formats[i]))) continue;
            // Marked before the call, so the entry is not asked for again, whatever comes of the
            // show.
            shown_.insert(i);
            service.show(formats[i], UnitOf(formats[i]));
        }
    }

    void on_application_pause(bool paused) override {
        wp::log(paused ? "ad preview: application paused" : "ad preview: application resumed");
    }

private:
    static void Say(const wp::AdInfo& info, const char* what) {
        wp::log("ad preview: " + std::string(wp::ad_format_name(info.format)) + " " + what);
    }
    void OnDisplayed(const wp::AdInfo& info) { Say(info, "displayed"); }
    void OnClicked(const wp::AdInfo& info) { Say(info, "clicked"); }
    void OnHidden(const wp::AdInfo& info) { Say(info, "hidden"); }
    void OnReward(const wp::AdInfo& info, const wp::AdReward&) { Say(info, "reward earned"); }

    bool loaded_ = false;
    std::set<size_t> shown_;
};

}  // namespace

std::vector<std::string> AdPreviewChoices() {
    std::vector<std::string> names;
    for (const wp::AdFormat format : kFormats) names.emplace_back(wp::ad_format_name(format));
    names.emplace_back("debugger");
    return names;
}

void StartAdPreview(wp::Engine& engine, const std::vector<std::string>& what) {
    if (what.empty()) return;
    auto pending = std::make_shared<bool>(true);
    // The list is copied because the system runs after this function has returned. The flag is
    // shared, so copies of the callback agree on whether the object has been made.
    engine.add_system(wp::Engine::SystemPhase::AfterUpdate, [&engine, pending, what] {
        if (!*pending || engine.active_scene() == nullptr) return;
        *pending = false;
        wp::GameObject* object = engine.create_object("AdPreview");
        engine.dont_destroy_on_load(object);
        object->add_component_with<AdPreview>([&what](AdPreview& preview) {
            for (const std::string& name : what) {
                if (name == "debugger") preview.debugger = true;
                for (const wp::AdFormat format : kFormats)
                    if (wp::ad_format_name(format) == name) preview.formats.push_back(format);
            }
        });
    });
}
