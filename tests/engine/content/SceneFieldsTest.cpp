/*
 * Writes scenes as YAML text, loads them, and compares the live objects with what the text asked
 * for. One large scene feeds the first three tests, which look in turn at field values, at the
 * moment the fields are set, and at the action list. Smaller scenes cover empty references and
 * references that name no component type. The last two tests call a registry directly, for data
 * files that must be refused and for the cache and path rules. Tests that need a scene assert on
 * the load result first, printing the gathered errors, because the lookups after it depend on the
 * objects.
 */
#include "ContentFixture.h"

#include "engine/math/Euler.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using probe::Mood;
using probe::Probe;

namespace {

// House sets nearly the whole range of fields, while Door sets just mood, mask and enabled, so
// Door shows both the number spellings and the defaults. Several references on House name Hall and
// Door, which come further down in the same text; resolving them while reading House would find
// nothing.
const char* kEveryField = R"(
name: fields
objects:
  - name: House
    tag: Building
    layer: 3
    position: [1, 2, 3]
    rotation: [0, 90, 0]
    scale: 2
    components:
      - Probe:
          count: -12
          speed: 0.5
          precise: 1e-3
          flag: true
          label: "07"
          size: [3, 4]
          offset: [1, -2, 3.5]
          colour: [0.5, 0.25, 0]
          mood: Angry
          mask: [0, 9, 21]
          target: House/Hall
          other: House/Hall/Door#Probe
          text: text/hello.txt
          palette: data/warm.yaml
          numbers: [1, 2, 3]
          triple: [0.5, 1, 1.5]
          switches: [true, false, yes]
          targets: [House/Hall, House/Hall/Door, House]
          onHit:
            - "House/Hall/Door#Probe.Ping"
            - {target: House/Hall/Door, component: Probe, method: Add, arg: 5}
            - {target: House/Hall/Door, component: Probe, method: Aim, arg: House/Hall}
            - {target: House/Hall, method: SetActive, arg: false}
          curve: [[0, 0], [1, 2], [2, 0]]
          lives: 9
          limits: {low: 2, tags: [a, b]}
          stages: [{high: 1}, {low: 5, high: 6}]
          baseValue: 40
    children:
      - name: Hall
        active: true
        children:
          - name: Door
            components:
              - Probe: {mood: 5, mask: 6, enabled: false}
)";

}  // namespace

TEST_F(ContentTest, EveryKindOfFieldIsSetFromYaml) {
    ASSERT_NE(load(kEveryField), nullptr) << nh::content::joinErrors(errors);
    nh::SceneObject* house = world.findObjectByPath("House");
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->tag(), "Building");
    EXPECT_EQ(house->layer(), 3);
    EXPECT_EQ(house->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(house->transform().localEulerAngles().y, 90.f, 1e-3);
    // A single number for scale goes to all three axes.
    EXPECT_EQ(house->transform().localScale(), glm::vec3(2.f));

    Probe* p = house->getComponent<Probe>();
    Probe* door = find("House/Hall/Door");
    ASSERT_TRUE(p && door);
    EXPECT_EQ(p->count, -12);
    EXPECT_FLOAT_EQ(p->speed, 0.5f);
    EXPECT_DOUBLE_EQ(p->precise, 1e-3);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "07");  // quoted: text, not a number
    EXPECT_EQ(p->size, glm::vec2(3, 4));
    EXPECT_EQ(p->offset, glm::vec3(1, -2, 3.5f));
    EXPECT_EQ(p->colour, glm::vec4(0.5f, 0.25f, 0.f, 1.f));  // three channels: opaque
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(door->mood, Mood::Scared);  // by number
    // A list gives bit positions: [0, 9, 21] becomes 1 + 512 + 2097152.
    EXPECT_EQ(p->mask.bits, (1u << 0) | (1u << 9) | (1u << 21));
    // A plain number is the mask itself, so 6 means bits 1 and 2, not bit 6.
    EXPECT_EQ(door->mask.bits, 6u);
    EXPECT_EQ(p->target.get(), world.findObjectByPath("House/Hall"));
    EXPECT_EQ(p->other.get(), door);
    ASSERT_TRUE(p->text);
    EXPECT_EQ(p->text->text, "Hello from the attic.\n");
    ASSERT_TRUE(p->palette);
    EXPECT_EQ(p->palette->title, "Warm");
    ASSERT_EQ(p->palette->colours.size(), 2u);
    EXPECT_EQ(p->palette->colours[1], glm::vec4(0.2f, 0.1f, 0.f, 1.f));
    EXPECT_EQ(p->palette->note, p->text);  // one asset per content path
    ASSERT_TRUE(p->palette->next);
    EXPECT_EQ(p->palette->next->title, "Cold");
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->triple, (std::array<float, 3>{0.5f, 1.f, 1.5f}));
    // The unquoted word yes reads as true, next to the plain true and false.
    EXPECT_EQ(p->switches, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[1].get(), &door->object());
    EXPECT_EQ(p->targets[2].get(), house);
    // Time 1 is one of the curve's own keys, so the expected 2 doesn't depend on how values
    // between keys are computed.
    EXPECT_FLOAT_EQ(p->curve.evaluate(1.f), 2.f);
    EXPECT_EQ(p->curve.keys().size(), 3u);
    EXPECT_EQ(p->lives.value(), 9);
    EXPECT_EQ(p->limits.low, 2);
    EXPECT_FLOAT_EQ(p->limits.high, 9.5f);  // keeps its default
    EXPECT_EQ(p->limits.tags, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(p->stages.size(), 2u);
    // Every list entry starts from its own defaults, so the first stage may give high alone and
    // the second both values.
    EXPECT_FLOAT_EQ(p->stages[0].high, 1.f);
    EXPECT_EQ(p->stages[1].low, 5);
    EXPECT_EQ(p->baseValue, 40);  // a field of the registered base
    // The enabled switch sits among the Probe's fields in the text but acts on the component
    // itself.
    EXPECT_FALSE(door->enabled());

    // Defaults stay where the file says nothing.
    EXPECT_EQ(door->count, 7);
    // Door's entry has no count, label or target, so these three values come from Probe. The
    // action test builds on the count of 7.
    EXPECT_EQ(door->label, "none");
    EXPECT_FALSE(door->target.wasSet());
}

// Probe notes what its fields held at creation. House must have seen 0.5, the speed from the text,
// and a target already set, although that target is an object further down. The two instances are
// the Probes of House and Door; a spare one made during loading would raise the count.
TEST_F(ContentTest, FieldsAreSetBeforeTheFirstHandlerRuns) {
    ASSERT_NE(load(kEveryField), nullptr) << nh::content::joinErrors(errors);
    Probe* p = find("House");
    EXPECT_FLOAT_EQ(p->speedAtCreate, 0.5f);
    EXPECT_TRUE(p->targetSetAtCreate);
    EXPECT_EQ(Probe::instances, 2);
}

// The four entries of onHit run in the order they are written. The first three are recorded in
// Door's calls, and the fourth acts on the Hall object, as it names no component.
TEST_F(ContentTest, ActionListsCallOperationsInOrderAndSkipTargetsThatAreGone) {
    ASSERT_NE(load(kEveryField), nullptr) << nh::content::joinErrors(errors);
    Probe* p = find("House");
    Probe* door = find("House/Hall/Door");
    p->onHit.invoke();
    // Door's Probe is disabled, yet the calls reach it. Aim gets the object that its arg path
    // names, which shows up here as Hall.
    EXPECT_EQ(door->calls, (std::vector<std::string>{"Ping", "Add 5", "Aim Hall"}));
    // Door starts from the default count of 7, and Add brings 5.
    EXPECT_EQ(door->count, 12);
    EXPECT_FALSE(world.findObjectByPath("House/Hall")->activeSelf());

    // The frame after destroy() lets the destruction finish. The door pointer must not be used
    // from here on.
    world.destroy(door->object());
    world.stepFrame();
    // Capturing starts after that frame, so the check covers messages from the second invoke()
    // alone.
    nh::LogCapture cap;
    p->onHit.invoke();  // the door is gone: its entries are skipped
    EXPECT_FALSE(cap.containsSubstring("failed"));
}

// An empty string, a YAML null (~) and an empty list are accepted ways to say that a field refers
// to nothing. The load has to succeed and leave the fields unset, so an empty path must not be
// looked up as if it named an object or file.
TEST_F(ContentTest, AnEmptyReferenceIsNotAnError) {
    ASSERT_NE(load(R"(
objects:
  - name: A
    components:
      - Probe: {target: "", other: ~, text: "", spawn: "", targets: []}
)"),
              nullptr)
        << nh::content::joinErrors(errors);
    Probe* p = find("A");
    EXPECT_FALSE(p->target.wasSet());
    EXPECT_FALSE(p->other.wasSet());
    EXPECT_FALSE(p->text);
    EXPECT_FALSE(p->spawn);
}

// Writing just B leaves the choice of component to the field. Base is listed first on both objects
// but isn't what the field holds, so the search has to pass over it and stop at the Probe. The two
// objects also refer to one another, which scene references allow.
TEST_F(ContentTest, AComponentReferenceWithoutATypeTakesTheFirstOfTheFieldType) {
    ASSERT_NE(load(R"(
objects:
  - name: A
    components:
      - Base
      - Probe: {other: B}
  - name: B
    components:
      - Base
      - Probe: {label: second, other: "A#Probe"}
)"),
              nullptr)
        << nh::content::joinErrors(errors);
    EXPECT_EQ(find("A")->other->label, "second");
    EXPECT_EQ(find("B")->other.get(), find("A"));
}

// Unlike objects in a scene, a data asset can't be part of a circle: loading it would need itself
// finished first. Both refusals return null and put the reason in err, and the second one also
// gives file, line and column of the bad value.
TEST_F(ContentTest, DataAssetsThatReferToThemselvesAreRefused) {
    std::string err;
    EXPECT_EQ(registry.loadAsset(typeid(probe::Palette), "data/loop.yaml", err), nullptr);
    EXPECT_NE(err.find("refers to itself"), std::string::npos) << err;
    EXPECT_EQ(registry.loadAsset(typeid(probe::Palette), "data/broken.yaml", err), nullptr);
    EXPECT_NE(err.find("data/broken.yaml:2:11: field 'colours[0]': expected a list of 4 numbers"), std::string::npos)
        << err;
}

TEST(RegistryAssets, AnAssetNamedAgainComesFromTheCacheWhileUnsafePathsAreStillRefused) {
    namespace fs = std::filesystem;
    struct Note {
        std::string text;
    };
    // mkdtemp() writes the final name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char dir[] = "/tmp/nh-assets-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    fs::create_directories(fs::path(dir) / "notes");
    std::ofstream(fs::path(dir) / "notes" / "a.txt") << "first";
    nh::content::Registry registry;
    registry.setContentRoot(dir);
    // Counts runs of the loader, which tells a cached answer from a second read.
    int reads = 0;
    registry.assetLoader<Note>([&](const fs::path& file, std::string&) {
        ++reads;
        std::ifstream in(file);
        auto note = std::make_shared<Note>();
        in >> note->text;
        return note;
    });

    std::string err;
    auto first = registry.loadAsset(typeid(Note), "notes/a.txt", err);
    ASSERT_NE(first, nullptr) << err;
    // If the loader ran again now, it would find no file and hand back a different, empty Note,
    // failing both the pointer comparisons and the count of one.
    fs::remove_all(dir);  // the cache alone answers from now on
    EXPECT_EQ(registry.loadAsset(typeid(Note), "notes/a.txt", err), first);
    // The path is tidied as text before the lookup: "." drops out and "x/.." cancels, leaving
    // notes/a.txt. No folder x was ever made, so the file system couldn't have resolved it.
    EXPECT_EQ(registry.loadAsset(typeid(Note), "notes/./x/../a.txt", err), first) << "the same file by another spelling";
    EXPECT_EQ(reads, 1);
    // A parent step out of the root, an absolute path and a backslash. The first two contain the
    // cached path, but the cache must not answer for them. Clearing err on each round makes every
    // refusal supply its own message.
    for (const char* unsafe : {"../notes/a.txt", "/notes/a.txt", "notes\\a.txt"}) {
        err.clear();
        EXPECT_EQ(registry.loadAsset(typeid(Note), unsafe, err), nullptr) << unsafe;
        EXPECT_FALSE(err.empty()) << unsafe;
    }
}
