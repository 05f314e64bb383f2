// CameraPath: a scripted camera flight — key poses over time, played while the component
// runs, in game time (a paused game holds it).
//
//     auto* path = root->add_component<wp::CameraPath>();
//     path->keys = {{0, {0, 30, -60}, {0, 0, 0}}, {6, {40, 20, 0}, {0, 0, 0}}};
//     path->finished.add(controller, &CutScenecotroller::SequenceEnded);
//
// Each time the component starts running it plays from its first key. Positions follow a
// Catmull-Rom curve through the keys (tangents from the neighbouring keys, scaled by the key
// times, so an uneven spacing of keys keeps the speed smooth); the rotation at each key faces
// its look-at point and turns between keys by slerp. The pose passes exactly through every
// key at that key's time; before the first key's time it holds the first pose.
//
// While a path runs and has not finished it is the player's view: current_view() reports its
// pose and the follow camera's object takes it (so the renderer, the UI dump and the main
// camera agree). The last path to start running wins. Once the last key's time is reached
// `finished` is raised once and the view goes back to the follow camera, even while the path
// stays enabled. The path that is the view is reached as CameraPath::find() (nullptr when
// none is).
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace wp {

struct CameraKey {
    float time = 0;  // from the path's start [Units: s]
    glm::vec3 position{0.0f};  // [Units: m]
    glm::vec3 look_at{0.0f, 0.0f, 1.0f};  // the point the camera faces [Units: m]
};

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // +Z is the viewing direction
};

class CameraPath : public Component {
public:
    // The keys in time order (keys out of order are sorted when the path starts).
    std::vector<CameraKey> keys;
    // Raised once per playing, in the frame whose update reaches the last key's time. A path
    // without keys finishes in its first update.
    Event<> finished;

    // Seconds of game time played since the path started running, up to duration(). [Units: s]
    double elapsed() const { return elapsed_; }
    // The last key's time (0 without keys). [Units: s]
    float duration() const;
    bool is_finished() const { return finished_; }
    // The pose at `time` seconds from the start (the first pose before it, the last after
    // the end). Without keys: the object's own position and rotation.
    CameraPose pose_at(double time) const;
    // The pose now.
    CameraPose pose() const { return pose_at(elapsed_); }

    // The path that is the view now: the last one to start running of those running and
    // not finished, or nullptr.
    static CameraPath* find();

    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    double elapsed_ = 0;
    bool finished_ = false;
};

// The rotation that looks from `from` towards `to` with the world's up as the top of the
// picture (straight up or down: +Z as the top). Identity when the points coincide.
glm::quat look_rotation(const glm::vec3& from, const glm::vec3& to);

}  // namespace wp
