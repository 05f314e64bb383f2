// A settings document is outside input: any bytes must give a table of values or an error,
// never a crash. Every value of a table that reads is then read both ways, as the game
// reads them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto values = wp::parse_remote_config(text, &error);
    if (!values) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const auto& [key, value] : *values) {
        const wp::RemoteValue v(value, wp::RemoteValue::Source::Remote);
        try {
            (void)v.as_bool();
        } catch (const wp::RemoteValueError&) {
        }
        if (v.as_string() != value) __builtin_trap();
    }
    return 0;
}
