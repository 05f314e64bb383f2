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

// "ru_RU.UTF-8" → "ru"; LANGUAGE may list several ("de:en"), the first counts.
std::optional<std::string> language_of(std::string_view value) {
    std::string code;
    for (const char c : value) {
        if (std::isalpha(static_cast<unsigned char>(c)) == 0) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.size() < 2 || code.size() > 3) return std::nullopt;
    return code;
}

}  // namespace

std::string system_language() {
    if (set_code) return *set_code;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr) continue;
        if (auto code = language_of(value)) return *code;
    }
    return "en";
}

void set_system_language(std::optional<std::string> code) {
    set_code = std::move(code);
}

}  // namespace wp
