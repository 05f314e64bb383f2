/*
 * TryParse trims the text, leaves the digits to from_chars and returns an empty optional on
 * failure, which Parse turns into an exception.
 */
#include "gameplay/WholeNumber.h"

#include <charconv>
#include <stdexcept>
#include <string>

std::optional<int> WholeNumber::TryParse(std::string_view text) {
    auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    // Removed by hand because from_chars accepts a minus sign but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "12.5" stops at the dot, short of the end, and "3000000000" overflows int; both give
    // nullopt.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

int WholeNumber::Parse(std::string_view text) {
    if (std::optional<int> value = TryParse(text)) return *value;
    throw std::invalid_argument("'" + std::string(text) + "' is not a whole number");
}
