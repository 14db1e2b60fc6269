// UI components read from a scene file, with a button wired to another widget.
#include "UiFixture.h"

#include "engine/reflect/Registry.h"
#include "engine/content/SceneBuilder.h"
#include "engine/content/SceneDocument.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

namespace {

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

class UiTypes : public ::testing::Test {
protected:
    UiTypes() {
        nh::ui::registerUiTypes(registry);
        registry.installActionInvoker();
    }
    ~UiTypes() override { nh::content::Registry::global().installActionInvoker(); }

    nh::World world;
    nh::content::Registry registry;
};

TEST_F(UiTypes, SceneFileSetsWidgetsWithinTheirLimitsAndWiresClicks) {
    nh::content::ContentErrors errors;
    auto doc = nh::content::SceneDocument::parse(kScene, "ui.yaml", errors);
    ASSERT_TRUE(doc) << nh::content::joinErrors(errors);
    nh::Scene& scene = world.createScene("ui", "ui.yaml", false);
    nh::content::SceneBuilder builder(world, registry, doc);
    ASSERT_TRUE(builder.buildScene(scene)) << nh::content::joinErrors(builder.errors());
    world.activateScene(scene);

    auto* slider = world.findObjectByPath("Screen/Volume")->getComponent<nh::Slider>();
    auto* field = world.findObjectByPath("Screen/Display")->getComponent<nh::InputField>();
    auto* image = world.findObjectByPath("Screen/Bar")->getComponent<nh::Image>();
    EXPECT_FLOAT_EQ(slider->value(), 1.f);  // written as 4, kept within the range
    EXPECT_EQ(field->text(), "987");
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(image->alpha(), 0.5f);

    world.system<nh::Input>().scripted().click({50, 25});
    world.runFrames(2);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
}

}  // namespace
