// `wildpaw save show [FILE]`: prints the player record of a save file as JSON.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

// Returns the exit code: 0 when the file reads, 1 (with one line on `err`) when not.
int SaveShow(const std::string& file, std::ostream& out, std::ostream& err);
