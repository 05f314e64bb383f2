// Checks of command-line values that CLI11's own validators get wrong for this program.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/net/http_client.h"
#include "platform/system/local_clock.h"

// A number of seconds: finite and not negative. CLI11's own range check lets "nan" through
// and answers "abc" with the full range of a double.
inline CLI::Validator SecondsCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) ||
                value < 0)
                return "expected a number of seconds, 0 or more (got '" + text + "')";
            return {};
        },
        "");
}

// A seed: a whole number that fits 64 bits, digits only. CLI11's own conversion wraps "-1"
// round, turns a number too large into the largest seed and an empty text into 0, and
// each of those would run as a seed nobody asked for.
inline CLI::Validator SeedCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            uint64_t value = 0;
            const char* end = text.data() + text.size();
            const auto [at, error] = std::from_chars(text.data(), end, value);
            if (text.empty() || error != std::errc() || at != end)
                return "expected a seed, a whole number from 0 to " +
                       std::to_string(std::numeric_limits<uint64_t>::max()) + " (got '" + text +
                       "')";
            return {};
        },
        "");
}

// A path that must not be empty: an empty one would silently mean the default.
inline CLI::Validator NotEmptyCheck(const char* what) {
    return CLI::Validator(
        [what](std::string& text) {
            return text.empty() ? std::string("expected ") + what + ", got an empty path"
                                : std::string();
        },
        "");
}

// A local time for --clock: "YYYY-MM-DDTHH:MM:SS" naming a date that exists.
inline CLI::Validator LocalTimeCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (wp::parse_local_time(text)) return {};
            return "expected a local time YYYY-MM-DDTHH:MM:SS on a date that exists (got '" + text +
                   "')";
        },
        "");
}

// An address the game may fetch: http:// or https://, no spaces or control characters.
inline CLI::Validator FetchableUrlCheck() {
    return CLI::Validator(
        [](std::string& url) {
            return wp::is_fetchable_url(url) ? std::string()
                                             : "expected an http:// or https:// URL";
        },
        "");
}
