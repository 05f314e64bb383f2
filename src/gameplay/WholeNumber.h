// Parsing of whole numbers from settings texts: optional spaces around an optional sign and
// decimal digits, within the range of int. Anything else (empty, words, a fraction) is not
// a whole number.
#pragma once

#include <optional>
#include <string_view>

struct WholeNumber {
    static std::optional<int> TryParse(std::string_view text);
    // Throws std::invalid_argument naming the text when it is not a whole number.
    static int Parse(std::string_view text);
};
