/*
 * Each frame casts the view ray, lets the hit acquire or drop a target, then updates the bar from
 * that target. updateTimer, lookAwayTimer and deathTimer carry the state from frame to frame. The
 * order inside update matters: expired and destroyed targets are dropped before the display step,
 * which reads the creature's health without checking it.
 */
#include "missions/EnemyHealthBars.h"

#include "platform/actors/creature_ai.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/terrain.h"
#include "platform/ui/slider_widget.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/view_pose.h"

namespace {

// Past the entry point of a volume the ray sees through; a ray that starts inside a shape
// does not hit that shape. [Units: m]
constexpr float kNudge = 0.001f;

// The tag is looked up on the topmost ancestor, so a hit on any child object of the character
// counts as the player.
bool OnPlayer(const wp::GameObject& object) {
    const wp::GameObject* root = &object;
    while (root->parent() != nullptr) root = root->parent();
    return root->compare_tag("Player");
}

wp::GameObject* ObjectOf(const wp::RaycastHit& h) {
    if (h.collider != nullptr) return h.collider->game_object();
    return h.terrain != nullptr ? h.terrain->game_object() : nullptr;
}

}  // namespace

bool EnemyHealthBars::CastViewRay() {
    const wp::ViewPose view = wp::current_view(wp::Engine::current());
    if (!view.found) return false;
    glm::vec3 origin = view.position;
    const glm::vec3 direction = view.rotation * glm::vec3(0, 0, 1);
    float remaining = static_cast<float>(lookDistance);
    for (int pass = 0; pass < MaxSeeThrough && remaining > 0; ++pass) {
        wp::RaycastHit h;
        if (!wp::Physics::raycast(origin, direction, remaining, &h)) return false;
        const bool see_through = h.collider != nullptr &&
                                 (h.collider->is_trigger || OnPlayer(*h.collider->game_object()));
        if (!see_through) {
            // The cast measured from its last restart, so the length already used is added back.
            // With a 10 m ray, a trigger at 2 m leaves 7.999 m; a body 3 m further on reads 3 + 10
            // - 7.999 = 5.001 m.
            h.distance += static_cast<float>(lookDistance) - remaining;  // from the view
            hit = h;
            return true;
        }
        const float step = h.distance + kNudge;
        origin += direction * step;
        remaining -= step;
    }
    return false;
}

// currentCreatureAI keeps its old value here; currentlyLookingAtTarget is what guards its use.
void EnemyHealthBars::DropTarget() {
    currentTarget = nullptr;
    currentlyLookingAtTarget = false;
}

void EnemyHealthBars::update() {
    const float dt = wp::Engine::current().delta_time();
    if (CastViewRay()) {
        wp::GameObject* object = ObjectOf(hit);
        const bool tagged = object != nullptr && object->compare_tag(CreatureAITag);
        // Tests time gathered in earlier frames. Looking away does not reset it, so two glances of
        // 0.3 s add up to enough. While the player keeps looking this passes again about every
        // half second, which is how the bar moves to another creature.
        if (tagged && updateTimer > 0.5f) {
            currentlyLookingAtTarget = true;
            currentTarget = object;
            currentCreatureAI = object->get_component<wp::CreatureAI>();
            healthBarText->set_text(" " + currentCreatureAI->display_name);
            healthBarSlider->set_max_value(static_cast<float>(currentCreatureAI->starting_health));
            updateTimer = 0;
        }
        if (tagged) {
            updateTimer += dt;
            lookAwayTimer = 0;
        } else {
            lookAwayTimer += dt;
            if (lookAwayTimer > static_cast<float>(lookAwaySeconds)) DropTarget();
        }
    }
    if (deathTimerActive) {
        deathTimer += dt;
        if (deathTimer > 1.0f) {
            HealthBarCanvas->set_active(false);
            DropTarget();
            deathTimerActive = false;
        }
    }
    // A creature destroyed while shown has no health to show: it is dropped.
    if (currentlyLookingAtTarget && !currentCreatureAI) DropTarget();
    if (currentlyLookingAtTarget) {
        // Without this return, health still at 0 would restart deathTimer every frame and the bar
        // would never hide.
        if (deathTimerActive) return;
        HealthBarCanvas->set_active(true);
        const int health = currentCreatureAI->health();
        healthBarSlider->set_value(static_cast<float>(health));
        if (health <= 0) {
            deathTimerActive = true;
            deathTimer = 0;
        }
    } else {
        HealthBarCanvas->set_active(false);
    }
}
