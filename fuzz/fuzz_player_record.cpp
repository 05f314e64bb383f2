// Feeds arbitrary bytes to the save-file reader, then does what the store does after a
// load: appends the authoring characters the file lacks (the merge), and writes. Whatever
// the reader accepts must survive the merge and a write, read back unchanged, and the
// second write must repeat the first byte for byte.
//
// A file that reads is then played: it becomes the save file of a scratch data folder, the
// game's player data store loads it, and what the menus do with a record runs on it: the
// character selection browses, equips and buys, the unlock pop-up and the out-of-cash
// figures, coins paid in the menu and won in play.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "ads/MaxAdManager.h"
#include "core/DataContainerPlayer.h"
#include "core/PlayerDataController.h"
#include "core/PlayerRecordCodec.h"
#include "gameplay/GameplayManger.h"
#include "menu/MmenuManager.h"
#include "menu/PlayerSelection.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/store/atomic_file.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "scenes/GameScenes.h"
#include "scenes/MainMenuParts.h"

namespace {

// Floats by their bits: a NaN read from a file must come back as the same NaN.
bool SameEntry(const PlayerDefaultData& a, const PlayerDefaultData& b) {
    return a.ID == b.ID && a.UnlockPrice == b.UnlockPrice &&
           std::bit_cast<uint32_t>(a.Health) == std::bit_cast<uint32_t>(b.Health) &&
           std::bit_cast<uint32_t>(a.Damage) == std::bit_cast<uint32_t>(b.Damage) &&
           std::bit_cast<uint32_t>(a.Thirst) == std::bit_cast<uint32_t>(b.Thirst) &&
           std::bit_cast<uint32_t>(a.Hunger) == std::bit_cast<uint32_t>(b.Hunger) &&
           a.isLocked == b.isLocked;
}

bool SameRecord(const PlayerDataSerializeable& a, const PlayerDataSerializeable& b) {
    if (a.PlayerGold != b.PlayerGold || a.PlayerCash != b.PlayerCash ||
        a.CurrentSelectedPlayer != b.CurrentSelectedPlayer ||
        a.SelectedPlayer_temp != b.SelectedPlayer_temp || a.CurrentMode != b.CurrentMode ||
        a.isSoundOn != b.isSoundOn || a.isMusicOn != b.isMusicOn ||
        a.issoundwithMusic != b.issoundwithMusic ||
        a.PlayerList.capacity() != b.PlayerList.capacity() ||
        a.PlayerList.version() != b.PlayerList.version() ||
        a.PlayerList.Count() != b.PlayerList.Count())
        return false;
    for (int32_t i = 0; i < a.PlayerList.Count(); ++i)
        if (!SameEntry(a.PlayerList[i], b.PlayerList[i])) return false;
    return true;
}

// An authoring list a few characters longer than the list read, so the merge appends; how
// many more comes from the input's last byte (0 to 8).
std::vector<DataContainerPlayer> AuthoringFor(const PlayerDataSerializeable& read,
                                              const uint8_t* data, size_t size) {
    const size_t extra = size > 0 ? data[size - 1] % 9 : 0;
    std::vector<DataContainerPlayer> authoring(static_cast<size_t>(read.PlayerList.Count()) +
                                               extra);
    for (size_t i = 0; i < authoring.size(); ++i) {
        const int n = static_cast<int>(i);
        authoring[i] = {"c", n, 100 * n, 1.5f * static_cast<float>(n), 2, 3, 4, n % 2 == 0};
    }
    return authoring;
}

namespace fs = std::filesystem;

MmenuManager* menu = nullptr;
GameplayManger* play = nullptr;

// The menu manager with its player data store, the character selection and the
// out-of-cash pop-up, as the main menu builds them.
void BuildMenu(wp::Scene& s) {
    if (!MaxAdManager::Instance.alive()) GameScenes::CreateStartUpSurvivors(s);
    menu = s.create_object("MenuManager")->add_component_with<MmenuManager>([](MmenuManager& m) {
        m.playerdataController = GameScenes::PlayerDataStoreTemplate();
    });
    const GameScenes::MenuUi ui{s, s.create_object("Canvas")};
    using Sub = MmenuManager::SubMenuNames;
    menu->menusList = {ui.Panel("MainMenuPanel", ""),
                       MainMenuParts::BuildCharacterSelection(ui, *menu),
                       ui.Panel("LevelSelection", "")};
    menu->subMenusList.resize(MmenuManager::kSubMenuCount);
    for (size_t i = 0; i < menu->subMenusList.size(); ++i)
        menu->subMenusList[i] = ui.Panel("SubMenu" + std::to_string(i), "");
    menu->subMenusList[static_cast<size_t>(Sub::OUT_OF_CASH)] =
        MainMenuParts::BuildOutOfCashPopup(ui, *menu);
    // Inactive: only its coin payment runs, as the win panel calls it.
    wp::GameObject* object = s.create_object("GameplayManger");
    object->set_active(false);
    play = object->add_component<GameplayManger>();
}

wp::Engine& TheEngine() {
    // One engine for the whole run, in the scratch folder; never destroyed, as the folder.
    static wp::Engine* engine = [] {
        wp::set_persistent_data_path(fuzz_support::ScratchFolder().string());
        auto* e = new wp::Engine(1);
        e->add_scene("MainMenu", BuildMenu);
        return e;
    }();
    return *engine;
}

void Play(std::span<const uint8_t> file) {
    const wp::LogCapture quiet;
    wp::Engine& engine = TheEngine();
    const std::string path = wp::persistent_data_path() + "/" + PlayerRecordCodec::kFileName;
    std::error_code ignored;
    fs::remove(path + ".bak", ignored);
    if (!wp::write_file_atomic(path, file, false).ok) std::abort();
    // The store outlives scenes: the one of the previous input goes, so this one loads.
    if (PlayerDataController::Instance.alive()) {
        engine.destroy(PlayerDataController::Instance->game_object());
        engine.run_frame(1.0 / 60);
    }
    engine.load_scene("MainMenu");
    engine.run_frame(1.0 / 60);
    // Coins first, on the coins the file holds; then the purchases spend them.
    menu->AddGold(300);
    play->AddCoin(200);
    menu->showMenu(MmenuManager::MenuNames::CHARACTER_SELECTION);
    engine.run_frame(1.0 / 60);
    if (PlayerSelection::Instance.alive()) {
        PlayerSelection& selection = *PlayerSelection::Instance;
        for (int i = 0; i < 3; ++i) {
            selection.NextPlayer();
            menu->openPlayerUnlockPopup();
            selection.Unlock();
            selection.EuiptThisPlayer();
        }
        selection.PreviousPlayer();
    }
    engine.run_frame(1.0 / 60);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlayerDataSerializeable first;
    if (!PlayerRecordCodec::Decode(std::span<const uint8_t>(data, size), first)) return 0;

    const PlayerDataSerializeable read = first;
    const std::vector<DataContainerPlayer> authoring = AuthoringFor(first, data, size);
    PlayerDataController::AppendMissingCharacters(first.PlayerList, authoring);
    if (first.PlayerList.Count() != static_cast<int32_t>(authoring.size())) std::abort();
    for (int32_t i = 0; i < read.PlayerList.Count(); ++i)
        if (!SameEntry(first.PlayerList[i], read.PlayerList[i])) std::abort();
    if (first.PlayerList.capacity() < first.PlayerList.Count()) std::abort();

    std::vector<uint8_t> written;
    PlayerRecordCodec::Encode(first, written);
    PlayerDataSerializeable second;
    if (!PlayerRecordCodec::Decode(written, second)) std::abort();
    if (!SameRecord(first, second)) std::abort();

    std::vector<uint8_t> rewritten;
    PlayerRecordCodec::Encode(second, rewritten);
    if (rewritten != written) std::abort();

    Play(std::span<const uint8_t>(data, size));
    return 0;
}
