// CameraRigView: on a camera rig tagged "MainCamera" that shares a scene with another such
// camera. The view is the first active object tagged "MainCamera", so while the rig is
// active every other active one in its scene steps aside, and those come back when the rig
// goes. Which camera the scene made first then does not matter.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class CameraRigView : public wp::Component {
public:
    void on_enable() override;
    void on_disable() override;

private:
    std::vector<wp::Handle<wp::GameObject>> steppedAside;
};
