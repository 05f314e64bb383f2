// `wildpaw prefs list|get|set`: the key-value settings store of a data folder.
#pragma once

#include <iosfwd>
#include <string>

enum class PrefsKind { Int, Float, String };

// Each returns the exit code: 0 on success, 1 for a missing key, an unusable store or a
// write that was not stored, 2 for a value that does not parse as the asked kind.
// `list` and `get` only read: they create neither the folder nor the database, and a
// missing one reads as empty. `list` prints one line per key, "KEY<tab>KIND<tab>VALUE",
// with tabs, newlines, carriage returns, backslashes and other control bytes in the key
// and the value escaped (\t, \n, \r, \\, \xHH); with no keys it says so on stderr and
// exits 0. `get` prints the value as it is.
int PrefsList(const std::string& data_dir, std::ostream& out, std::ostream& err);
int PrefsGet(const std::string& data_dir, const std::string& key, std::ostream& out,
             std::ostream& err);
int PrefsSet(const std::string& data_dir, const std::string& key, const std::string& value,
             PrefsKind kind, std::ostream& err);
