/*
 * Runs a coroutine, started on enabling, that swaps the slot's entry, waits and repeats. The flags
 * steer it: the first pass only checks the remote switch and yields, and later passes destroy the
 * old entry, request a new one, then draw the next wait.
 */
#include "crosspromo/SlotRotation.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/store/atomic_file.h"

void SlotRotation::on_enable() {
    if (!wp::file_exists(OtherVariantDescriptorPath())) return;
    isShowFirstTime = true;
    isActive = true;
    start_routine(UpdateCP());
}

void SlotRotation::on_disable() {
    isShowFirstTime = false;
    isActive = false;
}

wp::Routine SlotRotation::UpdateCP() {
    while (true) {
        // Skipped on the first pass, so a placement that is switched off goes away before an entry
        // is requested.
        if (!isShowFirstTime) {
            wp::GameObject* slot = game_object();
            if (slot != nullptr && !slot->children().empty()) {
                wp::Engine::current().destroy(slot->children().front().get());
                // Nothing else to release: an entry's icon texture is held only by the
                // sprite of its image widget, and goes with the destroyed entry.
            }
            RefreshSlot();
        }
        if (!isActive) co_return;
        if (SwitchedOff()) {
            stop_all_routines();
            game_object()->set_active(false);
            co_return;
        }
        if (isShowFirstTime) {
            isShowFirstTime = false;
            waitTime = 0;
        } else {
            // The upper bound is exclusive, hence the + 1: range(3, 10) gives 3 to 9.
            waitTime = static_cast<float>(wp::Random::current().range(kMinWait, kMaxWait + 1));
        }
        co_await wp::wait_real_seconds(waitTime);
    }
}
