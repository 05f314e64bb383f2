// Shows `Materials` in turn on `Renderer`, one every `delay` seconds of game time, checked
// every physics step: the first step shows Materials[0]. With an empty list it does nothing
// and the renderer keeps the material it has.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace wp {
class Material;
class Visual;
}  // namespace wp

class MaterialSwitch : public wp::Component {
public:
    std::vector<std::shared_ptr<wp::Material>> Materials;
    // The Visual whose material is replaced.
    wp::Handle<wp::Visual> Renderer;
    float delay = 2;  // [Units: s]

    void fixed_update() override;

    // The index of the material shown last (-1 before the first).
    int shown_index() const { return matIndex; }

private:
    int matIndex = -1;
    float nextMaterial = 0;  // game time of the next switch [Units: s]
};
