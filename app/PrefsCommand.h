// `wildpaw prefs list|get|set`: the key-value settings store of a data folder.
#pragma once

#include <iosfwd>
#include <string>

enum class PrefsKind { Int, Float, String };

// Each returns the exit code: 0 on success, 1 for a missing key or unusable store,
// 2 for a value that does not parse as the asked kind.
int PrefsList(const std::string& data_dir, std::ostream& out, std::ostream& err);
int PrefsGet(const std::string& data_dir, const std::string& key, std::ostream& out,
             std::ostream& err);
int PrefsSet(const std::string& data_dir, const std::string& key, const std::string& value,
             PrefsKind kind, std::ostream& err);
