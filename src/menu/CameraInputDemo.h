// The character-selection camera rig: glides between fixed look points, one per character.
// Its index is its own: the next and previous buttons step it beside the selection's, and
// with no look points (or one missing) a move writes one error line and does nothing.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/static_ref.h"

class CameraInputDemo : public wp::Component {
public:
    // The rig created last.
    static wp::StaticRef<CameraInputDemo> instance;

    wp::Handle<wp::GameObject> CameraLook;  // the rig that moves
    std::vector<wp::Handle<wp::GameObject>> LookPosition;  // one per character, in order
    int PlayerIndex = -1;  // the look point targeted; -1 at start shows StartPlayer
    float MovingTime = 1;  // seconds of each move
    wp::Handle<wp::GameObject> NextButton;  // hidden while a forward move runs
    wp::Handle<wp::GameObject> StartPlayer;  // shown at start when PlayerIndex is -1

    void awake() override;
    void start() override;

    void Next_Function();
    void Previous_Function();
    void Next_Function_Start();
    void NextActive();
    void NexCharacter() {}

private:
    // Tweens the rig's position and rotation to look point k's over MovingTime.
    void MoveTo(int k);

    int currentPlayer = 0;  // the look point of the last forward step
};
