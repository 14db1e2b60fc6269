#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace nh {
namespace {

TEST(Transform, ChangeStampMovesWithEveryChangeOfTheWorldPoseAndOnlyThen) {
    World w;
    SceneObject& parent = w.createObject("Parent");
    SceneObject& child = w.createObject("Child");
    child.setParent(&parent, false);
    SceneObject& other = w.createObject("Other");

    struct Case {
        const char* what;
        void (*change)(SceneObject& parent, SceneObject& child);
    };
    const Case cases[] = {
        {"own position", [](SceneObject&, SceneObject& c) { c.transform().setLocalPosition({1, 2, 3}); }},
        {"own rotation", [](SceneObject&, SceneObject& c) { c.transform().rotate({0, 1, 0}, 30.f); }},
        {"own scale", [](SceneObject&, SceneObject& c) { c.transform().setLocalScale({2, 2, 2}); }},
        {"world position", [](SceneObject&, SceneObject& c) { c.transform().setPosition({4, 0, 0}); }},
        {"a look", [](SceneObject&, SceneObject& c) { c.transform().lookAt({0, 0, 10}); }},
        {"parent position", [](SceneObject& p, SceneObject&) { p.transform().setPosition({0, 5, 0}); }},
        {"parent rotation", [](SceneObject& p, SceneObject&) { p.transform().setEulerAngles({0, 90, 0}); }},
        {"parent scale", [](SceneObject& p, SceneObject&) { p.transform().setLocalScale({3, 1, 1}); }},
        {"unparented in place", [](SceneObject&, SceneObject& c) { c.setParent(nullptr, false); }},
        {"parented in place", [](SceneObject& p, SceneObject& c) { c.setParent(&p, false); }},
    };
    for (const Case& c : cases) {
        const auto before = child.transform().changeStamp();
        const auto otherBefore = other.transform().changeStamp();
        c.change(parent, child);
        EXPECT_NE(child.transform().changeStamp(), before) << c.what;
        EXPECT_EQ(other.transform().changeStamp(), otherBefore) << c.what << " leaves an unrelated object alone";
    }

    const auto before = child.transform().changeStamp();
    (void)child.transform().position();
    (void)child.transform().rotation();
    (void)child.transform().localToWorldMatrix();
    w.runFrames(2);
    EXPECT_EQ(child.transform().changeStamp(), before) << "reads and frames change nothing";
    child.transform().setLocalPosition({0, 0, 0});
    parent.transform().setLocalPosition({0, 0, 0});
    EXPECT_NE(parent.transform().changeStamp(), child.transform().changeStamp())
        << "each change gets a stamp of its own";
}

TEST(World, ListsWatchedObjectsOnceEachWhenTheyOrTheirAncestorsMoveOrChangeLayer) {
    World w;
    SceneObject& room = w.createObject("Room");
    SceneObject& lamp = w.createObject("Lamp");
    lamp.setParent(&room, false);
    SceneObject& chair = w.createObject("Chair");
    SceneObject& unwatched = w.createObject("Unwatched");
    lamp.watchChanges();
    chair.watchChanges();

    std::vector<SceneObject*> changed{&unwatched};
    w.takeChangedObjects(changed);
    EXPECT_TRUE(changed.empty()) << "nothing changed since watching began";

    room.transform().setPosition({1, 0, 0});  // the lamp moves with its room
    chair.transform().setPosition({2, 0, 0});
    lamp.transform().setPosition({3, 0, 0});
    unwatched.transform().setPosition({4, 0, 0});
    w.takeChangedObjects(changed);
    EXPECT_EQ(changed, (std::vector<SceneObject*>{&lamp, &chair}));

    chair.setLayer(chair.layer());
    w.takeChangedObjects(changed);
    EXPECT_TRUE(changed.empty()) << "the same layer again is no change";
    chair.setLayer(5);
    w.takeChangedObjects(changed);
    EXPECT_EQ(changed, (std::vector<SceneObject*>{&chair}));

    chair.transform().setPosition({0, 0, 0});
    w.destroy(chair);
    w.flushDestroyed();
    w.takeChangedObjects(changed);
    EXPECT_TRUE(changed.empty()) << "a freed object leaves the list";
}

}  // namespace
}  // namespace nh
