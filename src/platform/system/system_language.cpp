#include "platform/system/system_language.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/engine/static_ref.h"

namespace wp {
namespace {

std::optional<std::string> set_code;

const bool kRegistered = [] {
    on_reset_statics([] { set_code.reset(); });
    return true;
}();

std::string lower_letters(std::string_view value) {
    std::string out;
    for (const char c : value) {
        if (std::isalpha(static_cast<unsigned char>(c)) == 0) break;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The script of a Chinese locale from the subtags after "zh" ("_TW.UTF-8", "-Hans",
// "_Hant_HK"): a script subtag decides, else the region.
std::string_view chinese_of(std::string_view rest) {
    while (!rest.empty() && (rest.front() == '_' || rest.front() == '-')) {
        rest.remove_prefix(1);
        const std::string tag = lower_letters(rest);
        rest.remove_prefix(tag.size());
        if (tag == "hans" || tag == "cn" || tag == "sg") return kLanguageChineseSimplified;
        if (tag == "hant" || tag == "tw" || tag == "hk" || tag == "mo")
            return kLanguageChineseTraditional;
        if (tag.empty()) break;
    }
    return kLanguageChinese;
}

// "ru_RU.UTF-8" → "ru"; nullopt for a value that names no language ("C", "POSIX").
std::optional<std::string> language_of(std::string_view value) {
    const std::string code = lower_letters(value);
    if (code.size() < 2 || code.size() > 3) return std::nullopt;
    if (code == kLanguageChinese) return std::string(chinese_of(value.substr(code.size())));
    return code;
}

}  // namespace

std::string system_language() {
    if (set_code) return *set_code;
    // LANGUAGE lists the player's preferences ("de:en"); the first that names one counts.
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            if (auto code = language_of(rest.substr(0, colon))) return *code;
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    // Of the locale variables the first that is set decides, as it does for every program,
    // also when it asks for the C locale ("LC_ALL=C" over "LANG=ru_RU.UTF-8" is English).
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        return language_of(value).value_or("en");
    }
    return "en";
}

void set_system_language(std::optional<std::string> code) {
    set_code = std::move(code);
}

}  // namespace wp
