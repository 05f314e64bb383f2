/*
 * Does the work of the hooks that the frame loop calls at fixed points of a pass. Input is fed
 * first, before events and before each step, while the staging hooks change the scene around the
 * step. The capture hook acts last, on a drawn pass, and its verdict decides whether the loop goes
 * on.
 */
#include "app/RunHooks.h"

#include <cstdio>

#include "effects/MirrorReflection.h"
#include "effects/TempCameraMove.h"
#include "gameplay/PlayerManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/ui/ui_dump.h"
#include "scenes/GameRun.h"
#include "scenes/PoolStaging.h"

void ScriptHook::before_events(wp::Engine& engine, wp::FrontEnd& front) {
    front.feed(engine, script_.take_due(engine.real_time()));
}

void BeforeStepHook::before_step(wp::Engine&, wp::FrontEnd& front) {
    // An empty function would throw here; RunHooks lists this hook only when it holds one.
    hook_(front.input(), front.screen());
}

void ReflectionsOff::apply(wp::Engine& engine) {
    // The insert succeeds once per instance id, so a reflection switched back on later is left
    // alone.
    for (wp::Scene* scene : engine.loaded_scenes())
        for (MirrorReflection* m : scene->find_components<MirrorReflection>(true))
            if (seen_.insert(m->instance_id()).second) m->enableMirrorReflection = false;
}

void CrowdStaging::after_step(wp::Engine&) {
    if (!pending_ || !PlayerManager::Instance) return;
    const wp::GameObject* character = PlayerManager::Instance->CurrentPlayer.get();
    if (character == nullptr) return;
    // Cleared only once a character exists, so earlier steps keep trying and the hand-out runs
    // once.
    pending_ = false;
    const size_t count =
        PoolStaging::HandOutEveryCopy(character->transform().position(), 40.0f).size();
    std::fprintf(stderr, "wildpaw: %zu pooled creatures handed out\n", count);
}

bool CaptureHook::wants_drawing(const wp::Engine& engine) const {
    // With a moment of 10 s, drawing starts at 9.5 s; a benchmark draws throughout.
    return options_.bench_frames > 0 || engine.real_time() >= options_.at - 0.5;
}

wp::PassVerdict CaptureHook::on_drawn(wp::Engine& engine, wp::FrontEnd&, std::string* error) {
    // The tolerance absorbs rounding in summed frame times, which could otherwise put the capture
    // one pass late.
    if (engine.real_time() + 1e-9 < options_.at) return wp::PassVerdict::GoOn;
    if (!options_.dump_ui.empty() && !write_dump(engine, error)) return wp::PassVerdict::Failed;
    if (!options_.screenshot.empty() && png_ && !png_(options_.screenshot, error))
        return wp::PassVerdict::Failed;
    return wp::PassVerdict::Done;
}

bool CaptureHook::write_dump_if_missing(wp::Engine& engine, std::string* error) {
    return dumped_ || options_.dump_ui.empty() || write_dump(engine, error);
}

bool CaptureHook::write_dump(wp::Engine& engine, std::string* error) {
    // Set before the write, so a failed attempt counts too and is not repeated at the end of the
    // run.
    dumped_ = true;
    return wp::write_ui_dump(engine, options_.width, options_.height, options_.dump_ui, error);
}

bool FreeCameraOn(const wp::Engine& engine) {
    const TempCameraMove* free = engine.find_component<TempCameraMove>();
    return free != nullptr && free->is_running();
}

std::function<void(double)> Stepper(GameRun& run) {
    // Holds a reference, so the run must outlive the returned function.
    return [&run](double delta) { run.frame(delta); };
}
