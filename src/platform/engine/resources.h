// Resources: templates that code loads by asset path ("ITs/BearBoss 1") instead of
// holding a reference. Scene builders register what their scene may load.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/scene.h"

namespace wp {

class Resources {
public:
    static void register_template(std::string path, ObjectTemplate tpl);
    // The template at `path`, or nullptr when nothing is registered there.
    static const ObjectTemplate* load(std::string_view path);
    static void clear();
};

}  // namespace wp
