#include <gtest/gtest.h>

#include "GameCommon/Common/Utility/SelfDestroy.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessRunner.h"

using namespace engine;

TEST(SelfDestroyTest, DestroysItsObjectOnceTheLifetimeIsUsed) {
    struct Case {
        float lifeTime;
        int framesAlive; // frames of 0.25 s after which the object is still there
    };
    const Case cases[] = {{0, 0}, {1, 3}, {2, 7}, {0.3f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lifeTime);
        AssembledScene scene;
        SceneObject* o = scene.CreateObject("label");
        scene.CreateObject("child", o);
        Ref<SceneObject> watch(o);
        o->Add<SelfDestroy>()->lifeTime = c.lifeTime; // set after the add, seen by the first step
        for (int i = 0; i < c.framesAlive; ++i)
            scene.Frame(0.25f);
        EXPECT_TRUE(watch);
        scene.Frame(0.25f);
        EXPECT_FALSE(watch);
        EXPECT_EQ(scene.FindObject("child"), nullptr);
    }
}
