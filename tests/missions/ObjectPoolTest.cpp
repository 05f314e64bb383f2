// The object pool: the ring of copies per entry, growth, take-back, and self-returning copies.
#include <gtest/gtest.h>

#include "missions/ObjectPool.h"
#include "missions/recyclepooled.h"
#include "platform/engine/engine.h"
#include "platform/store/debug_log.h"
#include "support/FaultLines.h"
#include "support/Frame.h"

namespace {

// Exercises ObjectPool in a small scene built for each test. Make copies the given entries into
// objRegistry, loads the scene and runs one frame; after that the pool is filled and the returned
// reference can be used. Tests hand copies out with SpawnPooledObj, take them back with
// RecyclePooledObj, and read pooledObjs and nextActive directly to follow the ring. The templates
// from Box build nothing, so only the pool's own work shows, while the last test uses templates
// that carry recyclepooled and lets simulated time bring copies back.
wp::ObjectTemplate Box(const char* name) {
    return {name, [](wp::GameObject&) {}};
}

class Pool : public ::testing::Test {
protected:
    // Builds a scene whose pool has the given entries and runs the frame that fills it.
    ObjectPool& Make(std::vector<MultiDimensionalPool> entries) {
        // The entries are captured by value because the engine keeps this builder after Make has
        // returned.
        engine.add_scene("Play", [this, entries](wp::Scene& s) {
            pool = s.create_object("Pool")->add_component_with<ObjectPool>(
                [&](ObjectPool& p) { p.objRegistry = entries; });
        });
        engine.load_scene("Play");
        engine.run_frame(kFrame);
        return *pool;
    }

    // Without a template the entry keeps its default templateObject but still asks for its size in
    // copies.
    static MultiDimensionalPool Entry(int size, bool remove_on_death = false,
                                      bool with_template = true) {
        MultiDimensionalPool e;
        if (with_template) e.templateObject = Box("Creature");
        e.poolSize = size;
        e.RemoveOndeath = remove_on_death;
        return e;
    }

    wp::Engine engine;
    wp::LogCapture log;
    // Not owned: the scene builder sets it, so it is null until Make has run.
    ObjectPool* pool = nullptr;
};

TEST_F(Pool, FillMakesInactiveCopiesUnderThePool) {
    ObjectPool& p = Make({Entry(3), Entry(2)});
    ASSERT_EQ(ObjectPool::instance.get(), &p);
    ASSERT_EQ(p.objRegistry[0].pooledObjs.size(), 3u);
    ASSERT_EQ(p.objRegistry[1].pooledObjs.size(), 2u);
    for (const auto& copy : p.objRegistry[0].pooledObjs) {
        EXPECT_FALSE(copy->active_self());
        EXPECT_EQ(copy->parent(), p.game_object());
    }
}

TEST_F(Pool, HandOutIsARingThatRetakesTheOldestCopy) {
    ObjectPool& p = Make({Entry(3)});
    const auto& copies = p.objRegistry[0].pooledObjs;
    const wp::GameObject* expected[] = {copies[0].get(), copies[1].get(), copies[2].get(),
                                        copies[0].get()};
    // With three copies the cursor goes 0, 1, 2 and wraps to 0, so the fourth hand-out takes copy
    // 0 again although it is still active.
    const int cursor_after[] = {1, 2, 0, 1};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 at(static_cast<float>(i), 0, 5);
        wp::GameObject* got = p.SpawnPooledObj(0, at, glm::quat(1, 0, 0, 0));
        EXPECT_EQ(got, expected[i]);
        EXPECT_TRUE(got->active_self());
        EXPECT_EQ(got->transform().position(), at);
        EXPECT_EQ(p.objRegistry[0].nextActive, cursor_after[i]);
    }
}

TEST_F(Pool, EntryWithoutTemplateGetsNoCopies) {
    ObjectPool& p = Make({Entry(5, false, false)});
    EXPECT_TRUE(p.objRegistry[0].pooledObjs.empty());
}

TEST_F(Pool, RemoveOnDeathEntriesGrowAtEveryHandOutUpToSizeFour) {
    // One hand-out takes the entry of 2 to 4 copies and the entry of 4 to 8, while the entry of 5
    // stays at 5.
    ObjectPool& p = Make({Entry(2, true), Entry(4, true), Entry(5, true)});
    EXPECT_EQ(p.objRegistry[0].pooledObjs.size(), 2u);
    wp::GameObject* first = p.objRegistry[0].pooledObjs[0].get();
    EXPECT_EQ(p.SpawnPooledObj(0, {}, glm::quat(1, 0, 0, 0)), first);
    EXPECT_EQ(p.objRegistry[0].pooledObjs.size(), 4u);
    // Growing does not disturb the ring: copy 0 was handed out, so copy 1 is next.
    EXPECT_EQ(p.objRegistry[0].nextActive, 1);
    p.SpawnPooledObj(1, {}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(p.objRegistry[1].pooledObjs.size(), 8u);
    p.SpawnPooledObj(2, {}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(p.objRegistry[2].pooledObjs.size(), 5u);
}

TEST_F(Pool, TakeBackLeavesListAndCursorAndParksTheCopy) {
    ObjectPool& p = Make({Entry(3)});
    wp::GameObject* copy = p.SpawnPooledObj(0, {4, 0, 4}, glm::quat(1, 0, 0, 0));
    // Detached as a user of the copy would do, so that the parent check below shows the pool took
    // it back.
    copy->set_parent(nullptr, true);
    EXPECT_EQ(p.RecyclePooledObj(0, copy, false), copy);
    EXPECT_FALSE(copy->active_self());
    EXPECT_EQ(copy->parent(), p.game_object());
    EXPECT_EQ(copy->transform().position(), glm::vec3(4, 0, 4));
    EXPECT_EQ(p.objRegistry[0].pooledObjs.size(), 3u);
    // Taking back does not rewind the ring; the next hand-out is copy 1, not the copy just
    // returned.
    EXPECT_EQ(p.objRegistry[0].nextActive, 1);
}

TEST_F(Pool, RemovingCopiesKeepsTheCursorValid) {
    ObjectPool& p = Make({Entry(3)});
    auto& entry = p.objRegistry[0];
    p.SpawnPooledObj(0, {}, glm::quat(1, 0, 0, 0));
    p.SpawnPooledObj(0, {}, glm::quat(1, 0, 0, 0));  // cursor now 2, on the last copy
    wp::GameObject* last = entry.pooledObjs[2].get();
    p.RecyclePooledObj(0, last, true);
    ASSERT_EQ(entry.pooledObjs.size(), 2u);
    // Two copies leave only 0 and 1 as valid indices, so a cursor left at 2 would point past the
    // list.
    EXPECT_LT(entry.nextActive, 2);
    // Removing a copy before the cursor keeps the cursor on the same copy.
    p.SpawnPooledObj(0, {}, glm::quat(1, 0, 0, 0));
    // If the cursor wrapped to 0 above, the hand-out just made moved it to 1. Removing copy 0 then
    // shifts this copy to index 0, and the cursor has to follow it there.
    wp::GameObject* next = entry.pooledObjs[static_cast<size_t>(entry.nextActive)].get();
    p.RecyclePooledObj(0, entry.pooledObjs[0].get(), true);
    EXPECT_EQ(entry.pooledObjs[static_cast<size_t>(entry.nextActive)].get(), next);
    // Hand-outs go on without reading past the list.
    for (int i = 0; i < 5; ++i) EXPECT_NE(p.SpawnPooledObj(0, {}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(testing_support::FaultLines(log), 0);
}

TEST_F(Pool, EmptyingAnEntryMakesHandOutsFailWithAnErrorLineNotACrash) {
    ObjectPool& p = Make({Entry(1)});
    p.RecyclePooledObj(0, p.objRegistry[0].pooledObjs[0].get(), true);
    // Asks from a component's start, so the failing hand-out happens inside the engine's frame.
    struct Asker : wp::Component {
        void start() override {
            ObjectPool::instance->SpawnPooledObj(0, {}, glm::quat(1, 0, 0, 0));
        }
    };
    engine.create_object("Asker")->add_component<Asker>();
    engine.run_frame(kFrame);
    EXPECT_TRUE(log.has_error_containing("no copies"));
}

TEST_F(Pool, RecyclePooledReturnsItsObjectAfterEachActivation) {
    MultiDimensionalPool self_returning;
    self_returning.templateObject = {
        "Fly", [](wp::GameObject& o) {
            o.add_component_with<recyclepooled>([](recyclepooled& r) { r.delay = 3; });
        }};
    self_returning.poolSize = 1;
    // Copied from the first entry to keep its pool size of 1; only the template is replaced.
    MultiDimensionalPool staying = self_returning;
    // Here recyclepooled keeps its default delay, which must not send the copy back.
    staying.templateObject = {"Stone", [](wp::GameObject& o) { o.add_component<recyclepooled>(); }};
    ObjectPool& p = Make({self_returning, staying});

    wp::GameObject* fly = p.SpawnPooledObj(0, {}, glm::quat(1, 0, 0, 0));
    fly->set_parent(nullptr, true);
    wp::GameObject* stone = p.SpawnPooledObj(1, {}, glm::quat(1, 0, 0, 0));
    // 2.9 seconds is just short of the delay of 3, and the 0.2 that follow take it past.
    engine.run_for(2.9, kFrame);
    EXPECT_TRUE(fly->active_self());
    engine.run_for(0.2, kFrame);
    EXPECT_FALSE(fly->active_self());
    EXPECT_EQ(fly->parent(), p.game_object());
    // Again after the next activation.
    p.SpawnPooledObj(0, {}, glm::quat(1, 0, 0, 0));
    engine.run_for(3.1, kFrame);
    EXPECT_FALSE(fly->active_self());
    engine.run_for(10, kFrame);
    // By now the stone has been out for 2.9 + 0.2 + 3.1 + 10 = 16.2 seconds.
    EXPECT_TRUE(stone->active_self());
}

}  // namespace
