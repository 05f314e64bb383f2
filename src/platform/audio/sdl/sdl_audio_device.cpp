#include "platform/audio/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/sound_bank.h"

namespace wp {
namespace {

constexpr int kMusicChannel = 0;

// Little-endian writes into a buffer sized in advance (growing one byte at a time trips a
// false overflow warning of GCC 12 at -O3).
struct Writer {
    uint8_t* at;
    void bytes(const char (&text)[5]) {
        std::memcpy(at, text, 4);
        at += 4;
    }
    void u16(uint16_t v) {
        *at++ = static_cast<uint8_t>(v);
        *at++ = static_cast<uint8_t>(v >> 8);
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
};

// A 16-bit mono WAV image of `pcm` played `pitch` times faster: the mixer converts it to
// the device's format as it loads it.
std::vector<uint8_t> wav_image(const Pcm& pcm, float pitch) {
    const size_t n =
        std::max<size_t>(1, static_cast<size_t>(static_cast<double>(pcm.samples.size()) / pitch));
    const auto data_bytes = static_cast<uint32_t>(2 * n);
    std::vector<uint8_t> image(44 + data_bytes);
    Writer w{image.data()};
    w.bytes("RIFF");
    w.u32(36 + data_bytes);
    w.bytes("WAVE");
    w.bytes("fmt ");
    w.u32(16);
    w.u16(1);  // PCM
    w.u16(1);  // mono
    w.u32(static_cast<uint32_t>(pcm.rate));
    w.u32(static_cast<uint32_t>(pcm.rate * 2));
    w.u16(2);
    w.u16(16);
    w.bytes("data");
    w.u32(data_bytes);
    const size_t last = pcm.samples.size() - 1;
    for (size_t i = 0; i < n; ++i) {
        // Linear interpolation between the neighbouring samples.
        const double at = static_cast<double>(i) * pitch;
        const size_t k = std::min(static_cast<size_t>(at), last);
        const float f = static_cast<float>(at - static_cast<double>(k));
        const float s = pcm.samples[k] * (1 - f) + pcm.samples[std::min(k + 1, last)] * f;
        w.u16(static_cast<uint16_t>(
            static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    }
    return image;
}

// Holds back what is written to stderr while it lives. On a machine without a sound card
// the system's audio library prints its own configuration errors there as SDL probes it;
// the reason still reaches the log, in the one line the mixer writes.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

int mixer_volume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override { shutdown(); }

    bool init(const SoundBank& bank, std::string* error) override {
        {
            const QuietStderr quiet;
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(error, SDL_GetError());
            subsystem_ = true;
            if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
                return fail(error, Mix_GetError());
            mixer_ = true;
        }
        Mix_AllocateChannels(kSdlEffectChannels + 1);
        bank_ = &bank;
        for (size_t i = 0; i < bank.size(); ++i)
            if (chunk(i, 1.0f) == nullptr) return fail(error, Mix_GetError());
        return true;
    }

    void update(const AudioFrame& frame) override {
        // Channels whose sound ran out are free again.
        std::erase_if(channels_, [](const auto& vc) { return Mix_Playing(vc.second) == 0; });
        for (uint64_t voice : frame.stops) {
            const auto it = channels_.find(voice);
            if (it == channels_.end()) continue;
            Mix_HaltChannel(it->second);
            channels_.erase(it);
        }
        for (const VoiceStart& s : frame.starts) {
            Mix_Chunk* c = chunk(s.sound, s.pitch);
            if (c == nullptr) continue;
            const int channel = s.music ? kMusicChannel : free_channel();
            if (channel < 0) continue;  // every channel busy: this start is dropped
            Mix_HaltChannel(channel);
            // Volume first, so the first samples already play at it.
            Mix_Volume(channel, mixer_volume(s.volume));
            if (Mix_PlayChannel(channel, c, s.loop ? -1 : 0) < 0) continue;
            // A channel that ended between the sweep above and now may have been reused.
            std::erase_if(channels_, [channel](const auto& vc) { return vc.second == channel; });
            channels_[s.voice] = channel;
        }
        for (const VoiceVolume& v : frame.volumes) {
            const auto it = channels_.find(v.voice);
            if (it != channels_.end()) Mix_Volume(it->second, mixer_volume(v.volume));
        }
    }

    void set_paused(bool paused) override {
        if (!mixer_) return;
        if (paused)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }

    void shutdown() override {
        if (mixer_) {
            Mix_HaltChannel(-1);
            for (auto& [key, c] : chunks_) Mix_FreeChunk(c);
            Mix_CloseAudio();
        }
        chunks_.clear();
        channels_.clear();
        mixer_ = false;
        if (subsystem_ && SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        bank_ = nullptr;
    }

    SdlAudioProbe probe() const {
        SdlAudioProbe p;
        if (!mixer_) return p;
        p.channels_playing = Mix_Playing(-1);
        p.channels_paused = Mix_Paused(-1);
        p.music_playing = Mix_Playing(kMusicChannel) != 0;
        p.music_volume = p.music_playing ? Mix_Volume(kMusicChannel, -1) : -1;
        p.chunks = static_cast<int>(chunks_.size());
        return p;
    }

private:
    bool fail(std::string* error, const char* why) {
        if (error != nullptr) *error = why != nullptr && *why != 0 ? why : "unknown error";
        shutdown();
        return false;
    }

    static int free_channel() {
        for (int ch = kMusicChannel + 1; ch <= kSdlEffectChannels; ++ch)
            if (Mix_Playing(ch) == 0) return ch;
        return -1;
    }

    // The chunk of `sound` at `pitch` (quantised to a hundredth), made on first use.
    Mix_Chunk* chunk(size_t sound, float pitch) {
        if (bank_ == nullptr || sound >= bank_->size()) return nullptr;
        const int hundredths = static_cast<int>(std::lround(pitch * 100));
        const auto key = std::make_pair(sound, hundredths);
        if (const auto it = chunks_.find(key); it != chunks_.end()) return it->second;
        const std::vector<uint8_t> wav =
            wav_image(bank_->at(sound), static_cast<float>(hundredths) / 100.0f);
        Mix_Chunk* c =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (c != nullptr) chunks_[key] = c;
        return c;
    }

    const SoundBank* bank_ = nullptr;
    bool subsystem_ = false;
    bool mixer_ = false;
    std::map<std::pair<size_t, int>, Mix_Chunk*> chunks_;
    std::unordered_map<uint64_t, int> channels_;  // voice -> mixer channel
};

}  // namespace

std::unique_ptr<AudioDevice> make_sdl_audio_device() {
    return std::make_unique<SdlAudioDevice>();
}

SdlAudioProbe probe_sdl_audio_device(const AudioDevice& device) {
    const auto* sdl = dynamic_cast<const SdlAudioDevice*>(&device);
    return sdl != nullptr ? sdl->probe() : SdlAudioProbe{};
}

}  // namespace wp
