/*
 * Loads scenes that contain templates and checks that each copy is wired to its own parts. One
 * shared text supplies plain, nested and overridden copies, plus a Maker whose field names a
 * template for code to instantiate later. The last test uses a faulty template that no object asks
 * for.
 */
#include "ContentFixture.h"

using probe::Probe;

namespace {

// Inside Lamp, a path that starts with Lamp means the copy being made, while Stage isn't part of
// the template and so is looked up in the scene. The list targets mixes both kinds. Pair holds two
// Lamps, which puts the same rule to work one level down.
const char* kLamps = R"(
templates:
  Lamp:
    components:
      - Probe:
          label: lamp
          target: Lamp/Bulb
          other: "Lamp/Bulb#Probe"
          onHit: ["Lamp/Bulb#Probe.Ping"]
          targets: [Lamp, Stage]
    children:
      - name: Bulb
        components: [Probe]
  Pair:
    children:
      - template: Lamp
        name: Left
      - template: Lamp
        name: Right
objects:
  - name: Stage
  - template: Lamp
    name: LampA
    position: [1, 0, 0]
  - template: Lamp
    name: LampB
    active: false
    components:
      - Probe: {label: b}
  - template: Pair
  - name: Maker
    components:
      - Probe: {spawn: Lamp, speed: 3}
)";

}  // namespace

TEST_F(ContentTest, ReferencesInsideATemplatePointIntoEachCopy) {
    ASSERT_NE(load(kLamps), nullptr) << nh::content::joinErrors(errors);
    // Pair is placed without a name and takes that of its template, hence the paths Pair/Left and
    // Pair/Right.
    for (const char* root : {"LampA", "LampB", "Pair/Left", "Pair/Right"}) {
        SCOPED_TRACE(root);
        nh::SceneObject* lamp = world.findObjectByPath(root);
        ASSERT_NE(lamp, nullptr);
        Probe* p = lamp->getComponent<Probe>();
        nh::SceneObject* bulb = lamp->find("Bulb");
        ASSERT_TRUE(p && bulb);
        EXPECT_EQ(p->target.get(), bulb);
        EXPECT_EQ(p->other.get(), bulb->getComponent<Probe>());
        ASSERT_EQ(p->targets.size(), 2u);
        EXPECT_EQ(p->targets[0].get(), lamp);                              // the copy's own root
        EXPECT_EQ(p->targets[1].get(), world.findObjectByPath("Stage"));  // an object of the scene
        // Each Bulb must hold exactly one Ping when its own lamp is checked. A lamp wired to
        // another copy's Bulb would leave its own without one. LampB is inactive, and its action
        // still works.
        p->onHit.invoke();
        EXPECT_EQ(bulb->getComponent<Probe>()->calls, std::vector<std::string>{"Ping"});
    }
}

TEST_F(ContentTest, AnInstanceOverridesItsTemplate) {
    ASSERT_NE(load(kLamps), nullptr) << nh::content::joinErrors(errors);
    nh::SceneObject* a = world.findObjectByPath("LampA");
    nh::SceneObject* b = world.findObjectByPath("LampB");
    EXPECT_EQ(a->transform().localPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(a->getComponent<Probe>()->label, "lamp");
    EXPECT_FALSE(b->activeSelf());
    // The instance's Probe entry sets the copy's Probe rather than adding a second one.
    EXPECT_EQ(b->getComponents<Probe>().size(), 1u);
    EXPECT_EQ(b->getComponent<Probe>()->label, "b");
}

TEST_F(ContentTest, CodeInstantiatesATemplateNamedInAField) {
    ASSERT_NE(load(kLamps), nullptr) << nh::content::joinErrors(errors);
    Probe* maker = find("Maker");
    ASSERT_TRUE(maker->spawn);
    EXPECT_EQ(maker->spawn->name(), "Lamp");
    // The scene's own lamps and Maker already carry Probes, so only the difference counts.
    const int before = Probe::instances;
    maker->Spawn();
    maker->Spawn();
    auto copies = world.findObjectByPath("Maker")->children();
    ASSERT_EQ(copies.size(), 2u);
    for (nh::SceneObject* copy : copies) {
        EXPECT_EQ(copy->name(), "Lamp");
        EXPECT_TRUE(copy->activeInHierarchy());
        Probe* p = copy->getComponent<Probe>();
        EXPECT_EQ(p->target.get(), copy->find("Bulb"));
        // The copy was complete before its handlers ran.
        EXPECT_FLOAT_EQ(p->speedAtCreate, 1.5f);
        EXPECT_TRUE(p->targetSetAtCreate);
    }
    // Two copies, with a Probe on the root and another on Bulb in each, make four.
    EXPECT_EQ(Probe::instances, before + 4);
}

TEST_F(ContentTest, ATemplateNobodyUsesIsCheckedAtLoadTime) {
    const std::string all = errorsOf(R"(
templates:
  Unused:
    components:
      - Probe: {speed: slow}
objects:
  - name: A
)");
    EXPECT_NE(all.find("test.yaml:5:24: template 'Unused', object 'Unused', component 'Probe', field 'speed': expected "
                       "a number, got 'slow'"),
              std::string::npos)
        << all;
}
