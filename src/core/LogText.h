// How numbers and points read in the debug log: numbers in their shortest form ("3.5",
// "10"), points as "(x, y, z)" with two decimals.
#pragma once

#include <string>

#include <glm/vec3.hpp>

struct LogText {
    static std::string Number(float value);
    static std::string Point(const glm::vec3& p);
};
