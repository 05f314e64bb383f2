/*
 * Polls the animator each frame and turns changes in its trigger counts and bools into delayed
 * strikes, footsteps and chewing sounds. Strikes are scheduled through invoke, while steps and
 * chews compare game time with a stored next time. Without both an animator and an attack
 * controller, update() does nothing.
 */
#include "gameplay/ActionAnimationEvents.h"

#include "gameplay/Footstep.h"
#include "gameplay/GameplayManger.h"
#include "gameplay/WolfAttactController.h"
#include "platform/actors/animator.h"
#include "platform/actors/character_controller.h"
#include "platform/engine/engine.h"

void ActionAnimationEvents::update() {
    auto* actions = get_component<WolfAttactController>();
    auto* animator = get_component<wp::Animator>();
    if (actions == nullptr || animator == nullptr) return;

    // Comparing counts catches a trigger once, however long its animation runs; several since the
    // last frame still give a single strike.
    if (const int n = animator->trigger_count("attack1"); n != seen_attack1_) {
        seen_attack1_ = n;
        invoke("Strike1On", strikeAt, [actions] {
            actions->AttackColliderOn();
            actions->bearattacksound();
        });
        // With the defaults the volume is on from 0.3 s to 0.6 s after the trigger is seen.
        invoke("Strike1Off", strikeAt + strikeLength, [actions] { actions->AttackCollideroFF(); });
    }
    if (const int n = animator->trigger_count("attack8"); n != seen_attack8_) {
        seen_attack8_ = n;
        invoke("Strike2On", strikeAt, [actions] {
            actions->AttackColliderOn1();
            actions->bearattacksound();
        });
        invoke("Strike2Off", strikeAt + strikeLength, [actions] { actions->AttackCollideroFF1(); });
    }

    auto* controller = get_component<wp::CharacterController>();
    auto* footstep = get_component<Footstep>();
    if (controller != nullptr && footstep != nullptr && controller->speed() > 0.5f &&
        wp::Engine::current().game_time() >= next_footstep_) {
        next_footstep_ = wp::Engine::current().game_time() + footstepInterval;
        footstep->footstep_1();
    }

    // Eating and drinking share the "eat" animation; a drink is running while the HUD's
    // drink cooldown is.
    if (!animator->get_bool("eat")) {
        // Zeroing the time lets the next meal sound on its first frame instead of waiting out the
        // old interval.
        next_chew_ = 0;
    } else if (wp::AudioSource* m = mouth.get();
               m != nullptr && wp::Engine::current().game_time() >= next_chew_) {
        next_chew_ = wp::Engine::current().game_time() + chewInterval;
        const bool drinking =
            GameplayManger::Instance.alive() && GameplayManger::Instance->watercooldown;
        m->play_one_shot(drinking ? drinkClip : eatClip);
    }
}
