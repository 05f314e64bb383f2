#include "core/PlayerDataController.h"

#include <stdexcept>
#include <vector>

#include "core/PlayerData.h"
#include "core/PlayerRecordCodec.h"
#include "platform/audio/audio_settings.h"
#include "platform/engine/engine.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "platform/store/debug_log.h"
#include "platform/store/persistent_data.h"
#include "platform/store/regular_file.h"

wp::StaticRef<PlayerDataController> PlayerDataController::Instance;

namespace {

// How many unreadable save files are kept beside the new one.
constexpr int kUnreadableKept = 3;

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
    // Before the load: its save may throw, and the store must outlive this scene even then.
    wp::Engine::current().dont_destroy_on_load(game_object());
    Load();
}

void PlayerDataController::ConnectAudioSwitches() {
    wp::AudioSwitches saved;
    std::vector<uint8_t> bytes;
    PlayerDataSerializeable record;
    const std::string path = wp::persistent_data_path() + "/" + PlayerRecordCodec::kFileName;
    if (wp::read_file(path, bytes, nullptr, PlayerRecordCodec::kMaxFileBytes) &&
        PlayerRecordCodec::Decode(bytes, record, nullptr))
        saved = {record.isSoundOn, record.isMusicOn};
    wp::AudioSettings::current().set_source([saved] {
        if (!Instance.alive()) return saved;
        const PlayerDataSerializeable& r = Instance->playerData;
        return wp::AudioSwitches{r.isSoundOn, r.isMusicOn};
    });
}

std::string PlayerDataController::FilePath() const {
    return wp::persistent_data_path() + fileName;
}

std::string PlayerDataController::BackupPath() const {
    return FilePath() + ".bak";
}

const PlayerData& PlayerDataController::Authoring() const {
    const wp::GameObject* object = PlayerDataObject.get();
    const PlayerData* data = object != nullptr ? object->get_component<PlayerData>() : nullptr;
    if (data == nullptr) throw std::runtime_error("the player data store has no authoring data");
    return *data;
}

bool PlayerDataController::ReadRecord(const std::string& path, bool logPath,
                                      PlayerDataSerializeable& out, std::string& error) const {
    wp::FileReader file;
    if (!file.open(path, &error)) return false;
    if (logPath) wp::log("Path " + wp::persistent_data_path() + fileName);
    std::vector<uint8_t> bytes;
    if (!file.read_all(bytes, &error, PlayerRecordCodec::kMaxFileBytes)) return false;
    if (PlayerRecordCodec::Decode(bytes, out, &error)) return true;
    error = path + " is not a player record: " + error;
    return false;
}

void PlayerDataController::Load() {
    const std::string path = FilePath();
    // Left by a crash in the middle of a save; the file itself is whole.
    wp::remove_stale_temporaries(path);
    wp::remove_stale_temporaries(BackupPath());
    fileIsGood = false;
    // Only a name with nothing at all behind it is "no save". Anything else that stands
    // there (a dangling link, a folder, a FIFO) fails to read below and is set aside, so
    // the backup is loaded rather than replaced by a fresh record at the next save.
    if (!wp::name_taken(path)) {
        LoadSaveDeafultData();
        return;
    }

    PlayerDataSerializeable read;
    std::string error;
    if (ReadRecord(path, true, read, error)) {
        fileIsGood = true;
        TakeLoaded(std::move(read));
        return;
    }

    // The file does not read. It may be a passing read error or a reader fault rather than
    // a damaged file, so it is kept under another name before anything replaces it.
    std::string asideError;
    const std::string aside = wp::set_aside(path, "unreadable", kUnreadableKept, &asideError);
    if (!aside.empty())
        wp::log_error("the save file does not read (" + error + "); kept it as " + aside);
    else
        wp::log_error("the save file does not read (" + error + "); " + asideError);

    const std::string backup = BackupPath();
    std::string backupError = "there is none";
    if (wp::name_taken(backup) && ReadRecord(backup, false, read, backupError)) {
        wp::log("loaded the backup save file " + backup);
        TakeLoaded(std::move(read));
        Save();  // the backup's record becomes the save file again at once
        return;
    }
    wp::log("no usable backup save file (" + backupError +
            "); the player record starts from the defaults");
    LoadSaveDeafultData();
}

void PlayerDataController::TakeLoaded(PlayerDataSerializeable read) {
    playerData = std::move(read);
    try {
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
    AppendMissingCharacters(playerData.PlayerList, Authoring().PlayerList);
}

void PlayerDataController::AppendMissingCharacters(
    RecordList<PlayerDefaultData>& list, const std::vector<DataContainerPlayer>& authoring) {
    for (size_t index = static_cast<size_t>(list.Count()); index < authoring.size(); ++index)
        list.Add(FromAuthoring(authoring[index]));
}

bool PlayerDataController::Save() {
    std::vector<uint8_t> bytes;
    PlayerRecordCodec::Encode(playerData, bytes);
    const std::string path = FilePath();
    // A data folder removed during play is made again: the record in memory is the whole
    // of the player's progress, and the next start finds it.
    std::string folderError;
    if (!wp::ensure_folder(wp::persistent_data_path(), &folderError)) {
        saveFailures.failed("saving the player record failed: " + folderError);
        return false;
    }
    // The file about to be replaced read (or was written) whole: it becomes the backup.
    std::string backupError;
    if (fileIsGood && wp::file_exists(path))
        wp::keep_copy(path, BackupPath(), flushOnSave, &backupError);
    const wp::WriteResult result = wp::write_file_atomic(path, bytes, flushOnSave);
    if (!result.ok) {
        // One line for failed saves in a row: a folder that takes no backup takes no save
        // either, and the previous save file is still there, untouched.
        saveFailures.failed("saving the player record failed: " + result.error);
        return false;
    }
    if (!backupError.empty())
        wp::log_error("the previous save file was not kept as a backup: " + backupError);
    fileIsGood = true;
    saveFailures.cleared("saved the player record again");
    return true;
}
