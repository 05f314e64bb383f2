// RenderState: switches that hold for whatever the renderer draws next. Set by components
// from camera hooks; read by the renderer while it draws.
#pragma once

namespace wp {

class RenderState {
public:
    // Drawing through a mirror swaps the winding of every triangle; with inverted culling
    // the renderer treats clockwise triangles as front faces. Off at start.
    static bool invert_culling();
    static void set_invert_culling(bool inverted);
};

}  // namespace wp
