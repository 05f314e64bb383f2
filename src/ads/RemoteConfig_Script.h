// Remote configuration: once per run, fetches the settings document and copies it into the
// ad settings of MaxAdManager::Instance and into the two cross-promotion switches here,
// then moves every placement but the medium rectangle to the mediation service on Russian
// and generic-Chinese devices. Progress goes to the debug log only.
//
// Start-up: a dependency check when first run; when the service is available, empty
// defaults, then one fetch with a cache age of 0; its completion, on the main thread, reads
// the last fetch's status and, on success, activates the document and applies it.
//
// A delivered value of the wrong kind keeps the setting's previous value, with one error
// line naming the key, and the keys after it are still applied: a boolean is "true" or
// "false" (any case; "1" or a number is not one), "_playerHealthString" a decimal number,
// "_gamePlayAdTimeString" a whole number of seconds from kMinAdTime to kMaxAdTime.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/static_ref.h"
#include "platform/services/remote_config.h"

class RemoteConfig_Script : public wp::Component {
public:
    static wp::StaticRef<RemoteConfig_Script> Instance;

    // Bounds of the in-play interstitial interval a remote value may set: shorter would
    // show an interstitial every few seconds, longer would in effect switch them off.
    static constexpr double kMinAdTime = 1;  // [Units: s]
    static constexpr double kMaxAdTime = 3600;  // [Units: s]

    // Completes once FetchComplete has run for the fetch that returned it.
    class FetchTask {
    public:
        bool IsCompleted() const { return *done_; }

    private:
        friend class RemoteConfig_Script;
        std::shared_ptr<bool> done_ = std::make_shared<bool>(false);
    };

    // Cross-promotion switches, read by the landscape and native-style panels.
    bool disableLandscapeCP = false;
    bool disableNativeCP = false;
    wp::DependencyStatus dependencyStatus = wp::DependencyStatus::UnavailableOther;

    // The DebugLog buffer: its newest text, at most kMaxLogSize bytes.
    std::string logText;
    static constexpr int kMaxLogSize = 16382;
    glm::vec2 scrollViewVector{0, 0};  // DebugLog scrolls it to the end

    void awake() override;
    void start() override;

    // On a Russian or generic-Chinese device, every placement but the medium rectangle
    // (and the top banner beside it) from the mediation service.
    void languagesSetting();
    // Starts a fetch that always asks the server.
    FetchTask FetchDataAsync();
    // Applies the active values to the ad settings and the switches, then the language
    // rule unless the settings just applied disable it.
    void DisplayData();
    // Writes `s` to the debug log and appends it to logText, dropping the oldest text.
    void DebugLog(std::string_view s);

private:
    void InitializeService();
    void FetchComplete(wp::FetchOutcome outcome);
    wp::RemoteConfig& Service() const;
    // The boolean of `key`, or `previous` with one error line when it is of another kind.
    bool ReadBool(std::string_view key, bool previous) const;
};
