/*
 * Measures the frame rate on a repeating timer and lets sliders edit values held in this
 * component. Drawing the panel changes the fields, and update writes the light colour and the two
 * intensities out every frame. Opacity and the reflection switch go from on_gui straight to the
 * mirror component.
 */
#include "effects/FrameCount.h"

#include "core/LogText.h"
#include "effects/MirrorReflection.h"
#include "platform/engine/engine.h"
#include "platform/graphics/frame_timing.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"

namespace {

constexpr float kBarWidth = 200;

}  // namespace

void FrameCount::awake() {
    mirrorReflection = wp::Engine::current().find_component<MirrorReflection>();
}

void FrameCount::start() {
    // Taken before update writes the colour back; otherwise the default white would replace the
    // light's own.
    if (const wp::Light* light = directLight.get()) lightColor = light->color;
    style.font_size = 25;
    style.text_color = {1.0f, 1.0f, 1.0f, 1.0f};
    invoke_repeating("GetFrameCount", 0, intevalTime, [this] { GetFrameCount(); });
}

void FrameCount::GetFrameCount() {
    const int n = static_cast<int>(wp::FrameTiming::frame_count());
    // New frames over the interval: 60 in 1 s give 60, and 30 in 0.5 s also give 60. `intevalTime`
    // must not be zero.
    frameCount = static_cast<float>(n - lastFrameCount) / intevalTime;
    lastFrameCount = currenFrameCount = n;
}

void FrameCount::update() {
    // Written every frame, so a colour set on the light elsewhere does not last.
    if (wp::Light* light = directLight.get()) light->color = lightColor;
    if (oceanMat) {
        oceanMat->set_float("_ReflectionIntensity", reflectionIntensity);
        oceanMat->set_float("_ShoreLineIntensity", shoreLineIntensity);
    }
}

void FrameCount::on_gui() {
    wp::Gui& gui = wp::Gui::current();
    gui.label("frame:" + LogText::Number(frameCount), &style);
    gui.label("press w,s,a,d to move.");
    gui.label("press UpArrow,LeftArrow,RightArrow,DownArrow to rotate.");
    gui.label("light red");
    lightColor.r = gui.horizontal_scrollbar(lightColor.r, 0.1f, 0, 1, kBarWidth);
    gui.label("light green");
    lightColor.g = gui.horizontal_scrollbar(lightColor.g, 0.1f, 0, 1, kBarWidth);
    gui.label("light blue");
    lightColor.b = gui.horizontal_scrollbar(lightColor.b, 0.1f, 0, 1, kBarWidth);
    gui.label("Shore line intensity:");
    shoreLineIntensity = gui.horizontal_scrollbar(shoreLineIntensity, 0.2f, 0, 5, kBarWidth);
    gui.label("alpha:");
    alpha = gui.horizontal_scrollbar(alpha, 0.1f, 0, 1, kBarWidth);

    MirrorReflection* mirror = mirrorReflection.get();
    if (mirror == nullptr) {
        gui.label(NoReflectionText);
        return;
    }
    mirror->enableMirrorReflection =
        gui.toggle(mirror->enableMirrorReflection, "Mirror reflection");
    if (mirror->enableMirrorReflection) {
        gui.label("Reflection intensity:");
        reflectionIntensity = gui.horizontal_scrollbar(reflectionIntensity, 0.1f, 0, 1, kBarWidth);
    }
    // The mirror component clamps this and writes it to the water in late_update, even with the
    // reflection off.
    mirror->alpha = alpha;
}
