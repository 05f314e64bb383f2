/*
 * Holds the one listening journal and turns a recorded event back into the call it stands for.
 * Input code reports through journal_input(), which does nothing while no journal is set.
 * replay_input() uses the same entry points as live input, so a journal that listens during a
 * replay hears the PlayerInput and KeyState calls again.
 */
#include "platform/input/input_journal.h"

#include <atomic>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/input/key_state.h"
#include "platform/input/player_input.h"
#include "platform/services/ad_service.h"
#include "platform/ui/ui_screen.h"

namespace wp {
namespace {

// Reports come from the main thread only; atomic so that setting it is never a race.
std::atomic<InputJournal*> g_journal{nullptr};

// The event carries the size as floats; rounding gives back whole pixels, where a plain cast would
// cut 1079.9 to 1079.
UiScreen screen_of(const JournalEvent& e) {
    return {static_cast<int>(std::lround(e.screen.x)), static_cast<int>(std::lround(e.screen.y))};
}

}  // namespace

// Keeps only the pointer: the caller owns the journal and must set another or nullptr before
// destroying it.
void set_input_journal(InputJournal* journal) {
    g_journal.store(journal);
}

void journal_input(const JournalEvent& event) {
    if (InputJournal* journal = g_journal.load()) journal->report(event);
}

void replay_input(const JournalEvent& e, PlayerInput& input, const Engine& engine) {
    using K = JournalEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
            return input.key_down(e.key);
        case K::KeyUp:
            return input.key_up(e.key);
        case K::PointerDown:
            return input.pointer_down(engine, e.point, screen_of(e), e.right);
        case K::PointerMove:
            return input.pointer_move(e.point, screen_of(e));
        case K::PointerUp:
            return input.pointer_up(e.point, screen_of(e));
        case K::Tap:
            return input.tap(engine, e.point, screen_of(e));
        case K::Wheel:
            return input.wheel(engine, e.point, screen_of(e), e.amount);
        case K::PadMove:
            return input.set_controller_move(e.point);
        case K::PadLook:
            return input.set_controller_look(e.amount);
        case K::PadSprint:
            return input.set_controller_sprint(e.right);
        case K::Look:
            return input.add_look(e.amount);
        case K::Zoom:
            return input.zoom(e.amount);
        case K::Press:
            return input.press(e.key);
        case K::StateDown:
            return KeyState::key_down(e.key);
        case K::StateUp:
            return KeyState::key_up(e.key);
        case K::StateReleaseAll:
            return KeyState::release_all();
        case K::AdClose:
        case K::AdClick: {
            // Both services are cast to their common base because the two branches of ?: need one
            // type.
            AdService* service = e.direct ? static_cast<AdService*>(DirectAdNetwork::find())
                                          : static_cast<AdService*>(MediationService::find());
            if (service == nullptr) return;
            if (e.kind == K::AdClose)
                service->close(e.key);
            else
                service->click(e.key);
            return;
        }
        case K::Background:
            // Goes straight to the engine, not through AppLifecycle, so the focus rules are not
            // run a second time; `right` carries the paused state.
            Engine::current().set_application_paused(e.right);
            return;
        case K::End:
            return;
    }
}

}  // namespace wp
