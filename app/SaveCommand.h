// `wildpaw save show [FILE]`: prints the player record of a save file as JSON.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

// The save file's name in the data folder.
inline constexpr const char* kSaveFileName = "GameState.Gd";

// The most `save show` reads. A save file of the five shipped characters is under 1 KiB,
// and even a foreign one with thousands of entries stays far below this; anything larger
// (a device such as /dev/zero, a wrong file) is refused before it fills the memory.
inline constexpr size_t kMaxSaveFileBytes = size_t{1} << 20;

// Returns the exit code: 0 when the file reads, 1 (with one line on `err`) when not.
int SaveShow(const std::string& file, std::ostream& out, std::ostream& err);
