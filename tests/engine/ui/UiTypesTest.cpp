// UI components read from a scene file, with a button wired to another widget.
#include "UiFixture.h"

#include "engine/content/SceneBuilder.h"
#include "engine/content/SceneDocument.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

namespace {

// Several values lie outside their limits on purpose: 4 on a slider from 0 to 1, five characters
// where three are allowed, a fill of 2. Bar is anchored at the bottom-left corner with a size of
// 100 x 50, so a click at (50, 25) hits its middle.
const char* kScene = R"(
name: ui
objects:
  - name: Screen
    components:
      - Canvas: {sortOrder: 2}
    children:
      - name: Volume
        components:
          - Slider: {minValue: 0, maxValue: 1, value: 4}
      - name: Display
        components:
          - InputField: {text: "98765", characterLimit: 3}
      - name: Bar
        components:
          - RectTransform: {anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], sizeDelta: [100, 50]}
          - Image: {fillAmount: 2, color: [1, 0, 0, 0.5]}
          - Button:
              onClick:
                - {target: Screen/Volume, component: Slider, method: SetValue, arg: 0.25}
)";

// Gives each test its own registry with the UI types and makes it the one that carries out wired
// actions. Scenes must be built with this registry, since the tests register nothing in the global
// one.
class UiTypes : public ::testing::Test {
protected:
    UiTypes() {
        nh::ui::registerUiTypes(registry);
        registry.installActionInvoker();
    }
    // The invoker outlives the test while the registry does not, so the global registry's is put
    // back here, before the members are destroyed; otherwise later actions could run through a
    // registry that is gone.
    ~UiTypes() override { nh::content::Registry::global().installActionInvoker(); }

    nh::World world;
    nh::content::Registry registry;
};

TEST_F(UiTypes, SceneFileSetsWidgetsWithinTheirLimitsAndWiresClicks) {
    nh::content::ContentErrors errors;
    auto doc = nh::content::SceneDocument::parse(kScene, "ui.yaml", errors);
    ASSERT_TRUE(doc) << nh::content::joinErrors(errors);
    // The order matters: the scene is created, filled by the builder, and activated only once the
    // build has succeeded. Looking up objects and clicking come after that.
    nh::Scene& scene = world.createScene("ui", "ui.yaml", false);
    nh::content::SceneBuilder builder(world, registry, doc);
    ASSERT_TRUE(builder.buildScene(scene)) << nh::content::joinErrors(builder.errors());
    world.activateScene(scene);

    auto* slider = world.findObjectByPath("Screen/Volume")->getComponent<nh::Slider>();
    auto* field = world.findObjectByPath("Screen/Display")->getComponent<nh::InputField>();
    auto* image = world.findObjectByPath("Screen/Bar")->getComponent<nh::Image>();
    EXPECT_FLOAT_EQ(slider->value(), 1.f);  // written as 4, kept within the range
    // The limit of 3 keeps the first characters of "98765", not the last.
    EXPECT_EQ(field->text(), "987");
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(image->alpha(), 0.5f);

    // One frame each for the press and the release, since the button's click needs both.
    world.system<nh::Input>().scripted().click({50, 25});
    world.runFrames(2);
    // The slider stood at 1, so 0.25 can only come from the action wired in the file, with its
    // argument passed along.
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
}

TEST_F(UiTypes, AButtonWhoseClickClicksItselfStopsWithOneError) {
    // The scene checks clean; the loop shows only when the button is tapped.
    const char* scene = R"(
objects:
  - name: Screen
    components: [Canvas]
    children:
      - name: Loop
        components:
          - RectTransform: {anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], sizeDelta: [100, 50]}
          - Image
          - Button:
              onClick:
                - {target: Screen/Volume, component: Slider, method: SetValue, arg: 1}
                - "Screen/Loop#Button.Click"
                - {target: Screen/Volume, component: Slider, method: SetValue, arg: 2}
      - name: Volume
        components:
          - Slider: {minValue: 0, maxValue: 100}
)";
    nh::content::ContentErrors errors;
    auto doc = nh::content::SceneDocument::parse(scene, "loop.yaml", errors);
    ASSERT_TRUE(doc) << nh::content::joinErrors(errors);
    nh::Scene& s = world.createScene("loop", "loop.yaml", false);
    nh::content::SceneBuilder builder(world, registry, doc);
    ASSERT_TRUE(builder.buildScene(s)) << nh::content::joinErrors(builder.errors());
    world.activateScene(s);

    // Capture starts after the scene is built and activated, so the lines counted below come from
    // the taps.
    nh::LogCapture cap;
    // The second tap shows that a stopped chain leaves nothing behind: the button runs again, and
    // reports again.
    for (int tap = 0; tap < 2; ++tap) {
        world.system<nh::Input>().scripted().click({50, 25});
        world.runFrames(2);
    }
    int errorLines = 0;
    for (const auto& line : cap.lines())
        if (line.level == nh::LogLevel::Error) {
            ++errorLines;
            // The wording and an object path are both checked, so the message must say what
            // happened and where in the scene.
            EXPECT_NE(line.text.find("Action chain stopped"), std::string::npos) << line.text;
            EXPECT_NE(line.text.find("Screen/"), std::string::npos) << line.text;
        }
    EXPECT_EQ(errorLines, 2) << "one error per tap";
    // The entries before the loop ran; the chain stopped there.
    EXPECT_FLOAT_EQ(world.findObjectByPath("Screen/Volume")->getComponent<nh::Slider>()->value(), 1.f);
}

// The loop test has a chain that returns to its own button; here no button repeats on the way
// down, and the trouble is the sheer number of calls. Unchecked, one tap would run 2^20 - 1 =
// 1048575 lists, though never more than 20 deep.
TEST_F(UiTypes, ButtonsThatEachClickTwoOthersStopAtTheChainsCountWithOneError) {
    // Fan0 clicks Fan1 twice, Fan1 clicks Fan2 twice, ...: 20 levels would run the
    // last button's list 2^19 times from one tap, well within the depth limit.
    constexpr int kLevels = 20;
    // The scene is put together as YAML text, so the spaces in each piece are part of its
    // structure and must line up with the others.
    std::string scene = "objects:\n  - name: Screen\n    components: [Canvas]\n    children:\n";
    for (int i = 0; i < kLevels; ++i) {
        scene += "      - name: Fan" + std::to_string(i) + "\n        components:\n";
        // Only Fan0 gets a rectangle and an image, so it is the one button a tap can hit; the
        // others run through the chain alone.
        if (i == 0)
            scene += "          - RectTransform: {anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0], sizeDelta: [100, "
                     "50]}\n          - Image\n";
        // Left without a line break so that either ending fits: two entries on lines of their own,
        // or an empty list on the same line for the last button.
        scene += "          - Button:\n              onClick:";
        if (i + 1 < kLevels) {
            const std::string next = "\"Screen/Fan" + std::to_string(i + 1) + "#Button.Click\"";
            scene += "\n                - " + next + "\n                - " + next + "\n";
        } else {
            scene += " []\n";
        }
    }
    nh::content::ContentErrors errors;
    auto doc = nh::content::SceneDocument::parse(scene, "fan.yaml", errors);
    ASSERT_TRUE(doc) << nh::content::joinErrors(errors);
    nh::Scene& s = world.createScene("fan", "fan.yaml", false);
    nh::content::SceneBuilder builder(world, registry, doc);
    ASSERT_TRUE(builder.buildScene(s)) << nh::content::joinErrors(builder.errors());
    world.activateScene(s);
    int leafRuns = 0;
    // A listener added in code sits beside the empty list from the file and counts how often the
    // last button is clicked.
    world.findObjectByPath("Screen/Fan" + std::to_string(kLevels - 1))
        ->getComponent<nh::Button>()
        ->onClick.addListener([&] { ++leafRuns; });

    nh::LogCapture cap;
    for (int tap = 0; tap < 2; ++tap) {
        world.system<nh::Input>().scripted().click({50, 25});
        world.runFrames(2);
    }
    std::vector<std::string> errorLines;
    for (const auto& line : cap.lines())
        if (line.level == nh::LogLevel::Error) errorLines.push_back(line.text);
    // An assertion that ends the test, as the texts are compared next. Without a shared count,
    // each branch of the fan could report its own error.
    ASSERT_EQ(errorLines.size(), 2u) << "one error per tap";
    // The text is matched in full. It names Screen/Fan1, the target of the first action in the
    // tapped button's list, which is where the call began and not where it stopped.
    for (const auto& text : errorLines)
        EXPECT_EQ(text, "Action chain stopped: one call ran more than 10000 action lists (its first action targets "
                        "'Screen/Fan1')");
    // Each tap ran lists until the count ran out, and no further.
    EXPECT_GT(leafRuns, 0);
    // The chain goes down one branch first, so the last button is reached long before the count
    // runs out. Each of its runs uses up part of the count, so two taps cannot exceed twice the
    // maximum: 20000 at the 10000 named in the message, against 1048576 unchecked.
    EXPECT_LE(leafRuns, 2 * static_cast<int>(nh::ActionList::kMaxInvocations));
}

TEST_F(UiTypes, AMaterialPictureIsDrawnAtItsSizeAndStretchedOverTheFaceNotTiled) {
    std::string error;
    // loadAsset returns an untyped pointer, so the cast is right only because the same type is
    // asked for in the first argument. The part after @ is the width and height in pixels.
    auto sized = std::static_pointer_cast<const nh::Texture>(
        registry.loadAsset(typeid(nh::Texture), "picture://painting_girl_crying@96x128", error));
    ASSERT_TRUE(sized) << error;
    EXPECT_EQ(sized->width(), 96);
    EXPECT_EQ(sized->height(), 128);
    // Four bytes a pixel: 96 x 128 x 4 = 49152.
    EXPECT_EQ(sized->pixels().size(), 96u * 128u * 4u);
    EXPECT_FALSE(sized->tiles());
    auto plain = std::static_pointer_cast<const nh::Texture>(
        registry.loadAsset(typeid(nh::Texture), "picture://painting_girl_released", error));
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->width(), 256) << "without a size: 256 x 256";

    // One address for each way to fail: an unknown name, a zero side, a size that is not two
    // numbers, and a side that is too large.
    for (const char* bad : {"picture://no_such_picture", "picture://painting_girl_crying@0x64",
                            "picture://painting_girl_crying@wide", "picture://painting_girl_crying@4096x64"}) {
        // Clears the message of the round before, which would otherwise satisfy the check even if
        // this load failed without a word.
        error.clear();
        EXPECT_EQ(registry.loadAsset(typeid(nh::Texture), bad, error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
