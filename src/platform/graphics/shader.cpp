/*
 * Sorts the variants once, at construction, so the first one allowed is the highest.
 */
#include "platform/graphics/shader.h"

#include <algorithm>
#include <functional>

namespace wp {

Shader::Shader(std::string name, std::vector<int> variants)
    : name_(std::move(name)), variants_(std::move(variants)) {
    std::sort(variants_.begin(), variants_.end(), std::greater<>());
}

std::optional<int> Shader::active_variant() const {
    // With 250, 200, 150, 100 and a maximum of 200, 250 is skipped and 200 returned.
    for (int v : variants_)
        if (maximum_lod_ < 0 || v <= maximum_lod_) return v;
    return std::nullopt;
}

}  // namespace wp
