// The system language: the player's language as the system reports it.
#pragma once

#include <optional>
#include <string>

namespace wp {

// The set answer, else a lower-case two- or three-letter code: the first entry of the
// LANGUAGE list that names a language, else the language of the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty ("ru_RU.UTF-8" gives "ru"); "en" when
// that one names none ("C", "POSIX") or none is set.
std::string system_language();
// Tests set the answer; nullopt asks the system again (engine teardown does this too).
void set_system_language(std::optional<std::string> code);

}  // namespace wp
