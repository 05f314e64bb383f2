/*
 * Turns floats and points into log text through fixed stack buffers.
 */
#include "core/LogText.h"

#include <charconv>
#include <cstdio>

std::string LogText::Number(float value) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

std::string LogText::Point(const glm::vec3& p) {
    char buf[96];
    // Text past 95 characters is cut, which coordinates near the float limit would reach.
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}
