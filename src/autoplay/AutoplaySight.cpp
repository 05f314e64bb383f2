/*
 * Keeps a list of sightings, refreshed from the scene by look(), that nearest() and where() answer
 * from. A look first takes the camera pose and the minimap's area, because on_screen, on_map and
 * in_zone test against them. It then marks every sighting unseen, lets see() mark again what
 * passes a test, and erases what is lost. A pointer from nearest() points into that list, so it
 * must not be kept across a later look() or reset().
 */
#include "autoplay/AutoplaySight.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "gameplay/DeathEnemey.h"
#include "gameplay/EatingObject.h"
#include "platform/actors/creature_ai.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/visual.h"
#include "platform/physics/collider.h"
#include "platform/physics/terrain.h"
#include "platform/ui/minimap.h"
#include "platform/ui/ui_screen.h"

namespace {

bool Creature(SightKind kind) {
    return kind == SightKind::Hostile || kind == SightKind::Prey;
}

// The ground is checked this often along a line of sight. [Units: m]
constexpr float kGroundStep = 2.0f;

}  // namespace

float AutoplaySight::ground_distance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Setting the next look time back to 0 lets the first look of a new level run even if its game
// time starts again from 0.
void AutoplaySight::reset() {
    things_.clear();
    next_look_ = 0;
    map_shown_ = false;
    zones_.clear();
}

bool AutoplaySight::on_screen(glm::vec3 at) const {
    if (!view_.found) return false;
    // Turned into the camera's own axes, z is the distance ahead, and the half width and height in
    // view grow with it. With a 60 degree vertical field of view, a point 10 m ahead is in view up
    // to about 5.8 m above or below the centre line.
    const glm::vec3 local = glm::inverse(view_.rotation) * (at - view_.position);
    if (local.z < 0.3f || glm::length(local) > kSightDistance) return false;
    const float half_height = std::tan(glm::radians(view_.vertical_fov) / 2);
    const float half_width = half_height * aspect_;
    return std::abs(local.x) <= half_width * local.z &&
           std::abs(local.y) <= half_height * local.z && !behind_ground(at);
}

// Samples the straight line from the camera to the point and calls it hidden once the terrain
// stands above a sample. For a point 10 m away the samples lie at 2, 4, 6 and 8 m. Within 3.5 m
// none is taken, so nothing that close is hidden, and a zero length never reaches the division.
// Without a terrain nothing is hidden.
bool AutoplaySight::behind_ground(glm::vec3 at) const {
    const wp::Terrain* terrain = wp::Terrain::find();
    if (terrain == nullptr) return false;
    const glm::vec3 line = at - view_.position;
    const float length = glm::length(line);
    // The last stretch is the thing's own footing.
    for (float d = kGroundStep; d < length - 1.5f; d += kGroundStep) {
        const glm::vec3 p = view_.position + line * (d / length);
        if (terrain->height_at(p.x, p.z) > p.y) return true;
    }
    return false;
}

bool AutoplaySight::on_map(glm::vec3 at, glm::vec2 half) const {
    // The map centre's y holds the world z. Adding the half size lets a pond count when only its
    // edge reaches the map: with a range of 40 and a half size of 5, its centre may lie up to 45
    // away.
    return map_shown_ && std::abs(at.x - map_centre_.x) <= map_range_ + half.x &&
           std::abs(at.z - map_centre_.y) <= map_range_ + half.y;
}

bool AutoplaySight::in_zone(glm::vec3 at) const {
    if (!map_shown_) return false;
    return std::any_of(zones_.begin(), zones_.end(), [&](const Outline& o) {
        return at.x >= o.min.x && at.x <= o.max.x && at.z >= o.min.y && at.z <= o.max.y;
    });
}

void AutoplaySight::read_minimap(const wp::Engine& engine) {
    map_shown_ = false;
    zones_.clear();
    const wp::Minimap* map = nullptr;
    for (const wp::Scene* scene : engine.loaded_scenes())
        for (const wp::Minimap* m : scene->find_components<wp::Minimap>())
            if (m->is_running()) map = m;
    if (map == nullptr) return;
    // The map is centred on what the view follows, as it is drawn.
    map_shown_ = true;
    const glm::vec3 centre = view_.has_focus ? view_.focus : view_.position;
    map_centre_ = {centre.x, centre.z};
    map_range_ = std::max(1.0f, map->range);
    // A negative layer means no zones are collected; the map still counts as shown, so creatures
    // on it are seen and none is in a zone.
    if (map->zone_layer < 0) return;
    for (const wp::Scene* scene : engine.loaded_scenes())
        for (const wp::Collider* c : scene->find_components<wp::Collider>()) {
            if (c->game_object()->layer() != map->zone_layer || !c->is_running()) continue;
            const glm::vec3 at = c->game_object()->transform().position() + c->center;
            const Outline o{{at.x - c->size.x / 2, at.z - c->size.z / 2},
                            {at.x + c->size.x / 2, at.z + c->size.z / 2}};
            // on_map reads the centre and range, so both must be set before this loop.
            if (on_map(at, {c->size.x / 2, c->size.z / 2})) zones_.push_back(o);
        }
}

void AutoplaySight::see(SightKind kind, wp::GameObject& object, glm::vec3 at, glm::vec2 half) {
    // Matching by object keeps one entry for each thing, so a remembered carcass or food seen
    // again is updated, not doubled.
    auto it = std::find_if(things_.begin(), things_.end(),
                           [&](const Sighting& s) { return s.object == &object; });
    if (it == things_.end()) {
        things_.push_back({});
        // Adding to the vector may move its storage, so the iterator is taken again afterwards.
        it = things_.end() - 1;
        it->object = wp::Handle<wp::GameObject>(&object);
    }
    it->kind = kind;
    it->position = at;
    it->half_extent = half;
    it->in_sight = true;
    it->in_zone = Creature(kind) && in_zone(at);
}

void AutoplaySight::look(const wp::Engine& engine, const wp::UiScreen& screen, double game_time) {
    if (game_time < next_look_) return;
    next_look_ = game_time + kLookEvery;
    view_ = wp::current_view(engine);
    aspect_ = screen.height() > 0 ? static_cast<float>(screen.width()) / screen.height() : 1.0f;
    read_minimap(engine);
    // Entries are marked unseen rather than cleared, so remembered food, carcasses and ponds last
    // through looks that miss them.
    for (Sighting& s : things_) s.in_sight = false;

    const wp::Scene* scene = engine.active_scene();
    if (scene == nullptr) return;
    for (wp::CreatureAI* ai : scene->find_components<wp::CreatureAI>()) {
        // A dead one is its carcass now.
        if (!ai->is_running() || ai->is_dead()) continue;
        wp::GameObject& o = *ai->game_object();
        const glm::vec3 at = o.transform().position();
        const auto* look = o.get_component<wp::Visual>();
        const float height = look != nullptr ? look->size.y : 1.0f;
        // The screen test aims at half the visual's height above the creature's position, or 0.5 m
        // when it has no visual.
        if (on_map(at) || on_screen(at + glm::vec3(0, height / 2, 0)))
            see(ai->temper == wp::CreatureTemper::Hostile ? SightKind::Hostile : SightKind::Prey, o,
                at);
    }
    // A carcass is seen lying where its creature fell, once there is something to eat.
    for (DeathEnemey* carcass : scene->find_components<DeathEnemey>()) {
        const auto* volume = carcass->get_component<wp::Collider>();
        if (volume == nullptr || !volume->enabled()) continue;
        wp::GameObject& o = *carcass->game_object();
        const glm::vec3 at = o.transform().position();
        if (on_screen(at + glm::vec3(0, 0.3f, 0))) see(SightKind::Carcass, o, at);
    }
    // Food is the piece its eating volume sits on.
    for (EatingObject* food : scene->find_components<EatingObject>()) {
        wp::GameObject* piece = food->game_object()->parent();
        // The sighting is keyed on the parent piece, so several eating volumes under one parent
        // make a single sighting.
        wp::GameObject& o = piece != nullptr ? *piece : *food->game_object();
        const glm::vec3 at = o.transform().position();
        if (on_screen(at + glm::vec3(0, 0.3f, 0))) see(SightKind::Food, o, at);
    }
    // Ponds, on screen or drawn on the minimap.
    for (const wp::Visual* look : scene->find_components<wp::Visual>()) {
        wp::GameObject& o = *look->game_object();
        if (!o.compare_tag("Water")) continue;
        const glm::vec3 at = o.transform().position();
        const glm::vec2 half{look->size.x / 2, look->size.z / 2};
        if (on_map(at, half) || on_screen(at)) see(SightKind::Water, o, at, half);
    }

    // Creatures out of sight are lost: they move. A remembered meal whose place is in plain
    // view but which is not seen there is gone; ponds stay.
    std::erase_if(things_, [&](const Sighting& s) {
        if (s.in_sight || s.kind == SightKind::Water) return false;
        // The same 0.3 m lift is used as when food and carcasses are seen, so both tests judge the
        // same point.
        return Creature(s.kind) || on_screen(s.position + glm::vec3(0, 0.3f, 0));
    });
}

const Sighting* AutoplaySight::nearest(SightKind kind, glm::vec3 from, float within,
                                       bool outside_zones) const {
    const Sighting* best = nullptr;
    // The limit doubles as the first best distance, so a thing exactly at `within` still counts;
    // on equal distances the later entry wins. Null means nothing matched.
    float best_distance = within;
    for (const Sighting& s : things_) {
        if (s.kind != kind || (outside_zones && s.in_zone)) continue;
        const float d = ground_distance(where(s), from);
        if (d <= best_distance) best = &s, best_distance = d;
    }
    return best;
}

glm::vec3 AutoplaySight::where(const Sighting& thing) const {
    if (thing.in_sight && Creature(thing.kind))
        if (const wp::GameObject* o = thing.object.get(); o != nullptr && o->active_in_hierarchy())
            return o->transform().position();
    // Remembered things, and creatures whose object is gone or inactive, answer with the place
    // last seen.
    return thing.position;
}

glm::vec3 AutoplaySight::on_ground(glm::vec3 at, float margin) const {
    const wp::Terrain* terrain = wp::Terrain::find();
    if (terrain == nullptr) return at;
    const glm::vec3 o = terrain->game_object()->transform().position();
    // A margin wider than half the terrain gives 0, which clamps to the centre and keeps the lower
    // bound from passing the upper. With a size of 200 around 0 and a margin of 10, x stays within
    // -90 to 90.
    const float hx = std::max(0.0f, terrain->generated_size_x() / 2 - margin);
    const float hz = std::max(0.0f, terrain->generated_size_z() / 2 - margin);
    at.x = std::clamp(at.x, o.x - hx, o.x + hx);
    at.z = std::clamp(at.z, o.z - hz, o.z + hz);
    return at;
}
