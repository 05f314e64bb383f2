// The player data store: holds the player record for the whole run, loads it from the save
// file "GameState.Gd" in the persistent data folder, rebuilds it from the authoring data
// when there is no usable file, and writes it back on every Save().
//
// Save() replaces the file crash-safely (temporary file, flushed, renamed), so a crash or a
// full disk mid-write leaves the previous record intact instead of an empty file. Each
// Save keeps the file it replaces as "GameState.Gd.bak".
//
// Load, in order: temporaries left by a crash mid-save are removed; no file: the record
// is built from the authoring data and saved; a file that opens, reads and is a player
// record: taken, and the authoring list's new characters appended. A file that does not
// open or read or is not a record is moved aside as "GameState.Gd.unreadable-<UTC time>"
// (the newest three are kept), then the backup is tried the same way (taken and saved at
// once), and only when that fails too the record is built from the authoring data.
#pragma once

#include <string>
#include <vector>

#include "core/DataContainerPlayer.h"
#include "core/PlayerDataSerializeable.h"
#include "core/PlayerRecordCodec.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/static_ref.h"
#include "platform/store/debug_log.h"

class PlayerDataController : public wp::Component {
public:
    static wp::StaticRef<PlayerDataController> Instance;

    // The record; other code reads and changes its fields, then calls Save().
    PlayerDataSerializeable playerData;
    // The object that carries the PlayerData authoring component.
    wp::Handle<wp::GameObject> PlayerDataObject;
    // Whether Save() waits until the bytes are on the disk. Off only for measurements.
    bool flushOnSave = true;

    // Publishes Instance, asks to survive scene changes, then loads the record.
    void awake() override;

    // Reads the save file, or rebuilds the record when it is missing or unreadable.
    void Load();
    // Writes the whole record. When the file cannot be written, one error line names it
    // and the reason, the old file is left as it was, the record in memory keeps its values
    // (the next save that works writes them) and the result is false; the caller goes on.
    bool Save();
    // Appends the authoring characters that a loaded record does not have yet.
    void LoadSaveData();
    // The merge of LoadSaveData on its own: appends a copy of every authoring entry from
    // index list.Count() on; entries already in the list are left as they are.
    static void AppendMissingCharacters(RecordList<PlayerDefaultData>& list,
                                        const std::vector<DataContainerPlayer>& authoring);

    // Points the current engine's mixer at the record's sound and music switches: the
    // published store's record, and before a store exists (the start-up scene) the save
    // file's, read once here. The mixer reads them every drawn frame.
    static void ConnectAudioSwitches();

    // The save file's path: the persistent data folder followed by "//GameState.Gd".
    std::string FilePath() const;
    // The previous save file, kept by Save(): FilePath() + ".bak".
    std::string BackupPath() const;

private:
    void LoadSaveDeafultData();
    const class PlayerData& Authoring() const;
    // Opens, reads and decodes one file; "Path " is logged between opening and reading.
    bool ReadRecord(const std::string& path, bool logPath, PlayerDataSerializeable& out,
                    std::string& error) const;
    // Takes a record read from a file and merges the authoring list into it.
    void TakeLoaded(PlayerDataSerializeable read);

    std::string fileName = std::string("//") + PlayerRecordCodec::kFileName;
    // The file at FilePath() is one this store read whole or wrote, so Save may keep it
    // as the backup. False after a file that did not read was moved aside.
    bool fileIsGood = false;
    // Saves that fail in a row (a full disk) are said once, then with their count.
    wp::RepeatedFailure saveFailures;
};
