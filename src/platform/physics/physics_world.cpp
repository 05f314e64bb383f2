#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/terrain.h"
#include "platform/store/debug_log.h"

namespace wp {
namespace {

// Broadphase groups. Only pairs with a trigger in them report anything, so solid colliders
// pair with triggers alone: a crowd of creatures' bodies never fills the pair cache with
// pairs of solids. The ground is in the world for queries and pairs with nothing.
constexpr int kSolidGroup = 1;
constexpr int kGroundGroup = 2;
constexpr int kTriggerGroup = 4;
int filter_mask(bool trigger) {
    return trigger ? kSolidGroup | kTriggerGroup : kTriggerGroup;
}
// Contact distances up to this count as touching: exactly touching shapes come out of the
// narrow phase a hair apart in float arithmetic. [Units: m]
constexpr float kTouchTolerance = 1e-4f;
// Smallest extent a shape is built with; zero or negative sizes are raised to it. [Units: m]
constexpr float kMinExtent = 1e-3f;

btVector3 to_bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 to_glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion to_bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// True when one object is the other or one of its ancestors: such colliders never pair.
bool related(const GameObject* a, const GameObject* b) {
    for (const GameObject* p = a; p != nullptr; p = p->parent())
        if (p == b) return true;
    for (const GameObject* p = b->parent(); p != nullptr; p = p->parent())
        if (p == a) return true;
    return false;
}

// A segment from p to q; a sphere's is a point (p == q).
struct Segment {
    glm::vec3 p;
    glm::vec3 q;
};

// Squared distance between the closest points of two segments.
float segment_distance_squared(const Segment& s1, const Segment& s2) {
    const glm::vec3 d1 = s1.q - s1.p;
    const glm::vec3 d2 = s2.q - s2.p;
    const glm::vec3 r = s1.p - s2.p;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    constexpr float kPoint = 1e-12f;
    float s = 0;
    float t = 0;
    if (a <= kPoint && e <= kPoint) {
        // two points
    } else if (a <= kPoint) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kPoint) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 between = (s1.p + d1 * s) - (s2.p + d2 * t);
    return glm::dot(between, between);
}

}  // namespace

struct PhysicsWorld::Impl {
    // One collision object: a collider's shape or a terrain's ground.
    struct Body {
        Collider* collider = nullptr;
        Terrain* terrain = nullptr;
        std::unique_ptr<btCollisionObject> object;
        std::unique_ptr<btCollisionShape> shape;
        std::vector<float> field;  // the ground's heights (the shape reads them in place)
        float field_mid = 0;  // middle of the ground's height range (the shape's origin)
        uint64_t order = 0;  // when it joined; orders pairs and query ties
        int layer = 0;
        bool in_use = false;
        bool trigger = false;  // the collider's is_trigger when it joined the broadphase
        // What the shape was built from, to rebuild it only when a field changes.
        ColliderShape kind = ColliderShape::Box;
        glm::vec3 size{0.0f};
        float radius = 0;
        float height = 0;
        glm::vec3 scale{0.0f};
        // The shape as built, in world units: box half extents; sphere or capsule radius;
        // half the capsule's straight part (along the object's Y).
        glm::vec3 half{0.0f};
        float shape_radius = 0;
        float straight_half = 0;
        // Where it was placed last, to skip unmoved bodies.
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool placed = false;
        // Per-query scratch: the query that saw it last and the slot of its result.
        uint64_t query_mark = 0;
        int query_slot = -1;
    };

    // A trigger contact between two colliders, `a` the one that joined first.
    struct Pair {
        uint64_t order_a;
        uint64_t order_b;
        Collider* a;
        Collider* b;
        bool operator<(const Pair& o) const {
            return order_a != o.order_a ? order_a < o.order_a : order_b < o.order_b;
        }
        bool operator==(const Pair& o) const {
            return order_a == o.order_a && order_b == o.order_b;
        }
    };

    enum class Hook : uint8_t { Enter, Stay, Exit };
    struct Event {
        Hook hook;
        Collider* a;
        Collider* b;
    };

    struct Hit {
        int body;
        float distance;
        glm::vec3 point;
        glm::vec3 normal;
    };

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};

    std::vector<Body> bodies;
    std::vector<int> free_slots;
    std::vector<Terrain*> terrains;  // in the order they joined
    uint64_t next_order = 1;
    uint64_t query_counter = 0;

    // Trigger bookkeeping, kept from step to step so that its buffers are reused.
    std::vector<Pair> contacts;  // open contacts, sorted
    std::vector<Pair> found;  // contacts found by the step in progress
    std::vector<Event> events;  // hook calls waiting to be made
    bool flushing = false;
    // Contacts closed by the destruction of an object, reported at the next step. They
    // hold both colliders so the references handed to handlers stay valid.
    struct Departed {
        std::shared_ptr<Component> a;
        std::shared_ptr<Component> b;
    };
    std::vector<Departed> departed;
    std::vector<Departed> departing;  // the ones the step in progress reports
    std::vector<Hit> hits;  // query scratch

    // The broadphase refits a body's leaf only when the body leaves it. Leaves stretched
    // ahead of the motion by the body's own half size (the prediction) leave walking
    // creatures inside theirs for many steps: with 720 of them out (BM_GameplayFrame/10)
    // the collision step runs 45 % fewer instructions than with unstretched leaves. Pairs
    // of stretched leaves only go on to the exact contact test.
    Impl() { broadphase.m_prediction = 1.0f; }
    ~Impl() {
        for (Body& b : bodies)
            if (b.in_use) world.removeCollisionObject(b.object.get());
    }

    Body* body_of(const btCollisionObject* object) {
        const int id = object->getUserIndex();
        if (id < 0 || id >= static_cast<int>(bodies.size()) || !bodies[id].in_use) return nullptr;
        return &bodies[static_cast<size_t>(id)];
    }

    int take_slot() {
        if (!free_slots.empty()) {
            const int id = free_slots.back();
            free_slots.pop_back();
            return id;
        }
        bodies.emplace_back();
        return static_cast<int>(bodies.size()) - 1;
    }

    void release_slot(int id) {
        Body& b = bodies[static_cast<size_t>(id)];
        world.removeCollisionObject(b.object.get());
        b = Body{};
        free_slots.push_back(id);
    }

    // Shapes --------------------------------------------------------------------------

    // Builds the collider's shape when it has none or a field it is built from changed.
    // Returns true when the shape was replaced.
    bool shape_collider(Body& b, const glm::vec3& scale) {
        const Collider& c = *b.collider;
        if (b.shape && b.kind == c.shape && b.size == c.size && b.radius == c.radius &&
            b.height == c.height && b.scale == scale)
            return false;
        b.kind = c.shape;
        b.size = c.size;
        b.radius = c.radius;
        b.height = c.height;
        b.scale = scale;

        bool clamped = false;
        auto extent = [&clamped](float v) {
            if (!(v >= kMinExtent)) {  // also catches NaN
                clamped = true;
                return kMinExtent;
            }
            return v;
        };
        std::unique_ptr<btCollisionShape> shape;
        switch (c.shape) {
            case ColliderShape::Box: {
                const glm::vec3 half = c.size * 0.5f * scale;
                b.half = {extent(half.x), extent(half.y), extent(half.z)};
                shape = std::make_unique<btBoxShape>(to_bt(b.half));
                break;
            }
            case ColliderShape::Sphere: {
                const float s = std::max({scale.x, scale.y, scale.z});
                b.shape_radius = extent(c.radius * s);
                shape = std::make_unique<btSphereShape>(b.shape_radius);
                break;
            }
            case ColliderShape::Capsule: {
                const float r = extent(c.radius * std::max(scale.x, scale.z));
                const float h = c.height * scale.y;
                // The capsule's straight part; a height below the diameter leaves a sphere.
                const float straight = std::isfinite(h) ? std::max(0.0f, h - 2 * r) : 0.0f;
                b.shape_radius = r;
                b.straight_half = straight * 0.5f;
                shape = std::make_unique<btCapsuleShape>(r, straight);
                break;
            }
        }
        if (clamped)
            log_error("collider on '" + c.name() + "' has a size or radius below " +
                      std::to_string(kMinExtent) + " m; using that");
        b.object->setCollisionShape(shape.get());
        b.shape = std::move(shape);
        return true;
    }

    void shape_terrain(Body& b) {
        const Terrain& t = *b.terrain;
        b.field = t.heights();
        int n = t.sample_count();
        if (n < 2 || b.field.size() != static_cast<size_t>(n) * static_cast<size_t>(n)) {
            // Not generated: a flat 2 x 2 ground keeps queries answering.
            n = 2;
            b.field.assign(4, 0.0f);
        }
        const auto [lo, hi] = std::minmax_element(b.field.begin(), b.field.end());
        const float low = *lo;
        // A flat field still gets a little height range, so its bounds are not empty.
        const float high = std::max(*hi, low + 0.01f);
        b.field_mid = 0.5f * (low + high);
        auto shape =
            std::make_unique<btHeightfieldTerrainShape>(n, n, b.field.data(), low, high, 1, false);
        const float sx = std::max(t.generated_size_x(), kMinExtent);
        const float sz = std::max(t.generated_size_z(), kMinExtent);
        shape->setLocalScaling(
            btVector3(sx / static_cast<float>(n - 1), 1.0f, sz / static_cast<float>(n - 1)));
        b.object->setCollisionShape(shape.get());
        b.shape = std::move(shape);
        b.placed = false;
    }

    // Placement -----------------------------------------------------------------------

    void place(Body& b, const glm::vec3& position, const glm::quat& rotation, bool force) {
        if (!force && b.placed && b.position == position && b.rotation == rotation) return;
        if (!finite(position)) return;  // keep the last good place rather than poison the tree
        b.position = position;
        b.rotation = rotation;
        b.placed = true;
        btTransform t;
        t.setOrigin(to_bt(position));
        t.setRotation(to_bt(rotation));
        b.object->setWorldTransform(t);
        // Before it joins the world the broadphase has nothing to update; joining reads it.
        if (b.object->getBroadphaseHandle() != nullptr) world.updateSingleAabb(b.object.get());
    }

    // A collider that became a trigger, or stopped being one, joins the broadphase again
    // under its new group, so that its pairs are found afresh.
    void refilter(Body& b) {
        b.trigger = b.collider->is_trigger;
        if (b.object->getBroadphaseHandle() == nullptr) return;
        world.removeCollisionObject(b.object.get());
        world.addCollisionObject(b.object.get(), b.trigger ? kTriggerGroup : kSolidGroup,
                                 filter_mask(b.trigger));
    }

    // An object's world position, rotation and scale, as Transform derives them, in one
    // walk down from its root (Transform's own accessors walk the chain once per value and
    // per level).
    static void world_pose(const GameObject& o, glm::vec3& position, glm::quat& rotation,
                           glm::vec3& scale) {
        constexpr int kDeepest = 16;
        const Transform* chain[kDeepest];
        int depth = 0;
        for (const GameObject* p = &o; p != nullptr; p = p->parent()) {
            if (depth == kDeepest) {
                const Transform& t = o.transform();
                position = t.position();
                rotation = t.rotation();
                scale = t.lossy_scale();
                return;
            }
            chain[depth++] = &p->transform();
        }
        const Transform& root = *chain[--depth];
        position = root.local_position();
        rotation = root.local_rotation();
        scale = root.local_scale();
        while (depth > 0) {
            const Transform& t = *chain[--depth];
            position = position + rotation * (scale * t.local_position());
            rotation = rotation * t.local_rotation();
            scale = scale * t.local_scale();
        }
    }

    void sync(Body& b) {
        if (b.collider != nullptr) {
            GameObject* o = b.collider->game_object();
            if (o == nullptr) return;
            b.layer = o->layer();
            glm::vec3 position;
            glm::quat rotation;
            glm::vec3 lossy;
            world_pose(*o, position, rotation, lossy);
            if (b.collider->is_trigger != b.trigger) refilter(b);
            const bool reshaped = shape_collider(b, glm::abs(lossy));
            const glm::vec3& center = b.collider->center;
            if (center != glm::vec3(0.0f)) position += rotation * (center * lossy);
            place(b, position, rotation, reshaped);
        } else if (b.terrain != nullptr) {
            GameObject* o = b.terrain->game_object();
            if (o == nullptr) return;
            b.layer = o->layer();
            const glm::vec3 p = o->transform().position();
            place(b, {p.x, p.y + b.field_mid, p.z}, glm::quat(1, 0, 0, 0), false);
        }
    }

    void sync_all() {
        for (Body& b : bodies)
            if (b.in_use) sync(b);
    }

    // Trigger contacts ------------------------------------------------------------------

    struct TouchCallback : btCollisionWorld::ContactResultCallback {
        bool touching = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() <= kTouchTolerance) touching = true;
            return 0;
        }
    };

    // A sphere's centre, or a capsule's straight part, in world space.
    static Segment core(const Body& b) {
        if (b.kind != ColliderShape::Capsule || b.straight_half <= 0)
            return {b.position, b.position};
        const glm::vec3 axis = b.rotation * glm::vec3(0, b.straight_half, 0);
        return {b.position - axis, b.position + axis};
    }

    // A box and a sphere of radius `reach` about `centre`: the box's nearest point to the
    // centre, found in the box's own axes.
    static bool box_sphere_touch(const Body& box, const glm::vec3& centre, float reach) {
        const glm::vec3 local = glm::conjugate(box.rotation) * (centre - box.position);
        const glm::vec3 nearest = glm::clamp(local, -box.half, box.half);
        const glm::vec3 gap = local - nearest;
        return glm::dot(gap, gap) <= reach * reach;
    }

    // Two boxes by the separating axis test: they are apart exactly when one of the 15 axes
    // (the faces of each, the cross products of their edges) shows a gap wider than
    // `tolerance`.
    static bool boxes_touch(const Body& a, const Body& b, float tolerance) {
        const glm::mat3 ra = glm::mat3_cast(a.rotation);
        const glm::mat3 rb = glm::mat3_cast(b.rotation);
        const glm::vec3& ea = a.half;
        const glm::vec3& eb = b.half;
        // r[i][j]: axis i of a against axis j of b; t: b's centre in a's axes.
        float r[3][3];
        float abs_r[3][3];
        // Keeps the cross products of (nearly) parallel edges from passing as axes.
        constexpr float kParallel = 1e-6f;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                r[i][j] = glm::dot(ra[i], rb[j]);
                abs_r[i][j] = std::abs(r[i][j]) + kParallel;
            }
        const glm::vec3 d = b.position - a.position;
        const float t[3] = {glm::dot(d, ra[0]), glm::dot(d, ra[1]), glm::dot(d, ra[2])};
        for (int i = 0; i < 3; ++i) {
            const float reach =
                ea[i] + eb[0] * abs_r[i][0] + eb[1] * abs_r[i][1] + eb[2] * abs_r[i][2];
            if (std::abs(t[i]) > reach + tolerance) return false;
        }
        for (int j = 0; j < 3; ++j) {
            const float reach =
                ea[0] * abs_r[0][j] + ea[1] * abs_r[1][j] + ea[2] * abs_r[2][j] + eb[j];
            if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > reach + tolerance)
                return false;
        }
        for (int i = 0; i < 3; ++i) {
            const int i1 = (i + 1) % 3;
            const int i2 = (i + 2) % 3;
            for (int j = 0; j < 3; ++j) {
                const int j1 = (j + 1) % 3;
                const int j2 = (j + 2) % 3;
                // Axis a_i x b_j, whose length is the sine of the angle between them.
                const float reach = ea[i1] * abs_r[i2][j] + ea[i2] * abs_r[i1][j] +
                                    eb[j1] * abs_r[i][j2] + eb[j2] * abs_r[i][j1];
                const float gap = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
                const float length = std::sqrt(std::max(0.0f, 1 - r[i][j] * r[i][j]));
                if (gap > reach + tolerance * length) return false;
            }
        }
        return true;
    }

    // Whether two collider shapes touch or overlap. Spheres, capsules and boxes have exact
    // tests in closed form; a box with a capsule goes through Bullet's convex test.
    bool touching(const Body& a, const Body& b, btCollisionObject* oa, btCollisionObject* ob) {
        if (a.kind == ColliderShape::Box && b.kind == ColliderShape::Box)
            return boxes_touch(a, b, kTouchTolerance);
        if (a.kind != ColliderShape::Box && b.kind != ColliderShape::Box) {
            const Segment sa = core(a);
            const Segment sb = core(b);
            const float reach = a.shape_radius + b.shape_radius + kTouchTolerance;
            return segment_distance_squared(sa, sb) <= reach * reach;
        }
        const Body& box = a.kind == ColliderShape::Box ? a : b;
        const Body& round = a.kind == ColliderShape::Box ? b : a;
        if (round.kind == ColliderShape::Sphere)
            return box_sphere_touch(box, round.position, round.shape_radius + kTouchTolerance);
        TouchCallback touch;
        world.contactPairTest(oa, ob, touch);
        return touch.touching;
    }

    void find_contacts() {
        found.clear();
        broadphase.calculateOverlappingPairs(&dispatcher);
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        const int count = cache->getNumOverlappingPairs();
        for (int i = 0; i < count; ++i) {
            auto* oa = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* ob = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            Body* a = body_of(oa);
            Body* b = body_of(ob);
            if (a == nullptr || b == nullptr || a->collider == nullptr || b->collider == nullptr)
                continue;
            if (!a->collider->is_trigger && !b->collider->is_trigger) continue;
            const GameObject* ga = a->collider->game_object();
            const GameObject* gb = b->collider->game_object();
            if (ga == nullptr || gb == nullptr || related(ga, gb)) continue;
            if (!touching(*a, *b, oa, ob)) continue;
            if (a->order > b->order) std::swap(a, b);
            found.push_back({a->order, b->order, a->collider, b->collider});
        }
        std::sort(found.begin(), found.end());
    }

    // Compares the contacts found with the open ones and queues enter / stay / exit, in
    // pair order but every exit first: an object that moved straight from one volume into
    // another leaves the old one before it enters the new one. Two passes over the sorted
    // lists give that order without a scratch buffer. The found contacts become the open
    // ones.
    void queue_changes() {
        for (int pass = 0; pass < 2; ++pass) {
            size_t i = 0;
            size_t j = 0;
            while (i < contacts.size() || j < found.size()) {
                if (j == found.size() || (i < contacts.size() && contacts[i] < found[j])) {
                    if (pass == 0) events.push_back({Hook::Exit, contacts[i].a, contacts[i].b});
                    ++i;
                } else if (i == contacts.size() || found[j] < contacts[i]) {
                    if (pass == 1) events.push_back({Hook::Enter, found[j].a, found[j].b});
                    ++j;
                } else {
                    if (pass == 1) events.push_back({Hook::Stay, found[j].a, found[j].b});
                    ++i;
                    ++j;
                }
            }
        }
        contacts.swap(found);
    }

    // Calls `hook` on every running component of `self`'s object, with `other`. Components
    // of an object being deactivated or destroyed are skipped even if the engine has not
    // reached them yet.
    static void deliver(Hook hook, Collider* self, Collider* other) {
        GameObject* object = self->game_object();
        if (object == nullptr) return;
        struct Call {
            Component* component;
            Collider* other;
            Hook hook;
        } call{nullptr, other, hook};
        static constexpr const char* kNames[] = {"on_trigger_enter", "on_trigger_stay",
                                                 "on_trigger_exit"};
        // Components added by a handler wait for the next step; the list may grow meanwhile.
        const size_t count = object->components().size();
        for (size_t k = 0; k < count && k < object->components().size(); ++k) {
            Component* c = object->components()[k].get();
            if (!c->is_running() || !object->active_in_hierarchy()) continue;
            call.component = c;
            const Call* p = &call;
            Engine::guarded(kNames[static_cast<int>(hook)], c, [p] {
                switch (p->hook) {
                    case Hook::Enter:
                        p->component->on_trigger_enter(*p->other);
                        break;
                    case Hook::Stay:
                        p->component->on_trigger_stay(*p->other);
                        break;
                    case Hook::Exit:
                        p->component->on_trigger_exit(*p->other);
                        break;
                }
            });
        }
    }

    // Makes the queued calls. Calls queued by handlers (exits of colliders they stop) join
    // the end of the queue, so a nested flush only adds to the one running.
    void flush() {
        if (flushing) return;
        flushing = true;
        struct Reset {
            Impl* impl;
            ~Reset() {
                impl->events.clear();
                impl->flushing = false;
            }
        } reset{this};
        for (size_t k = 0; k < events.size(); ++k) {
            const Event e = events[k];
            deliver(e.hook, e.a, e.b);
            deliver(e.hook, e.b, e.a);
        }
    }

    // Closes every open contact of `c`: the exits are queued for now, or kept for the next
    // step when `later`.
    void close_contacts(const Collider* c, bool later) {
        size_t keep = 0;
        for (size_t k = 0; k < contacts.size(); ++k) {
            const Pair& p = contacts[k];
            if (p.a != c && p.b != c) {
                contacts[keep++] = p;
            } else if (!later) {
                events.push_back({Hook::Exit, p.a, p.b});
            } else {
                std::shared_ptr<Component> a = p.a->weak_from_this().lock();
                std::shared_ptr<Component> b = p.b->weak_from_this().lock();
                if (a && b) departed.push_back({std::move(a), std::move(b)});
            }
        }
        contacts.resize(keep);
    }

    // Queues the exits kept for this step, first of all, in the order the contacts closed.
    void queue_departed() {
        departing.swap(departed);
        for (const Departed& d : departing)
            events.push_back(
                {Hook::Exit, static_cast<Collider*>(d.a.get()), static_cast<Collider*>(d.b.get())});
    }

    // Queries ---------------------------------------------------------------------------

    bool accepts(const btBroadphaseProxy* proxy, uint32_t mask, bool ground) {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Body* b = body_of(object);
        if (b == nullptr || (b->terrain != nullptr && !ground)) return false;
        return (mask & (1u << static_cast<uint32_t>(b->layer))) != 0;
    }

    // Records `b` once per query; returns its hit, new or earlier.
    Hit* record(Body& b, int id) {
        if (b.query_mark == query_counter) return &hits[static_cast<size_t>(b.query_slot)];
        b.query_mark = query_counter;
        b.query_slot = static_cast<int>(hits.size());
        hits.push_back({id, -1.0f, glm::vec3(0.0f), glm::vec3(0.0f)});
        return &hits.back();
    }

    struct OverlapCallback : btCollisionWorld::ContactResultCallback {
        Impl* impl;
        const btCollisionObject* probe;
        uint32_t mask;
        OverlapCallback(Impl* i, const btCollisionObject* p, uint32_t m)
            : impl(i), probe(p), mask(m) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl->accepts(proxy, mask, false);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > kTouchTolerance) return 0;
            const bool probe_first = w0->getCollisionObject() == probe;
            const btCollisionObject* other =
                probe_first ? w1->getCollisionObject() : w0->getCollisionObject();
            Body* b = impl->body_of(other);
            if (b == nullptr) return 0;
            Hit* hit = impl->record(*b, other->getUserIndex());
            if (hit->distance < 0) {
                hit->distance = 0;
                hit->point =
                    to_glm(probe_first ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
            }
            return 0;
        }
    };

    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
        Impl* impl;
        uint32_t mask;
        float length;
        SweepCallback(Impl* i, uint32_t m, float l) : impl(i), mask(m), length(l) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!impl->accepts(proxy, mask, false)) return false;
            // Shapes overlapping at the start are reported already, at distance 0; sweeping
            // them again adds nothing.
            const Body* b =
                impl->body_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return b->query_mark != impl->query_counter;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                 bool normal_in_world) override {
            Body* b = impl->body_of(r.m_hitCollisionObject);
            if (b == nullptr) return m_closestHitFraction;
            Hit* hit = impl->record(*b, r.m_hitCollisionObject->getUserIndex());
            const float distance = static_cast<float>(r.m_hitFraction) * length;
            // Start overlaps keep distance 0; a shape met twice keeps its nearest meeting.
            if (hit->distance < 0 || distance < hit->distance) {
                hit->distance = distance;
                hit->point = to_glm(r.m_hitPointLocal);
                const btVector3 n = normal_in_world
                                        ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
                hit->normal = to_glm(n);
            }
            // Every shape along the way counts, not just the nearest: keep the sweep whole.
            return m_closestHitFraction;
        }
    };

    struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
        Impl* impl;
        uint32_t mask;
        RayCallback(Impl* i, uint32_t m, const btVector3& from, const btVector3& to)
            : ClosestRayResultCallback(from, to), impl(i), mask(m) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl->accepts(proxy, mask, true);
        }
    };

    // Sorts `hits` for reporting: nearest first, ties by when the collider joined.
    void sort_hits() {
        std::sort(hits.begin(), hits.end(), [this](const Hit& x, const Hit& y) {
            if (x.distance != y.distance) return x.distance < y.distance;
            return bodies[static_cast<size_t>(x.body)].order <
                   bodies[static_cast<size_t>(y.body)].order;
        });
    }

    // Before a query: moves to their objects the bodies on the layers it looks at. Bodies on
    // other layers cannot be among its results, so they wait for the next step (or the next
    // query that sees them); only their layer is read, to know which they are.
    void start_query(uint32_t layer_mask) {
        for (Body& b : bodies) {
            if (!b.in_use) continue;
            const Component* owner =
                b.collider != nullptr ? static_cast<const Component*>(b.collider) : b.terrain;
            const GameObject* o = owner != nullptr ? owner->game_object() : nullptr;
            if (o == nullptr) continue;
            b.layer = o->layer();
            if ((layer_mask & (1u << static_cast<uint32_t>(b.layer))) != 0) sync(b);
        }
        hits.clear();
        ++query_counter;
    }
};

// PhysicsWorld ---------------------------------------------------------------------------------

namespace {

// The world of the running engine. One engine runs at a time and its world lives as long as
// it does, so this saves every collider and ground lookup a search of the engine's services.
PhysicsWorld* g_world = nullptr;

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    // The world is a service: it lives as long as the engine, so the step may hold `this`.
    Engine::current().add_system(Engine::SystemPhase::AfterFixedUpdate, [this] { step(); });
    g_world = this;
}

PhysicsWorld::~PhysicsWorld() {
    if (g_world == this) g_world = nullptr;
}

PhysicsWorld& PhysicsWorld::current() {
    return g_world != nullptr ? *g_world : Engine::current().service<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::find() {
    return Engine::exists() ? g_world : nullptr;
}

void PhysicsWorld::add(Collider& collider) {
    if (collider.world_id >= 0 || collider.game_object() == nullptr) return;
    Impl& w = *impl_;
    const int id = w.take_slot();
    Impl::Body& b = w.bodies[static_cast<size_t>(id)];
    b.collider = &collider;
    b.object = std::make_unique<btCollisionObject>();
    b.object->setUserIndex(id);
    b.object->setActivationState(DISABLE_DEACTIVATION);
    b.order = w.next_order++;
    b.in_use = true;
    w.sync(b);  // builds the shape and places it before the broadphase sees it
    b.trigger = collider.is_trigger;
    w.world.addCollisionObject(b.object.get(), b.trigger ? kTriggerGroup : kSolidGroup,
                               filter_mask(b.trigger));
    collider.world_id = id;
}

void PhysicsWorld::remove(Collider& collider) {
    Impl& w = *impl_;
    const int id = collider.world_id;
    if (id < 0 || id >= static_cast<int>(w.bodies.size()) ||
        w.bodies[static_cast<size_t>(id)].collider != &collider)
        return;
    collider.world_id = -1;
    w.release_slot(id);
    // A collider whose object lives on reports its exits now, while everyone is intact. One
    // that stops while the engine tears objects down (a destroyed object, a scene change)
    // waits for the next step, so no handler runs in the middle of a teardown; by then only
    // those still running hear.
    const GameObject* object = collider.game_object();
    const bool teardown =
        object == nullptr || object->destroyed() || Engine::current().tearing_down();
    w.close_contacts(&collider, teardown);
    w.flush();
}

void PhysicsWorld::add(Terrain& terrain) {
    if (terrain.world_id >= 0 || terrain.game_object() == nullptr) return;
    Impl& w = *impl_;
    const int id = w.take_slot();
    Impl::Body& b = w.bodies[static_cast<size_t>(id)];
    b.terrain = &terrain;
    b.object = std::make_unique<btCollisionObject>();
    b.object->setUserIndex(id);
    b.object->setActivationState(DISABLE_DEACTIVATION);
    b.order = w.next_order++;
    b.in_use = true;
    w.shape_terrain(b);
    w.sync(b);
    w.world.addCollisionObject(b.object.get(), kGroundGroup, 0);
    terrain.world_id = id;
    w.terrains.push_back(&terrain);
}

void PhysicsWorld::remove(Terrain& terrain) {
    Impl& w = *impl_;
    std::erase(w.terrains, &terrain);
    const int id = terrain.world_id;
    if (id < 0 || id >= static_cast<int>(w.bodies.size()) ||
        w.bodies[static_cast<size_t>(id)].terrain != &terrain)
        return;
    terrain.world_id = -1;
    w.release_slot(id);
}

void PhysicsWorld::refresh(Terrain& terrain) {
    Impl& w = *impl_;
    const int id = terrain.world_id;
    if (id < 0 || id >= static_cast<int>(w.bodies.size())) return;
    Impl::Body& b = w.bodies[static_cast<size_t>(id)];
    if (b.terrain != &terrain) return;
    // The broadphase keeps the old bounds until the object re-enters.
    w.world.removeCollisionObject(b.object.get());
    w.shape_terrain(b);
    w.sync(b);
    w.world.addCollisionObject(b.object.get(), kGroundGroup, 0);
}

Terrain* PhysicsWorld::active_terrain() const {
    return impl_->terrains.empty() ? nullptr : impl_->terrains.back();
}

void PhysicsWorld::step() {
    Impl& w = *impl_;
    w.sync_all();
    w.find_contacts();
    w.queue_departed();
    w.queue_changes();
    w.flush();
    w.departing.clear();
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                           RaycastHit* hit, uint32_t layer_mask) {
    const float length = glm::length(direction);
    if (!(length > 1e-6f) || !(max_distance > 0) || !finite(origin) || !std::isfinite(length))
        return false;
    Impl& w = *impl_;
    w.start_query(layer_mask);
    // Bullet's tree needs a finite segment; a mile is far beyond any level.
    const float reach = std::min(max_distance, 1e5f);
    const glm::vec3 to = origin + direction / length * reach;
    Impl::RayCallback cb(&w, layer_mask, to_bt(origin), to_bt(to));
    w.world.rayTest(to_bt(origin), to_bt(to), cb);
    if (!cb.hasHit()) return false;
    if (hit != nullptr) {
        const Impl::Body* b = w.body_of(cb.m_collisionObject);
        *hit = RaycastHit{};
        if (b != nullptr) {
            hit->collider = b->collider;
            hit->terrain = b->terrain;
        }
        hit->point = to_glm(cb.m_hitPointWorld);
        const glm::vec3 n = to_glm(cb.m_hitNormalWorld);
        const float n_length = glm::length(n);
        hit->normal = n_length > 0 ? n / n_length : -direction / length;
        hit->distance = static_cast<float>(cb.m_closestHitFraction) * reach;
    }
    return true;
}

int PhysicsWorld::sphere_cast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float max_distance, std::span<RaycastHit> results,
                              uint32_t layer_mask) {
    if (results.empty() || !finite(origin)) return 0;
    Impl& w = *impl_;
    w.start_query(layer_mask);
    btSphereShape sphere(std::max(std::isfinite(radius) ? radius : 0.0f, kMinExtent));
    const float length = glm::length(direction);
    const bool moves =
        length > 1e-6f && max_distance > 0 && std::isfinite(length) && std::isfinite(max_distance);
    const glm::vec3 unit = moves ? direction / length : glm::vec3(0.0f);

    // Shapes the sphere already overlaps where it starts.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform start;
    start.setIdentity();
    start.setOrigin(to_bt(origin));
    probe.setWorldTransform(start);
    Impl::OverlapCallback overlaps(&w, &probe, layer_mask);
    w.world.contactTest(&probe, overlaps);
    for (Impl::Hit& h : w.hits) h.normal = -unit;

    if (moves) {
        const float reach = std::min(max_distance, 1e5f);
        btTransform end = start;
        end.setOrigin(to_bt(origin + unit * reach));
        Impl::SweepCallback sweep(&w, layer_mask, reach);
        w.world.convexSweepTest(&sphere, start, end, sweep);
    }
    std::erase_if(w.hits, [](const Impl::Hit& h) { return h.distance < 0; });
    w.sort_hits();
    const int n = static_cast<int>(std::min(w.hits.size(), results.size()));
    for (int k = 0; k < n; ++k) {
        const Impl::Hit& h = w.hits[static_cast<size_t>(k)];
        results[static_cast<size_t>(k)] = RaycastHit{w.bodies[static_cast<size_t>(h.body)].collider,
                                                     nullptr, h.point, h.normal, h.distance};
    }
    return n;
}

int PhysicsWorld::overlap_sphere(const glm::vec3& center, float radius,
                                 std::span<Collider*> results, uint32_t layer_mask) {
    if (results.empty() || !finite(center)) return 0;
    Impl& w = *impl_;
    w.start_query(layer_mask);
    btSphereShape sphere(std::max(std::isfinite(radius) ? radius : 0.0f, kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform at;
    at.setIdentity();
    at.setOrigin(to_bt(center));
    probe.setWorldTransform(at);
    Impl::OverlapCallback overlaps(&w, &probe, layer_mask);
    w.world.contactTest(&probe, overlaps);
    w.sort_hits();
    const int n = static_cast<int>(std::min(w.hits.size(), results.size()));
    for (int k = 0; k < n; ++k)
        results[static_cast<size_t>(k)] =
            w.bodies[static_cast<size_t>(w.hits[static_cast<size_t>(k)].body)].collider;
    return n;
}

int PhysicsWorld::body_count() const {
    return static_cast<int>(impl_->bodies.size() - impl_->free_slots.size());
}

int PhysicsWorld::contact_count() const {
    return static_cast<int>(impl_->contacts.size());
}

}  // namespace wp
