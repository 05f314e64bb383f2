/*
 * Turns fixed tables of looks and stats into object templates for the playable characters, the
 * pool creatures, the zombies, the boss and a dust puff. A template pairs an object name with a
 * function that fills a given root object with components, child objects and the pointers between
 * them. Creatures share one path: the body with its AI is added first, then the manager, then the
 * carcass, whose listeners hang on the AI's death event. Characters are wired the other way round,
 * with animator, sounds, attack volumes and effects made first so that the controllers can be
 * handed pointers to them.
 */
#include <array>
#include <string>

#include "gameplay/ActionAnimationEvents.h"
#include "gameplay/DamageDectetction.h"
#include "gameplay/DeathEnemey.h"
#include "gameplay/Footstep.h"
#include "gameplay/PlayerhHandler.h"
#include "gameplay/TargetHandler.h"
#include "gameplay/WolfAttactController.h"
#include "missions/AIManger.h"
#include "missions/AnimalManager.h"
#include "platform/actors/animator.h"
#include "platform/actors/audio_source.h"
#include "platform/actors/character_controller.h"
#include "platform/actors/creature_ai.h"
#include "platform/actors/effect.h"
#include "platform/engine/visual.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "scenes/GamePlayParts.h"

namespace GamePlayParts {
namespace {

// One playable character's row. The name becomes the template's name, and the two speeds go
// straight to the character controller.
struct CharacterLook {
    const char* name;
    glm::vec4 color;
    glm::vec4 accent;
    // Multiplies the body, the capsule and the attack boxes together, so they stay in proportion.
    // The "AnimalSense" sphere is not scaled.
    float scale;
    float walk;
    float sprint;
};

// Slot order of the player record.
constexpr std::array<CharacterLook, CharacterCount> kCharacters{{
    {"Grey Wolf", {0.55f, 0.55f, 0.58f, 1}, {0.85f, 0.85f, 0.85f, 1}, 1.0f, 4.5f, 9.0f},
    {"Timber Wolf", {0.45f, 0.36f, 0.28f, 1}, {0.75f, 0.65f, 0.5f, 1}, 1.05f, 4.7f, 9.4f},
    {"Arctic Wolf", {0.92f, 0.93f, 0.95f, 1}, {0.7f, 0.75f, 0.8f, 1}, 1.05f, 4.8f, 9.6f},
    {"Brown Bear", {0.4f, 0.26f, 0.15f, 1}, {0.25f, 0.16f, 0.1f, 1}, 1.5f, 4.0f, 8.0f},
    {"Black Bear", {0.12f, 0.11f, 0.11f, 1}, {0.45f, 0.35f, 0.25f, 1}, 1.6f, 4.0f, 8.2f},
}};

// One row feeds the visual, the collider, the navigation agent, the AI and the carcass, so a
// change here reaches all of them.
struct CreatureKind {
    const char* name;  // the template's and the carcass's object name
    const char* display;  // what the player reads over the creature
    int health;
    wp::CreatureTemper temper;
    // Also sets the navigation agent's radius and height, so a wider creature needs wider gaps to
    // pass.
    glm::vec3 size;
    glm::vec4 color;
    float run_speed;
    // Zero in the rows of Prey temper; the Hostile ones carry a positive value.
    float damage;
};

// Pool order (Ai_Spawner::AnimalTypes).
constexpr std::array<CreatureKind, 8> kCreatures{{
    {"Bear",
     "Bear",
     150,
     wp::CreatureTemper::Hostile,
     {1.4f, 1.4f, 2.4f},
     {0.35f, 0.22f, 0.12f, 1},
     5.5f,
     12},
    {"Cattle",
     "Cattle",
     120,
     wp::CreatureTemper::Prey,
     {1.2f, 1.5f, 2.4f},
     {0.85f, 0.8f, 0.75f, 1},
     4.0f,
     0},
    {"Deer",
     "Deer",
     70,
     wp::CreatureTemper::Prey,
     {0.8f, 1.4f, 1.7f},
     {0.65f, 0.45f, 0.25f, 1},
     7.0f,
     0},
    {"Goat",
     "Goat",
     60,
     wp::CreatureTemper::Prey,
     {0.6f, 0.9f, 1.1f},
     {0.9f, 0.9f, 0.85f, 1},
     5.5f,
     0},
    {"Ibex",
     "Ibex",
     70,
     wp::CreatureTemper::Prey,
     {0.7f, 1.0f, 1.3f},
     {0.6f, 0.5f, 0.35f, 1},
     6.0f,
     0},
    {"Rat",
     "Rat",
     20,
     wp::CreatureTemper::Prey,
     {0.25f, 0.2f, 0.45f},
     {0.4f, 0.38f, 0.36f, 1},
     4.0f,
     0},
    {"WildBoar",
     "Wild Boar",
     90,
     wp::CreatureTemper::Hostile,
     {0.8f, 0.9f, 1.5f},
     {0.3f, 0.25f, 0.22f, 1},
     6.0f,
     8},
    {"WildRabbit",
     "Wild Rabbit",
     30,
     wp::CreatureTemper::Prey,
     {0.3f, 0.35f, 0.45f},
     {0.75f, 0.7f, 0.6f, 1},
     6.5f,
     0},
}};

// Each row ties an animator signal, by kind and name, to the motion the visual shows for it.
// Creatures do not use this set: AddCreatureBody gives them their own shorter one.
std::vector<wp::VisualMotion> ActionMotions() {
    using K = wp::VisualMotion::Kind;
    return {{K::Trigger, "attack1", "bite"}, {K::Trigger, "attack8", "claw"},
            {K::Trigger, "jump", "leap"},    {K::Bool, "eat", "eat"},
            {K::Bool, "dead", "fall"},       {K::LayerWeight, "6", "action"}};
}

// Hangs a billboard effect under `parent` and returns the component, so the caller can hand it to
// the controllers that use it. `active` is the state the child object starts in.
wp::Effect* AddEffect(wp::GameObject& parent, const std::string& name, double duration,
                      bool active) {
    wp::GameObject* o = parent.scene()->create_object(name, &parent);
    o->set_active(active);
    AddVisual(*o, static_cast<int>(wp::VisualShape::Billboard), glm::vec3(0.8f),
              {0.8f, 0.75f, 0.6f, 0.6f});
    return o->add_component_with<wp::Effect>([duration](wp::Effect& e) { e.duration = duration; });
}

// The carcass and blood a creature leaves; DeathEnemey makes it edible.
void AddCarcass(wp::GameObject& root, AIManger& manager, const CreatureKind& kind,
                wp::CreatureAI& ai) {
    // Built together with the creature but switched off. It is a child of the creature's root and
    // is named after the kind, such as "DeerCarcass".
    wp::GameObject* body = root.scene()->create_object(std::string(kind.name) + "Carcass", &root);
    body->set_active(false);
    // The living shape pressed down to 45% of its height: a Deer 1.4 tall leaves a carcass 0.63
    // tall, with width and length unchanged.
    AddVisual(*body, static_cast<int>(wp::VisualShape::Quadruped),
              kind.size * glm::vec3(1, 0.45f, 1), kind.color * 0.7f, {0.5f, 0.05f, 0.05f, 1});
    // Starts switched off in its own right, and the manager gets a separate pointer to it besides
    // the one to the body.
    wp::GameObject* blood = root.scene()->create_object("Blood", body);
    blood->set_active(false);
    AddVisual(*blood, static_cast<int>(wp::VisualShape::Plane), {1.6f, 0.02f, 1.6f},
              {0.45f, 0.02f, 0.02f, 1});
    blood->add_component<wp::Effect>();
    auto* eatable = body->add_component<DeathEnemey>();
    manager.Deadbody = body;
    manager.blood = blood;
    // The carcass is shown first, then made edible.
    ai.on_death.add(&manager, &AIManger::Ondeath);
    ai.on_death.add(eatable, &DeathEnemey::EnemeyDeathEvent);
}

// The part common to pool creatures, zombies and the boss. It returns the AI because the callers
// still have to attach their death listeners to it.
wp::CreatureAI* AddCreatureBody(wp::GameObject& root, const CreatureKind& kind) {
    root.set_tag("Enemy");
    root.set_layer(CreatureLayer);
    AddVisual(root, static_cast<int>(wp::VisualShape::Quadruped), kind.size, kind.color);
    // Needs the AddVisual call above: the component is looked up and used without a null check.
    root.get_component<wp::Visual>()->motions = {
        {wp::VisualMotion::Kind::Trigger, "attack", "lunge"},
        {wp::VisualMotion::Kind::Trigger, "hit", "flinch"},
        {wp::VisualMotion::Kind::Bool, "dead", "fall"}};
    // The box is centred half its height up, so it stands on the object's origin: Cattle 1.5 tall
    // get a centre at 0.75.
    root.add_component_with<wp::Collider>([&](wp::Collider& c) {
        wp::Collider::make_box(c, kind.size, {0, kind.size.y / 2, 0});
    });
    root.add_component<wp::Animator>();
    root.add_component_with<wp::NavAgent>([&](wp::NavAgent& a) {
        // Half the width, but at least 0.3. A Bear 1.4 wide gets 0.7, while a Rat 0.25 wide would
        // get 0.125 and is raised to 0.3.
        a.params.radius = std::max(0.3f, kind.size.x / 2);
        a.params.height = kind.size.y;
        // The AI below receives the same figure; keep the two equal when changing either.
        a.params.max_speed = kind.run_speed;
    });
    return root.add_component_with<wp::CreatureAI>([&](wp::CreatureAI& ai) {
        ai.display_name = kind.display;
        ai.starting_health = kind.health;
        ai.temper = kind.temper;
        ai.run_speed = kind.run_speed;
        ai.attack_damage = kind.damage;
    });
}

}  // namespace

// Relies on the row order of kCharacters, where the bears come last. A wolf added to the table
// must go before them and this limit must move with it. The slot's range is not checked here.
bool IsBear(int slot) {
    return slot >= 3;
}

// A slot outside the table makes at() throw; a negative one becomes a huge index in the cast and
// throws too. With scale 1.5 the Brown Bear's body measures 1.05 x 1.35 x 2.4.
void AddCharacterVisual(wp::GameObject& object, int slot) {
    const CharacterLook look = kCharacters.at(static_cast<size_t>(slot));
    AddVisual(object, static_cast<int>(wp::VisualShape::Quadruped),
              glm::vec3(0.7f, 0.9f, 1.6f) * look.scale, look.color, look.accent);
    object.get_component<wp::Visual>()->motions = ActionMotions();
}

// The row is looked up now, so a bad slot throws when the template is made, not when an object is
// built from it. The function keeps its own copies of the row and the slot.
wp::ObjectTemplate CharacterTemplate(int slot) {
    const CharacterLook look = kCharacters.at(static_cast<size_t>(slot));
    return {look.name, [look, slot](wp::GameObject& root) {
                root.set_tag("Player");
                AddCharacterVisual(root, slot);
                root.add_component_with<wp::Collider>([&](wp::Collider& c) {
                    // The centre is at half the height, which keeps the capsule's foot at the
                    // origin at any scale. For the Black Bear (1.6) that is radius 0.72, height
                    // 2.24 and centre 1.12.
                    wp::Collider::make_capsule(c, 0.45f * look.scale, 1.4f * look.scale,
                                               {0, 0.7f * look.scale, 0});
                });
                // Water volumes look for the "Animal" collider, not the body.
                wp::GameObject* sense = root.scene()->create_object("AnimalSense", &root);
                sense->set_tag("Animal");
                sense->add_component_with<wp::Collider>([&](wp::Collider& c) {
                    wp::Collider::make_sphere(c, 0.4f, {0, 0.4f, 0.5f});
                });
                root.add_component_with<wp::CharacterController>([&](wp::CharacterController& c) {
                    c.walk_speed = look.walk;
                    c.sprint_speed = look.sprint;
                });
                auto* animator = root.add_component<wp::Animator>();
                auto* voice = root.add_component<wp::AudioSource>();

                // Makes a child object that carries the damage detection and its box, and returns
                // the collider for the attack controller. The box reaches forward of the body: at
                // scale 1 it is 2.6 long around z = 1.5, so it spans 0.2 to 2.8.
                auto attack_volume = [&](const char* name) {
                    wp::GameObject* o = root.scene()->create_object(name, &root);
                    o->add_component<DamageDectetction>();
                    return o->add_component_with<wp::Collider>([&](wp::Collider& c) {
                        wp::Collider::make_box(c, glm::vec3(2.4f, 1.6f, 2.6f) * look.scale,
                                               glm::vec3(0, 0.8f, 1.5f) * look.scale, true);
                        // Off from the start, so that merely standing near a creature is no
                        // attack; the controller holds both colliders.
                        c.set_enabled(false);
                    });
                };
                wp::Collider* volume1 = attack_volume("AttackVolume1");
                wp::Collider* volume2 = attack_volume("AttackVolume2");
                wp::Effect* splash = AddEffect(root, "WaterSplash", 1.5, false);
                wp::Effect* dust = AddEffect(root, "Dust", 0.5, true);

                // Must come after the animator, voice, volumes and effects above, since it stores
                // pointers to them.
                root.add_component_with<WolfAttactController>([&](WolfAttactController& w) {
                    w.wolfanim = animator;
                    w.attck1 = volume1;
                    w.attck2 = volume2;
                    w.clip = {IsBear(slot) ? "bear_roar" : "wolf_snarl", 0.6};
                    w.watersound = {"splash", 0.8};
                    w.bear = voice;
                    w.waterparticle = splash;
                    w.dustparticles = dust;
                });
                root.add_component_with<TargetHandler>([](TargetHandler& t) {
                    t.T_Radius = 4;
                    // A bit mask, not a layer number: layer 8 gives 256. Creatures sit on layer 9,
                    // bit 512, and so fall outside it.
                    t.TargetLayer = 1u << SpawnZoneLayer;
                });
                // Shares the one dust effect with WolfAttactController, so a change to it shows in
                // both.
                root.add_component_with<PlayerhHandler>(
                    [&](PlayerhHandler& p) { p.dustparticle = dust; });
                // Footstep turns its source down to 0.1; the attack sound keeps its own.
                wp::GameObject* feet = root.scene()->create_object("Feet", &root);
                auto* steps = feet->add_component<wp::AudioSource>();
                root.add_component_with<Footstep>([&](Footstep& f) {
                    f.audioSource = steps;
                    f.audioClip = {"footstep", 0.2};
                });
                wp::GameObject* mouth = root.scene()->create_object("Mouth", &root);
                // A third audio source, apart from the voice and the feet, so eating and drinking
                // sounds do not share settings with either.
                auto* chews = mouth->add_component<wp::AudioSource>();
                root.add_component_with<ActionAnimationEvents>([&](ActionAnimationEvents& a) {
                    a.mouth = chews;
                    a.eatClip = {"eat", 0.45};
                    a.drinkClip = {"drink", 0.6};
                });
            }};
}

// `kind` is the row index in kCreatures, so the rows must keep the pool's order. An index outside
// the table throws here, before any object exists.
wp::ObjectTemplate CreatureTemplate(int kind) {
    const CreatureKind k = kCreatures.at(static_cast<size_t>(kind));
    return {k.name, [k](wp::GameObject& root) {
                wp::CreatureAI* ai = AddCreatureBody(root, k);
                auto* manager = root.add_component<AIManger>();
                // The manager has to exist already, because this fills its carcass and blood
                // fields and registers its death handler.
                AddCarcass(root, *manager, k, *ai);
            }};
}

namespace {

// Both zombie templates come from this one recipe and share name, stats and carcass; the flag only
// decides whether a death is reported to AnimalManager.
wp::ObjectTemplate Zombie(bool counted_by_zone) {
    constexpr CreatureKind kZombie{"Zombie",
                                   "Zombie",
                                   60,
                                   wp::CreatureTemper::Hostile,
                                   {0.7f, 1.0f, 1.5f},
                                   {0.35f, 0.45f, 0.3f, 1},
                                   4.5f,
                                   6};
    return {"Zombie", [kZombie, counted_by_zone](wp::GameObject& root) {
                wp::CreatureAI* ai = AddCreatureBody(root, kZombie);
                // Like every creature it leaves a carcass; the zone then counts the kill.
                auto* manager = root.add_component<AIManger>();
                AddCarcass(root, *manager, kZombie, *ai);
                if (!counted_by_zone) return;
                // The instance is looked up at the moment of death, not when the zombie is built,
                // so a zombie that dies while there is no AnimalManager is simply not counted.
                ai->on_death.add(ai, [] {
                    if (AnimalManager::instance) AnimalManager::instance->OnanimalDeath();
                });
            }};
}

}  // namespace

wp::ObjectTemplate ZombieTemplate() {
    return Zombie(true);
}

wp::ObjectTemplate WaveZombieTemplate() {
    return Zombie(false);
}

// Kept out of kCreatures, so no pool kind can produce it. It has twice the pool Bear's health (300
// against 150) but hits for 10 instead of 12, and its width of 2.2 gives a navigation radius of
// 1.1.
wp::ObjectTemplate BossTemplate() {
    constexpr CreatureKind kBoss{"BearBoss",
                                 "Great Bear",
                                 300,
                                 wp::CreatureTemper::Hostile,
                                 {2.2f, 2.4f, 3.8f},
                                 {0.22f, 0.12f, 0.06f, 1},
                                 6.0f,
                                 10};
    return {"BearBoss", [kBoss](wp::GameObject& root) {
                wp::CreatureAI* ai = AddCreatureBody(root, kBoss);
                auto* manager = root.add_component<AIManger>();
                AddCarcass(root, *manager, kBoss, *ai);
            }};
}

// Here the root itself carries the billboard and the effect, unlike AddEffect, which hangs them on
// a child. PlayerManager receives this template as its particle system.
wp::ObjectTemplate DustEffectTemplate() {
    return {"SpawnDust", [](wp::GameObject& root) {
                AddVisual(root, static_cast<int>(wp::VisualShape::Billboard), glm::vec3(2.0f),
                          {0.7f, 0.65f, 0.55f, 0.5f});
                root.add_component_with<wp::Effect>([](wp::Effect& e) { e.duration = 2; });
            }};
}

// The shape travels as an int, so the header can declare this without including the visual's own
// header. The cast back is unchecked: pass only values of wp::VisualShape.
void AddVisual(wp::GameObject& object, int shape, glm::vec3 size, glm::vec4 color,
               glm::vec4 accent) {
    object.add_component_with<wp::Visual>([&](wp::Visual& v) {
        v.shape = static_cast<wp::VisualShape>(shape);
        v.size = size;
        v.color = color;
        v.accent = accent;
    });
}

}  // namespace GamePlayParts
