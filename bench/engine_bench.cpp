// The per-frame cost of the engine's update dispatch: one frame over N running components
// whose only hook is a trivial update(). Every other phase of the frame is near-empty here
// (components that do not override fixed_update/late_update leave those lists on their
// first frame), so the time per frame is the update walk plus a small fixed overhead, which
// BM_EmptyFrame measures on its own.
//
// BM_SceneUnload: closing a scene of N root objects, one running component each, by loading
// an empty scene over it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/store/debug_log.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class Ticker : public wp::Component {
public:
    uint64_t ticks = 0;
    void update() override { ++ticks; }
};

// Opens a scene of `n` objects with one Ticker each and runs the frames that start them
// and drop them from the lists of hooks they do not override.
void open_tickers(wp::Engine& engine, int n) {
    engine.add_scene("Bench", [n](wp::Scene& s) {
        for (int i = 0; i < n; ++i) s.create_object("T")->add_component<Ticker>();
    });
    engine.load_scene("Bench");
    for (int i = 0; i < 3; ++i) engine.run_frame(kFrame);
}

void BM_UpdateDispatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    wp::LogCapture quiet;
    wp::Engine engine(1);
    open_tickers(engine, n);
    // Only run_frame is timed, not the loop around it.
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        engine.run_frame(kFrame);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }

    uint64_t total = 0;
    for (Ticker* t : engine.active_scene()->find_components<Ticker>()) total += t->ticks;
    benchmark::DoNotOptimize(total);
    if (total != static_cast<uint64_t>(n) * (state.iterations() + 3))
        state.SkipWithError("an update was missed");
    state.counters["ns_per_component"] =
        seconds * 1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(n));
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The frame's fixed overhead with nothing to update.
void BM_EmptyFrame(benchmark::State& state) {
    wp::LogCapture quiet;
    wp::Engine engine(1);
    open_tickers(engine, 0);
    for (auto _ : state) engine.run_frame(kFrame);
}
BENCHMARK(BM_EmptyFrame);

void BM_SceneUnload(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    wp::LogCapture quiet;
    for (auto _ : state) {
        wp::Engine engine(1);
        open_tickers(engine, n);
        engine.add_scene("Empty", [](wp::Scene&) {});
        engine.load_scene("Empty");
        // Only the frame that closes the full scene is timed, not the build or the teardown.
        const auto begin = std::chrono::steady_clock::now();
        engine.run_frame(kFrame);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        if (!engine.active_scene()->roots().empty() || engine.loaded_scenes().size() != 2)
            state.SkipWithError("the scene did not close");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SceneUnload)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
