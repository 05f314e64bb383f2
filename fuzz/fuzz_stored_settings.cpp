// Stored settings are outside input: the settings database is a file in the data folder
// that a damaged disk, an older or newer build or a hand edit may have filled with anything.
// Every key the game reads back gets a fuzzed kind and value (or is left out), and the
// components that read them run on them as the game runs them: the daily reward (its count
// and its stamp, then a collection), the video rewards counting completed videos, the level
// map, the level activation of the play scene, the cut scene, the tutorial's check, a won
// level's next step and the self-contained level switcher. A damaged value may log its line
// and fall back; nothing may crash, report undefined behaviour, hang, show no level or lock
// the first one.
//
// The components run in one small scene rather than the game's own scenes: building those
// (navigation mesh, physics, the whole interface) runs a few inputs a second, this runs
// hundreds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ScratchFolder.h"
#include "ads/MaxAdManager.h"
#include "gameplay/GpRewardHandler.h"
#include "gameplay/LevelComplete.h"
#include "menu/ButtonRewardSystem.h"
#include "menu/DailyRewardScript.h"
#include "menu/DayCollectStamp.h"
#include "menu/LevelUnlocker.h"
#include "menu/MmenuManager.h"
#include "missions/CutScenecotroller.h"
#include "missions/GameLevelCallHandler.h"
#include "missions/LevelManager_sk.h"
#include "missions/Tutorial.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "platform/store/prefs.h"
#include "platform/system/local_clock.h"
#include "platform/ui/button_widget.h"
#include "platform/ui/ui_screen.h"
#include "scenes/GameScenes.h"
#include "scenes/MainMenuParts.h"

namespace {

// Every key the game reads back from the store.
constexpr std::string_view kKeys[] = {
    "CurrentLevsls", "CompleteLevels", "DayCheck",  "DayCollectStamp", "ButtonCount_0",
    "ButtonCount_1", "ButtonCount_2",  "Tutorial",  "Selected Level",  "CutScene1",
    "CutScene2",     "CutScene3",      "CutScene4", "CutScene5",
};
constexpr int kLevels = 5;

// The stamp's reader on its own: any text reads as a time within the calendar or as
// none, and a time read is written back to a text that reads as the same time.
void CheckStamp(const std::string& text) {
    const auto at = DayCollectStamp::Decode(text);
    if (!at) return;
    if (*at < 0 || *at > DayCollectStamp::kMaxTicks) std::abort();
    if (DayCollectStamp::Decode(DayCollectStamp::Encode(*at)) != at) std::abort();
}

// Writes the fuzzed values: per record a key, a kind (int, float, string, or none) and a
// value. Ints are the game's own kind for every key but the stamp; the other kinds stand
// for a setting whose kind changed between versions, and a near-now stamp for a collection
// within the last day.
void StoreValues(FuzzedDataProvider& in) {
    while (in.remaining_bytes() > 0) {
        const std::string_view key =
            kKeys[in.ConsumeIntegralInRange<size_t>(0, std::size(kKeys) - 1)];
        switch (in.ConsumeIntegralInRange(0, 4)) {
            case 0:
                wp::Prefs::set_int(key, in.ConsumeIntegral<int>());
                break;
            case 1:
                wp::Prefs::set_float(key, in.ConsumeFloatingPoint<float>());
                break;
            case 2: {
                const std::string text = in.ConsumeRandomLengthString(40);
                if (key == DailyRewardScript::kStampKey) CheckStamp(text);
                wp::Prefs::set_string(key, text);
                break;
            }
            case 3:
                wp::Prefs::set_string(
                    key, DayCollectStamp::Encode(wp::local_now() -
                                                 in.ConsumeIntegral<uint32_t>() *
                                                     int64_t{wp::kTicksPerSecond / 1000}));
                break;
            default:
                wp::Prefs::delete_key(key);
        }
    }
}

struct Readers {
    MmenuManager* menu = nullptr;
    LevelUnlocker* map = nullptr;
    GameLevelCallHandler* levels = nullptr;
    LevelManager_sk* switcher = nullptr;
    LevelComplete* complete = nullptr;
};
Readers readers;

std::vector<wp::Handle<wp::GameObject>> Roots(wp::Scene& s, const std::string& name, int n) {
    std::vector<wp::Handle<wp::GameObject>> roots;
    roots.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) roots.emplace_back(s.create_object(name + std::to_string(i)));
    return roots;
}

// The menu's reward pop-ups as the main menu builds them, the level map with one button
// per level, and the play scene's readers, each with the objects it works on.
void Build(wp::Scene& s) {
    if (!MaxAdManager::Instance.alive()) GameScenes::CreateStartUpSurvivors(s);
    readers = {};
    readers.menu =
        s.create_object("MenuManager")->add_component_with<MmenuManager>([](MmenuManager& m) {
            m.playerdataController = GameScenes::PlayerDataStoreTemplate();
        });
    s.create_object("RewardHandler")->add_component<GpRewardHandler>();
    const GameScenes::MenuUi ui{s, s.create_object("Canvas")};
    using Sub = MmenuManager::SubMenuNames;
    MmenuManager& menu = *readers.menu;
    menu.subMenusList.resize(MmenuManager::kSubMenuCount);
    for (size_t i = 0; i < static_cast<size_t>(MmenuManager::kSubMenuCount); ++i)
        menu.subMenusList[i] = ui.Panel("SubMenu" + std::to_string(i), "");
    menu.subMenusList[static_cast<size_t>(Sub::DAILY_REWARD_POPUP)] =
        MainMenuParts::BuildDailyRewardPopup(ui, menu);
    menu.subMenusList[static_cast<size_t>(Sub::Watch_Video)] =
        MainMenuParts::BuildWatchVideoPopup(ui, menu);

    wp::GameObject* map = s.create_object("LevelSelection");
    map->set_active(false);
    readers.map = map->add_component_with<LevelUnlocker>([&](LevelUnlocker& u) {
        for (int i = 0; i < kLevels; ++i) {
            const std::string n = std::to_string(i + 1);
            u.LevelBtn.emplace_back(
                s.create_object("LevelButton" + n, map)->add_component<wp::ButtonWidget>());
            u.Stars.emplace_back(s.create_object("LevelLocked" + n, map));
            u.goldStars.emplace_back(s.create_object("LevelOpen" + n, map));
            u.hover.emplace_back(s.create_object("LevelHover" + n, map));
        }
    });

    readers.levels = s.create_object("GameLevelCallHandler")
                         ->add_component_with<GameLevelCallHandler>([&](GameLevelCallHandler& h) {
                             h.level = Roots(s, "Level", kLevels);
                         });
    readers.switcher = s.create_object("LevelSwitcher")
                           ->add_component_with<LevelManager_sk>([&](LevelManager_sk& m) {
                               m.Levels = Roots(s, "SwitcherLevel", LevelManager_sk::LastLevel + 1);
                               m.LevelWinPanel = s.create_object("SwitcherWin");
                           });
    for (int level = 1; level <= kLevels; ++level) {
        wp::GameObject* waves = s.create_object("WaveManager" + std::to_string(level));
        waves->set_active(false);
        wp::GameObject* cutscene = s.create_object("CutScene" + std::to_string(level));
        cutscene->set_active(false);
        s.create_object("CutSceneController" + std::to_string(level))
            ->add_component_with<CutScenecotroller>([&](CutScenecotroller& c) {
                c.cutscene = cutscene;
                c.waveManager = waves;
                c.LevelNo = level;
            });
    }
    readers.complete =
        s.create_object("LevelWin")->add_component_with<LevelComplete>([](LevelComplete& c) {
            c.levelCount = kLevels;
        });
}

wp::Engine& TheEngine() {
    // One engine for the whole run, in the scratch folder; each input rebuilds its scene.
    static wp::Engine* engine = [] {
        wp::set_persistent_data_path(fuzz_support::ScratchFolder().string());
        auto* e = new wp::Engine(1);
        e->add_scene("Settings", Build);
        e->add_scene("GamePlay", [](wp::Scene& s) { s.create_object("Play"); });
        return e;
    }();
    return *engine;
}

void Frames(wp::Engine& engine, int n, double delta = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.run_frame(delta);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One zone for every run: the stamp's round trip is exact only away from a zone's
    // shifted hour, and a finding must reproduce on any machine.
    setenv("TZ", "UTC", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const wp::LogCapture quiet;
    wp::Engine& engine = TheEngine();
    wp::Prefs::clear_memory();
    wp::set_local_clock(*wp::parse_local_time("2027-01-01T10:00:00"));
    FuzzedDataProvider in(data, size);
    StoreValues(in);

    engine.load_scene("Settings");
    Frames(engine, 2);  // the daily reward, the level handlers and the cut scenes read theirs
    if (readers.levels->selectedLevel < 0 || readers.levels->selectedLevel >= kLevels) std::abort();
    (void)Tutorial::Completed();

    readers.menu->opendailyReward();
    // The player collects whichever day is offered, the doubled way on odd inputs.
    const char* how = size % 2 == 0 ? "Collect" : "Double";
    for (int day = 1; day <= 7; ++day) wp::press_button(engine, "Day" + std::to_string(day) + how);
    readers.menu->CloseSubMenu();

    readers.menu->Watchvideo();
    Frames(engine, 1);  // the video row reads its counts on its first frame
    for (int i = 0; i < 3; ++i) {
        ButtonRewardSystem::instance->OnButtonClicked(i);
        MaxAdManager::RewardedAdDoneEvent.raise();
    }
    readers.menu->CloseSubMenu();

    readers.map->game_object()->set_active(true);  // the map reads its key when it opens
    readers.map->OnMode();
    if (!readers.map->LevelBtn[0]->interactable()) std::abort();

    readers.switcher->LevelWin();
    readers.switcher->Next();
    readers.complete->Next();
    // The map brought any key past the last level back, and no win raises one past it.
    if (wp::Prefs::get_int("CompleteLevels") > kLevels - 1 ||
        wp::Prefs::get_int("CurrentLevsls") > kLevels - 1)
        std::abort();
    Frames(engine, 3);
    return 0;
}
