// The SDL2_mixer AudioDevice: the windowed build's speakers. Its own library
// (wildpaw_audio_sdl), linked only into the windowed executable and its audio test, so
// headless runs and the main test binary never load SDL or open a device.
//
// init() opens SDL's audio subsystem and the mixer (44.1 kHz stereo, or what the driver
// offers), turns every sound of the bank into a mixer chunk, and keeps channel 0 for the
// music; effects share the other channels, and a start finding every channel busy is
// dropped. Pitch is applied when a voice starts, by resampling (cached per pitch). Under
// SDL_AUDIODRIVER=dummy it runs without hardware, which the tests use.
#pragma once

#include <memory>

#include "platform/audio/audio_device.h"

namespace wp {

// Effect channels besides the music's.
inline constexpr int kSdlEffectChannels = 23;

std::unique_ptr<AudioDevice> make_sdl_audio_device();

// For tests: the state of the device `make_sdl_audio_device()` made.
struct SdlAudioProbe {
    int channels_playing = 0;  // effect and music channels sounding (or paused)
    int channels_paused = 0;
    bool music_playing = false;
    int music_volume = -1;  // 0..128, or -1
    int chunks = 0;  // mixer chunks made (sounds, and their pitched copies)
};
SdlAudioProbe probe_sdl_audio_device(const AudioDevice& device);

}  // namespace wp
