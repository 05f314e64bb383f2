#include "missions/AIManger.h"

#include "core/LogText.h"
#include "gameplay/DeathEnemey.h"
#include "missions/AiSpawningmanger.h"
#include "platform/store/debug_log.h"

wp::StaticRef<AIManger> AIManger::Instance;

void AIManger::awake() {
    Instance = this;
}

// The carcass stays in the world after the creature is deactivated or pooled again.
void AIManger::start() {
    if (wp::GameObject* body = Deadbody.get()) body->set_parent(nullptr, true);
}

void AIManger::Ondeath() {
    wp::log(name() + " died");
    // A pool copy has one carcass: while the character eats it, it stays where it is and
    // this death leaves none.
    const auto* carcass = Deadbody->get_component<DeathEnemey>();
    if (carcass != nullptr && carcass->BeingEaten()) {
        wp::log(name() + "'s carcass is being eaten; this death leaves none");
    } else {
        Deadbody->set_active(true);
        wp::log(LogText::Point(blood->transform().position()));
        Deadbody->transform().set_position(transform().position());
        Deadbody->transform().set_rotation(transform().rotation());
        blood->set_active(true);
    }
    isLevel_Ai = false;
    if (AiSpawningmanger::Instance) AiSpawningmanger::Instance->AispawnNavmesh();
    game_object()->set_active(false);
}
