// A settings document is outside input: any bytes must give a table of values or an error,
// never a crash. Every value of a table that reads is then read both ways, as the game
// reads them, and the table is applied as the game applies a fetched one: the ad switches,
// the two number settings and the cross-promotion switches, then the in-play interstitial
// interval as the play scene reads it, which must be a whole number of seconds within its
// bounds whatever the document said.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ScratchFolder.h"
#include "ads/MaxAdManager.h"
#include "ads/RemoteConfig_Script.h"
#include "gameplay/WholeNumber.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/services/remote_config.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "scenes/GameScenes.h"

namespace {

RemoteConfig_Script* script = nullptr;

// The start-up survivors (the ad facade among them) and the settings script, which is
// never started here: its fetch would replace the table under test.
wp::Engine& TheEngine() {
    static wp::Engine* engine = [] {
        wp::set_persistent_data_path(fuzz_support::ScratchFolder().string());
        auto* e = new wp::Engine(1);
        e->add_scene("StartUp", [](wp::Scene& s) {
            GameScenes::CreateStartUpSurvivors(s);
            wp::GameObject* holder = s.create_object("RemoteConfig");
            holder->set_active(false);
            script = holder->add_component<RemoteConfig_Script>();
        });
        e->load_scene("StartUp");
        e->run_frame(1.0 / 60);
        return e;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto values = wp::parse_remote_config(text, &error);
    if (!values) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const auto& [key, value] : *values) {
        const wp::RemoteValue v(value, wp::RemoteValue::Source::Remote);
        try {
            (void)v.as_bool();
        } catch (const wp::RemoteValueError&) {
        }
        if (v.as_string() != value) __builtin_trap();
    }

    const wp::LogCapture quiet;
    wp::Engine& engine = TheEngine();
    MaxAdManager& ads = *MaxAdManager::Instance;
    // Each input starts from the shipped values, so a finding reproduces on its own.
    ads._gamePlayAdTimeString = "80";
    ads._playerHealthString = "100";
    wp::engine_remote_config(engine).set_defaults(*values);
    script->DisplayData();
    const int seconds = WholeNumber::Parse(ads._gamePlayAdTimeString);
    if (seconds < RemoteConfig_Script::kMinAdTime || seconds > RemoteConfig_Script::kMaxAdTime)
        __builtin_trap();
    for (const auto& [key, value] : *values) {
        std::string line = key;
        line += '=';
        line += value;
        script->DebugLog(line);
    }
    if (script->logText.size() > static_cast<size_t>(RemoteConfig_Script::kMaxLogSize))
        __builtin_trap();
    return 0;
}
