#include "platform/actors/camera_path.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/static_ref.h"
#include "platform/engine/transform.h"

namespace wp {
namespace {

// Running paths in the order they started; the last unfinished one is the view.
std::vector<CameraPath*>& running_paths() {
    static std::vector<CameraPath*> paths;
    static const bool registered = [] {
        on_reset_statics([] { paths.clear(); });
        return true;
    }();
    (void)registered;
    return paths;
}

// The velocity of the curve at key `i` [Units: m/s]: from the neighbouring keys, one-sided
// at the ends; zero where the keys around it share one time.
glm::vec3 tangent_at(const std::vector<CameraKey>& keys, size_t i) {
    const size_t before = i > 0 ? i - 1 : i;
    const size_t after = i + 1 < keys.size() ? i + 1 : i;
    const float span = keys[after].time - keys[before].time;
    if (!(span > 0)) return glm::vec3(0.0f);
    return (keys[after].position - keys[before].position) / span;
}

// A frame's time is a sum of steps: within a microsecond of the end counts as arrived.
constexpr double kArrived = 1e-6;

}  // namespace

glm::quat look_rotation(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 look = to - from;
    if (glm::length(look) < 1e-5f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 direction = glm::normalize(look);
    const bool vertical = std::abs(direction.y) > 0.9999f;
    // The left-handed form maps +Z to the direction, the transform's forward axis.
    return glm::quatLookAtLH(direction, vertical ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
}

float CameraPath::duration() const {
    return keys.empty() ? 0.0f : keys.back().time;
}

CameraPose CameraPath::pose_at(double time) const {
    if (keys.empty()) {
        if (game_object() == nullptr) return {};
        return {transform().position(), transform().rotation()};
    }
    auto key_pose = [](const CameraKey& k) {
        return CameraPose{k.position, look_rotation(k.position, k.look_at)};
    };
    if (keys.size() == 1 || time <= keys.front().time) return key_pose(keys.front());
    if (time >= keys.back().time) return key_pose(keys.back());

    // The segment [i, i+1] holding `time`: the last key at or before it.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](double t, const CameraKey& k) { return t < k.time; });
    const size_t i = static_cast<size_t>(after - keys.begin()) - 1;
    const CameraKey& a = keys[i];
    const CameraKey& b = keys[i + 1];
    const float h = b.time - a.time;  // > 0: `time` lies strictly before b
    const float u = static_cast<float>((time - a.time) / h);

    // Cubic Hermite with Catmull-Rom tangents.
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2;
    const float h11 = u3 - u2;
    const glm::vec3 position = h00 * a.position + h10 * h * tangent_at(keys, i) + h01 * b.position +
                               h11 * h * tangent_at(keys, i + 1);
    const glm::quat rotation =
        glm::slerp(look_rotation(a.position, a.look_at), look_rotation(b.position, b.look_at), u);
    return {position, rotation};
}

CameraPath* CameraPath::find() {
    const auto& paths = running_paths();
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        if (!(*it)->finished_) return *it;
    return nullptr;
}

void CameraPath::on_enable() {
    elapsed_ = 0;
    finished_ = false;
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CameraKey& a, const CameraKey& b) { return a.time < b.time; });
    auto& paths = running_paths();
    std::erase(paths, this);
    paths.push_back(this);
}

void CameraPath::on_disable() {
    std::erase(running_paths(), this);
}

void CameraPath::update() {
    if (finished_) return;
    elapsed_ += Engine::current().delta_time();
    if (elapsed_ + kArrived < duration()) return;
    elapsed_ = duration();  // the flight ends on its last key, whatever the frame's overshoot
    finished_ = true;
    finished.raise();
}

}  // namespace wp
