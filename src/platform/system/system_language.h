// The system language: the player's language as the system reports it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wp {

// The languages the game tells apart by their code.
inline constexpr std::string_view kLanguageRussian = "ru";
// Chinese comes in three values, as phones report it: the generic one when the system names
// neither script nor region, and the simplified and the traditional script.
inline constexpr std::string_view kLanguageChinese = "zh";
inline constexpr std::string_view kLanguageChineseSimplified = "zh-Hans";
inline constexpr std::string_view kLanguageChineseTraditional = "zh-Hant";

// The set answer, else a lower-case two- or three-letter code: the first entry of the
// LANGUAGE list that names a language, else the language of the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty ("ru_RU.UTF-8" gives "ru"); "en" when
// that one names none ("C", "POSIX") or none is set. Chinese also carries its script:
// "zh-Hans" for a Hans script or the regions CN and SG, "zh-Hant" for a Hant script or
// TW, HK and MO, plain "zh" otherwise ("zh_TW.UTF-8" gives "zh-Hant").
std::string system_language();
// Tests set the answer; nullopt asks the system again (engine teardown does this too).
void set_system_language(std::optional<std::string> code);

}  // namespace wp
