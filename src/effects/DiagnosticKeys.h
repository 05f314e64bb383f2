// The keyboard switches of the diagnostics: F3 shows and hides the frame-rate text, F4 the
// water tuning panel, F5 hands the view camera from the follow camera to the free-flying
// one and back. The objects start hidden and the free camera off; phones have no such keys,
// so there they stay that way.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace wp {
class FollowCamera;
class GameObject;
}  // namespace wp
class TempCameraMove;

class DiagnosticKeys : public wp::Component {
public:
    wp::Handle<wp::GameObject> fpsDisplay;  // carries ShowFPS
    wp::Handle<wp::GameObject> tuningPanel;  // carries FrameCount
    // On the same camera object: one of the two moves it at a time.
    wp::Handle<wp::FollowCamera> followCamera;
    wp::Handle<TempCameraMove> freeCamera;

    void update() override;
};
