// Reaching a platform service: current() makes the one X on first use, find() hands out
// that same X and never makes one (drawing or probing must not start a service).
#include <gtest/gtest.h>

#include "platform/actors/audio_source.h"
#include "platform/audio/audio_settings.h"
#include "platform/engine/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/physics_world.h"

namespace {

template <class Service>
void ExpectFindSeesOnlyWhatCurrentMade(const char* name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Service::find(), nullptr);  // looking made nothing
    EXPECT_EQ(Service::find(), nullptr);
    Service& made = Service::current();
    EXPECT_EQ(&Service::current(), &made);  // one per engine
    EXPECT_EQ(Service::find(), &made);
}

template <class... Services>
void ForEachService(const char* const (&names)[sizeof...(Services)]) {
    size_t i = 0;
    (ExpectFindSeesOnlyWhatCurrentMade<Services>(names[i++]), ...);
}

TEST(ServiceAccess, FindNeverMakesTheServiceAndThenSeesTheOneCurrentMade) {
    const char* const names[] = {"AudioSettings", "AudioSourceList", "NavMesh", "PhysicsWorld"};
    {
        wp::Engine engine(1);
        ForEachService<wp::AudioSettings, wp::AudioSourceList, wp::NavMesh, wp::PhysicsWorld>(
            names);
    }
    // Each engine has its own: a new engine starts with none, and with no engine there is none.
    EXPECT_EQ(wp::AudioSettings::find(), nullptr);
    EXPECT_EQ(wp::AudioSourceList::find(), nullptr);
    EXPECT_EQ(wp::NavMesh::find(), nullptr);
    EXPECT_EQ(wp::PhysicsWorld::find(), nullptr);
    wp::Engine next(2);
    ForEachService<wp::AudioSettings, wp::AudioSourceList, wp::NavMesh, wp::PhysicsWorld>(names);
}

}  // namespace
