#include "core/PlayerDataController.h"

#include <stdexcept>
#include <vector>

#include "core/PlayerData.h"
#include "core/PlayerRecordCodec.h"
#include "platform/audio/audio_settings.h"
#include "platform/engine/engine.h"
#include "platform/store/atomic_file.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"

wp::StaticRef<PlayerDataController> PlayerDataController::Instance;

namespace {

PlayerDefaultData FromAuthoring(const DataContainerPlayer& a) {
    PlayerDefaultData d;
    d.ID = a.ID;
    d.isLocked = a.isLocked;
    d.Hunger = a.Hunger;
    d.Thirst = a.Thirst;
    d.UnlockPrice = a.UnlockPrice;
    d.Health = a.Health;
    d.Damage = a.Damage;
    return d;
}

}  // namespace

void PlayerDataController::awake() {
    Instance = this;
    Load();
    wp::Engine::current().dont_destroy_on_load(game_object());
}

void PlayerDataController::ConnectAudioSwitches() {
    wp::AudioSwitches saved;
    std::vector<uint8_t> bytes;
    PlayerDataSerializeable record;
    const std::string path = wp::persistent_data_path() + kFileName;
    if (wp::file_exists(path) && wp::read_file(path, bytes, nullptr) &&
        PlayerRecordCodec::Decode(bytes, record, nullptr))
        saved = {record.isSoundOn, record.isMusicOn};
    wp::AudioSettings::current()->set_source([saved] {
        if (!Instance.alive()) return saved;
        const PlayerDataSerializeable& r = Instance->playerData;
        return wp::AudioSwitches{r.isSoundOn, r.isMusicOn};
    });
}

std::string PlayerDataController::FilePath() const {
    return wp::persistent_data_path() + fileName;
}

const PlayerData& PlayerDataController::Authoring() const {
    const wp::GameObject* object = PlayerDataObject.get();
    const PlayerData* data = object != nullptr ? object->get_component<PlayerData>() : nullptr;
    if (data == nullptr) throw std::runtime_error("the player data store has no authoring data");
    return *data;
}

void PlayerDataController::Load() {
    const std::string path = FilePath();
    if (!wp::file_exists(path)) {
        LoadSaveDeafultData();
        return;
    }
    try {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!wp::read_file(path, bytes, &error)) throw std::runtime_error(error);
        wp::log("Path " + wp::persistent_data_path() + fileName);
        PlayerDataSerializeable read;
        if (!PlayerRecordCodec::Decode(bytes, read, &error))
            throw std::runtime_error("the save file does not read: " + error);
        playerData = std::move(read);
        LoadSaveData();
    } catch (const std::exception& e) {
        wp::log_error(std::string(e.what()) + "; rebuilding the player record");
        LoadSaveDeafultData();
    }
}

void PlayerDataController::LoadSaveDeafultData() {
    playerData = PlayerDataSerializeable{};
    const PlayerData& authoring = Authoring();
    playerData.PlayerGold = authoring.PlayerGold;
    playerData.PlayerList = {};
    for (const DataContainerPlayer& a : authoring.PlayerList)
        playerData.PlayerList.Add(FromAuthoring(a));
    Save();
}

void PlayerDataController::LoadSaveData() {
    const PlayerData& authoring = Authoring();
    const int stored = playerData.PlayerList.Count();
    const int authored = static_cast<int>(authoring.PlayerList.size());
    for (int index = stored; index < authored; ++index)
        playerData.PlayerList.Add(FromAuthoring(authoring.PlayerList[static_cast<size_t>(index)]));
}

void PlayerDataController::Save() {
    std::vector<uint8_t> bytes;
    PlayerRecordCodec::Encode(playerData, bytes);
    const wp::WriteResult result = wp::write_file_atomic(FilePath(), bytes, flushOnSave);
    if (!result.ok) throw std::runtime_error("saving the player record failed: " + result.error);
}
