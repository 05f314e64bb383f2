// What the kill target writes for step n, shared by the target and the test that checks
// what a killed target left behind.
#pragma once

#include <string>

namespace KillValues {

// The settings the target writes in each step: the step number, one of 50 slots (so some
// keys keep values from earlier steps), a float and a string whose length varies over a
// wide range, so commits span one page or many.
inline constexpr const char* kStepKey = "kill.n";
inline constexpr const char* kFloatKey = "kill.f";
inline constexpr const char* kTextKey = "kill.s";
inline constexpr int kSlots = 50;

inline std::string SlotKey(int slot) {
    return "kill.k" + std::to_string(slot);
}

// Exact in a float for every step below 2^22.
inline float FloatOf(int n) {
    return static_cast<float>(n) * 0.25f;
}

// Grows by 61 bytes a step and starts again after 24,000, so the record is sometimes
// inline in its page and sometimes spread over overflow pages.
inline std::string TextOf(int n) {
    const size_t length = static_cast<size_t>(n) * 61 % 24000 + 1;
    const std::string unit = std::to_string(n) + ";";
    std::string text;
    text.reserve(length + unit.size());
    while (text.size() < length) text += unit;
    text.resize(length);
    return text;
}

}  // namespace KillValues
