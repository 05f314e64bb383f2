/*
 * Plays one step sound with a dust puff, setting the source's volume to 0.1 each time.
 */
#include "gameplay/Footstep.h"

#include "gameplay/WolfAttactController.h"

void Footstep::footstep_1() {
    audioSource->volume = 0.1f;
    audioSource->play_one_shot(audioClip);
    WolfAttactController::instance->dustparticles->play();
}
