// Texts stay in their boxes: wrapped between words, made smaller down to a floor, and cut
// with "..." after the last line that fits. Measured here as 10 units a character at size 10.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/text_fit.h"

namespace {

float Monospace(std::string_view text, float size) {
    size_t characters = 0;
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return static_cast<float>(characters) * size;
}

TEST(TextFit, WrapsShrinksAndCutsToStayInTheBox) {
    struct Case {
        const char* what;
        std::string text;
        glm::vec2 box;
        float size;
        std::vector<std::string> lines;  // empty: only what must hold of any fitting
    };
    const Case cases[] = {
        {"fits as it is", "Fox Trails", {200, 40}, 10, {"Fox Trails"}},
        {"wraps between words",
         "Otter Rapids Deluxe",
         {110, 40},
         10,
         {"Otter", "Rapids", "Deluxe"}},
        {"keeps its line breaks", "a b\nc", {0, 0}, 10, {"a b", "c"}},
        {"breaks a word wider than the box", "abcdefgh", {50, 0}, 10, {"abcde", "fgh"}},
        // Two lines of size 10 are 23 high; at about 8.5 the text goes on one line.
        {"shrinks before it cuts", "aaaa bbbb", {80, 20}, 10, {"aaaa bbbb"}},
        {"never splits a character",
         "\xC3\xA9\xC3\xA9\xC3\xA9 x",
         {20, 0},
         10,
         {"\xC3\xA9\xC3\xA9", "\xC3\xA9", "x"}},
        // A title of 150 characters in a list row: two lines at the smallest size, cut.
        {"a long title is cut with dots", std::string(150, 'a'), {400, 20}, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wp::FittedText fitted = wp::fit_text(c.text, c.box, c.size, c.size * 0.6f, Monospace);
        if (!c.lines.empty()) {
            EXPECT_EQ(fitted.lines, c.lines);
        } else {
            EXPECT_EQ(fitted.lines.size(), 2u);
            EXPECT_TRUE(fitted.lines.back().ends_with("...")) << fitted.lines.back();
            EXPECT_GE(fitted.size, 6.0f);  // never below the floor
        }
        if (c.box.y > 0) {
            EXPECT_LE(static_cast<float>(fitted.lines.size()) * fitted.size * wp::kLineSpacing,
                      c.box.y + 1e-3f);
        }
        if (c.box.x > 0) {
            for (const std::string& line : fitted.lines)
                EXPECT_LE(Monospace(line, fitted.size), c.box.x + 1e-3f) << line;
        }
    }
}

}  // namespace
