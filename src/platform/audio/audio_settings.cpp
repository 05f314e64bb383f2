/*
 * Reaches the switches through the engine's services; only find() checks first that there is an
 * engine.
 */
#include "platform/audio/audio_settings.h"

#include "platform/engine/engine.h"

namespace wp {

AudioSettings& AudioSettings::current() {
    return Engine::current().service<AudioSettings>();
}

AudioSettings* AudioSettings::find() {
    return Engine::exists() ? Engine::current().find_service<AudioSettings>() : nullptr;
}

}  // namespace wp
