/*
 * Reads, sets and calls members of a live component by name through the registry. Each test starts
 * from a scene with a Probe on A and an empty object B, which serves as a reference target and as
 * a place to add more components. Values travel as nh::Value in both directions, and a refused
 * access returns false or nothing and puts its reason in the error text.
 */
#include "ContentFixture.h"

#include "engine/content/ValueText.h"

using nh::Value;
using probe::Probe;

class ReflectionTest : public ContentTest {
protected:
    // The base constructor has already registered the probe types, which load needs. Were the
    // scene refused, find would give null, which is why most tests first assert p.
    ReflectionTest() {
        // Angry and 3 differ from the defaults Calm and 1, so reading them back proves that they
        // came from the scene.
        load("objects:\n  - name: A\n    components:\n      - Probe: {mood: Angry, limits: {low: 3}}\n  - name: B\n");
        p = find("A");
    }
    Probe* p = nullptr;
};

TEST_F(ReflectionTest, FieldsReadAsValues) {
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* field;
        Value expected;
    };
    // An enumeration reads as its name, an observable as the value inside it, and a dotted path
    // steps into a record. The full mask is 4294967295, too big for a signed 32-bit number, so it
    // is given as 64 bits.
    const Case cases[] = {
        {"count", Value(7)},           {"speed", Value(1.5)},          {"flag", Value(false)},
        {"label", Value("none")},      {"mood", Value("Angry")},       {"size", Value(glm::vec2(1, 2))},
        {"lives", Value(3)},           {"limits.low", Value(3)},       {"baseValue", Value(4)},
        {"mask", Value(std::int64_t(0xFFFFFFFF))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto v = registry.get(*p, c.field);
        ASSERT_TRUE(v.has_value());
        EXPECT_TRUE(nh::content::sameValue(*v, c.expected)) << nh::content::toJson(*v);
    }
    std::string err;
    EXPECT_FALSE(registry.get(*p, "nothing", &err));
    EXPECT_EQ(err, "'Probe' has no field 'nothing'");
    EXPECT_FALSE(registry.get(*p, "label.part", &err));
    EXPECT_EQ(err, "field 'label' of 'Probe' has no fields");
}

TEST_F(ReflectionTest, FieldsAreSetFromValuesWithTheirTypesChecked) {
    ASSERT_NE(p, nullptr);
    int heard = 0;
    auto sub = p->lives.subscribe([&](const int&) { ++heard; });
    EXPECT_TRUE(registry.set(*p, "lives", Value(5)));
    EXPECT_EQ(p->lives.value(), 5);
    EXPECT_EQ(heard, 2);  // the value at subscription, then the change
    EXPECT_TRUE(registry.set(*p, "mood", Value("Scared")));
    EXPECT_EQ(p->mood, probe::Mood::Scared);
    EXPECT_TRUE(registry.set(*p, "mood", Value(0)));
    EXPECT_EQ(p->mood, probe::Mood::Calm);
    // A whole number is accepted for a float field, while 2.5 for the int field below is refused
    // and not rounded.
    EXPECT_TRUE(registry.set(*p, "limits.high", Value(2)));
    EXPECT_FLOAT_EQ(p->limits.high, 2.f);
    EXPECT_TRUE(registry.set(*p, "target", Value("B")));
    EXPECT_EQ(p->target.get(), world.findObjectByPath("B"));
    EXPECT_TRUE(registry.set(*p, "runtimeState", Value(4)));  // scenarios may set what scenes may not
    EXPECT_EQ(p->runtimeState, 4);

    std::string err;
    EXPECT_FALSE(registry.set(*p, "count", Value(2.5), &err));
    EXPECT_EQ(err, "field 'count': expected a whole number, got 2.5");
    EXPECT_FALSE(registry.set(*p, "mood", Value(3), &err));
    EXPECT_EQ(err, "field 'mood': Mood has no value 3");
    EXPECT_FALSE(registry.set(*p, "flag", Value(1), &err));
    // The refused 2.5 left the default of 7 in place.
    EXPECT_EQ(p->count, 7);
}

TEST_F(ReflectionTest, OperationsAreCalledByNameWithTheirArgument) {
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(registry.invoke(*p, "Add", Value(2)));
    EXPECT_TRUE(registry.invoke(*p, "Scale", Value(2.0)));
    EXPECT_TRUE(registry.invoke(*p, "Say", Value("boo")));
    EXPECT_TRUE(registry.invoke(*p, "Toggle", Value(true)));
    EXPECT_TRUE(registry.invoke(*p, "Aim", Value(nh::Ref<nh::SceneObject>(world.findObjectByPath("B")))));
    EXPECT_TRUE(registry.invoke(*p, "Hit", Value()));  // inherited from the base
    // Hit only raises the hits counter and adds no entry here, so it is checked on its own below.
    EXPECT_EQ(p->calls, (std::vector<std::string>{"Add 2", "Scale 2.000000", "Say boo", "Toggle on", "Aim B"}));
    EXPECT_EQ(p->hits, 1);
    std::string err;
    EXPECT_FALSE(registry.invoke(*p, "Dance", Value(), &err));
    EXPECT_EQ(err, "'Probe' has no operation 'Dance'");
}

TEST_F(ReflectionTest, EveryComponentCanBeSwitchedOffAndOnByName) {
    ASSERT_NE(p, nullptr);
    // registerProbeTypes registers no SetEnabled, so the registry has to offer it by itself.
    EXPECT_TRUE(registry.invoke(*p, "SetEnabled", Value(false)));
    EXPECT_FALSE(p->enabled());
    EXPECT_TRUE(registry.invoke(*p, "SetEnabled", Value()));  // no argument: on
    EXPECT_TRUE(p->enabled());
}

TEST_F(ReflectionTest, StaticValuesAreReadAndSetByClassName) {
    // The fixture sets the counter to 0 before the scene loads, and onCreate of the one Probe
    // raises it to 1.
    EXPECT_EQ(registry.getStatic("Probe", "instances")->asInt(), 1);
    EXPECT_TRUE(registry.setStatic("Probe", "shared", Value(6)));
    EXPECT_EQ(Probe::shared.value(), 6);
    std::string err;
    EXPECT_FALSE(registry.getStatic("Probe", "nope", &err));
    EXPECT_EQ(err, "no static value Probe.nope");
    // The value is static and outlives this test, so it is put back to 0 for the tests that
    // follow.
    Probe::shared.setSilently(0);
}

TEST_F(ReflectionTest, TheRegisteredTypeOfAnUnregisteredSubclassIsItsNearestBase) {
    // Special is never registered. Probe and Base both are, and typeOf must pick Probe, the nearer
    // one, while a search for Base still finds the same component.
    struct Special : Probe {};
    Special& s = world.findObjectByPath("B")->addComponent<Special>();
    const nh::content::TypeInfo* t = registry.typeOf(s);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "Probe");
    EXPECT_EQ(registry.findComponent(*world.findObjectByPath("B"), "Base"), &s);
}
