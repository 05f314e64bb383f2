// The player data store: holds the player record for the whole run, loads it from the save
// file "GameState.Gd" in the persistent data folder, rebuilds it from the authoring data
// when there is no usable file, and writes it back on every Save().
//
// Save() replaces the file crash-safely (temporary file, flushed, renamed), so a crash or a
// full disk mid-write leaves the previous record intact instead of an empty file.
#pragma once

#include <string>

#include "core/PlayerDataSerializeable.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/static_ref.h"

class PlayerDataController : public wp::Component {
public:
    static wp::StaticRef<PlayerDataController> Instance;

    // The record; other code reads and changes its fields, then calls Save().
    PlayerDataSerializeable playerData;
    // The object that carries the PlayerData authoring component.
    wp::Handle<wp::GameObject> PlayerDataObject;
    // Whether Save() waits until the bytes are on the disk. Off only for measurements.
    bool flushOnSave = true;

    // Publishes Instance, loads the record and survives scene changes.
    void awake() override;

    // Reads the save file, or rebuilds the record when it is missing or unreadable.
    void Load();
    // Writes the whole record. Throws std::runtime_error when the file cannot be written;
    // the old file is then left as it was and the record in memory keeps its values.
    void Save();
    // Appends the authoring characters that a loaded record does not have yet.
    void LoadSaveData();

    // Points the current engine's mixer at the record's sound and music switches: the
    // published store's record, and before a store exists (the start-up scene) the save
    // file's, read once here. The mixer reads them every drawn frame.
    static void ConnectAudioSwitches();

    // The save file's path: the persistent data folder followed by "//GameState.Gd".
    std::string FilePath() const;

private:
    void LoadSaveDeafultData();
    const class PlayerData& Authoring() const;

    static constexpr const char* kFileName = "//GameState.Gd";
    std::string fileName = kFileName;
};
