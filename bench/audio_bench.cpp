// Sound at start-up and per drawn frame.
//
// BM_SoundBankBuild: synthesising every effect and the music loop, which the windowed
// front end does before its first frame.
// BM_MixerFrame: one engine frame and one mixer update over N running sources, one of which
// starts a 0.2 s clip each frame (the recording device stands in for the speakers); the
// engine's share is BM_EmptyFrame's order.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/actors/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/audio/sound_bank.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/store/debug_log.h"

namespace {

void BM_SoundBankBuild(benchmark::State& state) {
    for (auto _ : state) {
        wp::SoundBank bank;
        bank.build();
        benchmark::DoNotOptimize(bank.size());
    }
}
BENCHMARK(BM_SoundBankBuild)->Unit(benchmark::kMillisecond);

void BM_MixerFrame(benchmark::State& state) {
    wp::LogCapture quiet;
    wp::Engine engine{1};
    std::vector<wp::AudioSource*> sources;
    engine.add_scene("T", [&](wp::Scene& s) {
        for (int i = 0; i < state.range(0); ++i)
            sources.push_back(s.create_object("Source")->add_component<wp::AudioSource>());
    });
    engine.load_scene("T");
    engine.run_frame(1.0 / 60.0);
    auto owned = std::make_unique<wp::RecordingAudioDevice>();
    wp::RecordingAudioDevice& device = *owned;
    wp::AudioSystem audio(std::move(owned));
    audio.init(engine);
    size_t next = 0;
    for (auto _ : state) {
        sources[next++ % sources.size()]->play_one_shot({"footstep", 0.2});
        engine.run_frame(1.0 / 60.0);
        device.advance(1.0 / 60.0);
        audio.update(engine);
    }
}
BENCHMARK(BM_MixerFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
