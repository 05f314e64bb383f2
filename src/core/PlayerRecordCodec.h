// The save file's byte stream: one PlayerDataSerializeable written as a binary record graph
// (header, library, root class, list, backing array, entries, message end).
//
// Encode writes exactly one layout: root object 1, library 2, list 3, backing array 4 of the
// list's capacity, entries 5, 6, ... (the first with full class metadata, the later ones
// sharing it), and the empty slots of the array as the shortest null records.
//
// Decode reads untrusted files. It accepts what another writer of the same record format
// may legitimately vary: member order inside each class, the object and library identifiers
// (as long as every reference resolves), later entries that repeat the full metadata or
// share that of any earlier entry, the list's type name, its modification counter, and any
// mix of null records for the empty slots. Everything else must match or the read fails.
// It never allocates by a count from the file before the bytes that back that count have
// been seen, so a forged count cannot make it allocate more than a small multiple of the
// input size.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/PlayerDataSerializeable.h"

class PlayerRecordCodec {
public:
    // The save file's name in the persistent data folder.
    static constexpr const char* kFileName = "GameState.Gd";
    // The most bytes a save file is read into memory for. A save of the five shipped
    // characters is under 1 KiB, and even a foreign one with thousands of entries stays far
    // below this; anything larger (a device such as /dev/zero, a wrong file) is refused
    // before it fills the memory.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;

    // Replaces the contents of `out` with the stream for `record`. The backing array's length
    // is record.PlayerList.capacity() (raised to the entry count if a hand-built list claims
    // less, so the file stays readable); its counter is written as the list's version().
    static void Encode(const PlayerDataSerializeable& record, std::vector<uint8_t>& out);

    // Reads one stream. On success fills `out` (the list keeps the capacity and counter read)
    // and returns true. On failure returns false, leaves `out` untouched and, if `error` is
    // given, stores a short reason with the byte offset, e.g. "truncated at byte 57".
    static bool Decode(std::span<const uint8_t> bytes, PlayerDataSerializeable& out,
                       std::string* error = nullptr);

    // The name of the game's code library, written in the library record.
    static const std::string& LibraryName();
    // The list's type name, written for PlayerList and as the list record's class name.
    static const std::string& ListTypeName();
};
