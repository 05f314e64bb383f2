#include "platform/audio/audio_settings.h"

#include "platform/engine/engine.h"

namespace wp {

AudioSettings* AudioSettings::current() {
    return Engine::exists() ? &Engine::current().service<AudioSettings>() : nullptr;
}

}  // namespace wp
