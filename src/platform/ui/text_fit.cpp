#include "platform/ui/text_fit.h"

#include <algorithm>
#include <cmath>

namespace wp {
namespace {

constexpr std::string_view kEllipsis = "...";
// Each try at a smaller size is this much of the last.
constexpr float kShrinkStep = 0.92f;

// The length of the UTF-8 sequence that starts at `at` (1 for a stray byte).
size_t char_length(std::string_view text, size_t at) {
    size_t n = 1;
    while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// The longest start of `text`, whole characters, no wider than `width` (at least one
// character, so that every line takes something).
size_t fitting_prefix(std::string_view text, float width, float size, const TextWidth& width_of) {
    size_t end = 0;
    while (end < text.size()) {
        const size_t next = end + char_length(text, end);
        if (end > 0 && width_of(text.substr(0, next), size) > width) break;
        end = next;
    }
    return end;
}

std::vector<std::string> wrap(std::string_view text, float width, float size,
                              const TextWidth& width_of) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t stop = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = text.substr(start, stop - start);
        if (width <= 0 || paragraph.empty()) {
            lines.emplace_back(paragraph);
        } else {
            while (!paragraph.empty()) {
                // Words go on the line while it stays within the width.
                size_t end = 0;
                for (size_t from = 0;;) {
                    const size_t space = paragraph.find(' ', from);
                    const size_t candidate =
                        space == std::string_view::npos ? paragraph.size() : space;
                    if (width_of(paragraph.substr(0, candidate), size) > width) break;
                    end = candidate;
                    if (space == std::string_view::npos) break;
                    from = space + 1;
                }
                if (end == 0) end = fitting_prefix(paragraph, width, size, width_of);
                lines.emplace_back(paragraph.substr(0, end));
                paragraph.remove_prefix(end);
                while (!paragraph.empty() && paragraph.front() == ' ') paragraph.remove_prefix(1);
            }
        }
        if (stop >= text.size()) break;
        start = stop + 1;
    }
    return lines;
}

float height_of(size_t lines, float size) {
    return static_cast<float>(lines) * size * kLineSpacing;
}

}  // namespace

FittedText fit_text(std::string_view text, glm::vec2 box, float size, float min_size,
                    const TextWidth& width_of) {
    FittedText out;
    out.size = size;
    out.lines = wrap(text, box.x, size, width_of);
    if (box.y <= 0) return out;
    while (height_of(out.lines.size(), out.size) > box.y && out.size * kShrinkStep >= min_size) {
        out.size *= kShrinkStep;
        out.lines = wrap(text, box.x, out.size, width_of);
    }
    const auto room =
        static_cast<size_t>(std::max(1.0f, std::floor(box.y / (out.size * kLineSpacing) + 1e-4f)));
    if (out.lines.size() <= room) return out;
    out.lines.resize(room);
    // The last line that fits says that more follows.
    std::string& last = out.lines.back();
    while (!last.empty() && box.x > 0 &&
           width_of(last + std::string(kEllipsis), out.size) > box.x) {
        size_t cut = last.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(last[cut]) & 0xC0) == 0x80) --cut;
        last.resize(cut);
    }
    while (!last.empty() && last.back() == ' ') last.pop_back();
    last += kEllipsis;
    return out;
}

}  // namespace wp
