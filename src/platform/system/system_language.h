// The system language: the player's language as the system reports it.
#pragma once

#include <optional>
#include <string>

namespace wp {

// The set answer, else the lower-case two- or three-letter code of the first of LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG that names one ("ru_RU.UTF-8" gives "ru"); "en" when none
// does ("C" and "POSIX" name none).
std::string system_language();
// Tests set the answer; nullopt asks the system again (engine teardown does this too).
void set_system_language(std::optional<std::string> code);

}  // namespace wp
