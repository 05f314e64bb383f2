// The character's actions: two attacks and a jump on the animation's action layer (6),
// the eating pose, the attack volumes the animation switches, the attack sound and
// effects, and the character's contact with water.
#pragma once

#include "platform/actors/animator.h"
#include "platform/actors/audio_source.h"
#include "platform/actors/effect.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/static_ref.h"
#include "platform/physics/collider.h"

class WolfAttactController : public wp::Component {
public:
    static wp::StaticRef<WolfAttactController> instance;
    static constexpr int ActionLayer = 6;

    wp::Handle<wp::Animator> wolfanim;
    wp::Handle<wp::Collider> attck1;  // first attack volume, off but while striking
    wp::Handle<wp::Collider> attck2;  // second attack volume
    wp::AudioClip clip;  // attack sound
    wp::AudioClip watersound;  // splash
    wp::Handle<wp::AudioSource> bear;  // plays clip and watersound
    wp::Handle<wp::Effect> waterparticle;
    wp::Handle<wp::Effect> dustparticles;

    void awake() override;

    void WolfAttack1();
    void WolfAttack2();
    void Jump();
    void Wolfjump();
    void Eat_True();
    void Eat_False();
    void Offlayerweight();
    void ButtonActive();
    void AttackColliderOn();
    void AttackCollideroFF();
    void AttackColliderOn1();
    void AttackCollideroFF1();
    void bearattacksound();
    void ParticlesDisable();

    // Water contact: the drink button shows while the character is in any water, whatever
    // other volumes it walks into or out of there.
    void on_trigger_enter(wp::Collider& other) override;
    void on_trigger_exit(wp::Collider& other) override;

private:
    int watersInside = 0;  // water volumes the character is in (ponds may overlap)

    // Makes the action buttons not interactable and schedules their release 1 s later,
    // once per button; `line` (if any) is written once per button.
    void LockButtons(const char* line);
    void RaiseActionLayer(double drop_after);
};
