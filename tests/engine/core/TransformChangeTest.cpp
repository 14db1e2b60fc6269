/*
 * Checks that a transform's world values and its change stamp follow each kind of change made to
 * the object or to an ancestor, and that a world lists the watched objects that changed. The
 * transform tests run tables of named changes on one small hierarchy, in order, so a case starts
 * from the state the one before it left. Values are read before a change to give the transform
 * something to keep, then compared afterwards with a reference worked out from the local poses.
 * The last test takes the list of changed objects after each step and looks at exactly what is in
 * it.
 */
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace nh {
namespace {

// Stamps are compared for being equal or different, not for order. The unrelated object shows that
// a change does not touch stamps outside its own subtree.
TEST(Transform, ChangeStampMovesWithEveryChangeOfTheWorldPoseAndOnlyThen) {
    World w;
    SceneObject& parent = w.createObject("Parent");
    SceneObject& child = w.createObject("Child");
    child.setParent(&parent, false);
    SceneObject& other = w.createObject("Other");

    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; what they act on
        // comes in as arguments.
        void (*change)(SceneObject& parent, SceneObject& child);
    };
    // The order matters: the parent is moved, turned and scaled before the child is unparented, so
    // leaving it with the same local pose really does change its world pose. The last case puts it
    // back for the checks after the loop.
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
    // The child is under the parent again, so the parent's move also changes the child's world
    // pose; even so, the two stamps must differ.
    child.transform().setLocalPosition({0, 0, 0});
    parent.transform().setLocalPosition({0, 0, 0});
    EXPECT_NE(parent.transform().changeStamp(), child.transform().changeStamp())
        << "each change gets a stamp of its own";
}

// The world values of a grandchild, read (and so kept) before each change of its
// chain, are those of its chain after the change: the local poses multiplied out.
TEST(Transform, WorldValuesReadBeforeAChangeOfTheChainFollowTheChange) {
    World w;
    SceneObject& top = w.createObject("Top");
    SceneObject& middle = w.createObject("Middle");
    SceneObject& leaf = w.createObject("Leaf");
    SceneObject& elsewhere = w.createObject("Elsewhere");
    middle.setParent(&top, false);
    leaf.setParent(&middle, false);
    elsewhere.transform().setPosition({-3, 1, 2});
    leaf.transform().setLocalPosition({0, 0, 1});

    // Reference for the world matrix: walks from the object up to its root and multiplies each
    // ancestor's translation × rotation × scale on the left, giving top × middle × leaf. After the
    // first case, with top at (5, 0, 0) and leaf at local (0, 0, 1), the leaf comes out at (5, 0,
    // 1).
    auto chain = [](const SceneObject& o) {
        glm::mat4 m(1.f);
        for (const SceneObject* p = &o; p; p = p->parent()) {
            const Transform& t = p->transform();
            m = glm::translate(glm::mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                glm::scale(glm::mat4(1.f), t.localScale()) * m;
        }
        return m;
    };
    // Multiplies rotations alone, leaving scale out, because a direction taken from the full
    // matrix would be bent by an uneven scale. The starting quaternion has w = 1 and is the
    // identity.
    auto turn = [](const SceneObject& o) {
        glm::quat q(1, 0, 0, 0);
        for (const SceneObject* p = &o; p; p = p->parent()) q = p->transform().localRotation() * q;
        return q;
    };
    auto near = [](const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; };

    struct Case {
        const char* what;
        void (*change)(SceneObject& top, SceneObject& middle, SceneObject& leaf, SceneObject& elsewhere);
    };
    // Cases build on each other: elsewhere can be moved as the leaf's ancestor only after middle
    // has been put under it. The uneven scale of top, followed by the turn of middle, gives a
    // shear that no single position, rotation and scale could express.
    const Case cases[] = {
        {"top moved", [](SceneObject& t, SceneObject&, SceneObject&, SceneObject&) { t.transform().setPosition({5, 0, 0}); }},
        {"top turned", [](SceneObject& t, SceneObject&, SceneObject&, SceneObject&) { t.transform().rotate({0, 1, 0}, 90.f); }},
        {"top scaled", [](SceneObject& t, SceneObject&, SceneObject&, SceneObject&) { t.transform().setLocalScale({2, 1, 3}); }},
        {"middle turned", [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) { m.transform().setLocalEulerAngles({30, 0, 0}); }},
        {"leaf moved", [](SceneObject&, SceneObject&, SceneObject& l, SceneObject&) { l.transform().setLocalPosition({1, 2, 0}); }},
        {"middle under another parent, kept local",
         [](SceneObject&, SceneObject& m, SceneObject&, SceneObject& e) { m.setParent(&e, false); }},
        {"that parent moved", [](SceneObject&, SceneObject&, SceneObject&, SceneObject& e) { e.transform().setPosition({0, 4, 0}); }},
        {"middle back under the top, kept in place",
         [](SceneObject& t, SceneObject& m, SceneObject&, SceneObject&) { m.setParent(&t, true); }},
    };
    for (const Case& c : cases) {
        const Transform& t = leaf.transform();
        (void)t.position(), (void)t.rotation(), (void)t.inverseTransformPoint({0, 0, 0});  // kept
        // The reads above come first so that world values are already worked out; a change that
        // failed to mark them outdated would show up as old values below.
        c.change(top, middle, leaf, elsewhere);
        const glm::mat4 m = chain(leaf);
        // The fourth column of the matrix holds the translation, which is the leaf's world
        // position.
        EXPECT_TRUE(near(t.position(), glm::vec3(m[3]))) << c.what;
        EXPECT_TRUE(near(t.forward(), turn(leaf) * glm::vec3(0, 0, 1))) << c.what;
        EXPECT_TRUE(near(t.transformPoint({1, 1, 1}), glm::vec3(m * glm::vec4(1, 1, 1, 1)))) << c.what;
        // Takes a known local point out to the world with the reference matrix and expects the
        // transform to bring it back, which tests the inverse apart from transformPoint.
        EXPECT_TRUE(near(t.inverseTransformPoint(glm::vec3(m * glm::vec4(2, 0, -1, 1))), {2, 0, -1})) << c.what;
    }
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

    // Starts with an object in the vector to show that the call replaces the contents instead of
    // adding to them.
    std::vector<SceneObject*> changed{&unwatched};
    w.takeChangedObjects(changed);
    EXPECT_TRUE(changed.empty()) << "nothing changed since watching began";

    // The lamp changes twice, through its room and by itself, but is listed once. The room moves
    // too and stays off the list because it is not watched itself.
    room.transform().setPosition({1, 0, 0});  // the lamp moves with its room
    chair.transform().setPosition({2, 0, 0});
    lamp.transform().setPosition({3, 0, 0});
    unwatched.transform().setPosition({4, 0, 0});
    w.takeChangedObjects(changed);
    EXPECT_EQ(changed, (std::vector<SceneObject*>{&lamp, &chair}));

    // Taking the list also empties it, so the moves above do not turn up again here.
    chair.setLayer(chair.layer());
    w.takeChangedObjects(changed);
    EXPECT_TRUE(changed.empty()) << "the same layer again is no change";
    chair.setLayer(5);
    w.takeChangedObjects(changed);
    EXPECT_EQ(changed, (std::vector<SceneObject*>{&chair}));

    // Puts the chair on the list before it is destroyed. flushDestroyed frees it without running a
    // frame, and an entry left behind would be a dangling pointer.
    chair.transform().setPosition({0, 0, 0});
    w.destroy(chair);
    w.flushDestroyed();
    w.takeChangedObjects(changed);
    EXPECT_TRUE(changed.empty()) << "a freed object leaves the list";
}

}  // namespace
}  // namespace nh
