// What a front end's run adds to the game for its options: the reflections switched off
// (--no-reflection), every pooled creature out for a crowded frame-time figure
// (--bench-crowd), and whether the free camera has the moving keys. Shared by the headless
// run and the window's.
#pragma once

#include <set>

namespace wp {
class Engine;
}

// --no-reflection: every water reflection starts switched off (the tuning panel can still
// switch it on). Each MirrorReflection is switched once, when first seen.
class ReflectionsOff {
public:
    explicit ReflectionsOff(bool on) : on_(on) {}
    void apply(wp::Engine& engine);

private:
    bool on_;
    std::set<int> seen_;
};

// --bench-crowd: the frame-time figures are taken with every creature of the level out.
// Once the play scene has its character, every pooled copy is handed out within 40 m of it,
// where the view sees most of them.
class CrowdStaging {
public:
    explicit CrowdStaging(bool on) : pending_(on) {}
    void apply();

private:
    bool pending_;
};

// Whether the free-flying camera is on (it then takes the moving keys).
bool FreeCameraOn(const wp::Engine& engine);
