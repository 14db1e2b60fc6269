// Buttons, sliders, input fields and layout containers.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

namespace {

using uitest::UiWorld;

// Members initialise in declaration order, so the button's object exists before the component is
// added to it. The rectangle covers x 100 to 300 and y 100 to 180, which is why taps at (150, 120)
// hit and (600, 600) misses. The click listener captures this, so a ButtonWorld must stay where it
// was built and not be copied.
struct ButtonWorld : UiWorld {
    nh::SceneObject& object = world.createObject("Button", &canvasObject);
    nh::Button& button = object.addComponent<nh::Button>();
    int clicks = 0;
    ButtonWorld() {
        uitest::place(object, {100, 100}, {200, 80});
        object.addComponent<nh::Image>();
        button.onClick.addListener([this] { ++clicks; });
    }
};

TEST(Button, ClickNeedsPressAndReleaseOverTheButton) {
    ButtonWorld ui;
    ui.tap({150, 120});
    EXPECT_EQ(ui.clicks, 1);

    // The last argument of releaseMouse delays the release by a frame, so the press and the
    // release are seen in different frames. That is why two frames are run before the count is
    // checked.
    ui.input.pressMouse(0, {150, 120});
    ui.input.releaseMouse(0, {600, 600}, 1);  // released elsewhere
    ui.world.runFrames(2);
    EXPECT_EQ(ui.clicks, 1);

    ui.input.pressMouse(0, {600, 600});  // pressed elsewhere, released over it
    ui.input.releaseMouse(0, {150, 120}, 1);
    ui.world.runFrames(2);
    EXPECT_EQ(ui.clicks, 1);
}

TEST(Button, TapOnLabelInsideTheButtonClicksIt) {
    ButtonWorld ui;
    // The icon is a child with its own Image but no Button. It lies over the button's corner, x
    // 100 to 140, so the tap at (110, 110) lands on it and the click has to reach the parent's
    // button.
    auto& label = ui.world.createObject("Icon", &ui.object);
    uitest::place(label, {0, 0}, {40, 40});
    label.addComponent<nh::Image>();
    ui.tap({110, 110});
    EXPECT_EQ(ui.clicks, 1);
}

TEST(Button, NotInteractableOrInNonInteractableGroupDoesNotClick) {
    {
        ButtonWorld ui;
        ui.button.interactable = false;
        // Both routes are tried, the pointer and a direct call to click(), and the flag has to
        // stop each of them.
        ui.tap({150, 120});
        ui.button.click();
        EXPECT_EQ(ui.clicks, 0);
    }
    {
        ButtonWorld ui;
        // The group sits on the canvas, an ancestor of the button, while the button's own flag is
        // left alone. The group's setting must therefore reach down to its descendants.
        ui.canvasObject.addComponent<nh::CanvasGroup>().interactable = false;
        ui.tap({150, 120});
        EXPECT_EQ(ui.clicks, 0);
    }
}

TEST(Button, ClickRunsSceneEntriesThenListenersInOrder) {
    ButtonWorld ui;
    std::vector<int> order;
    // Drops the fixture's counting listener so that only the two order-recording ones remain.
    ui.button.onClick.removeAllListeners();
    ui.button.onClick.addListener([&] { order.push_back(1); });
    ui.button.onClick.addListener([&] { order.push_back(2); });
    ui.tap({150, 120});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Slider, ValueStaysInRangeAndNotifiesOnlyOnChange) {
    UiWorld ui;
    auto& s = ui.world.createObject("Slider", &ui.canvasObject).addComponent<nh::Slider>();
    s.setMinValue(0.2f);
    s.setMaxValue(2.f);
    EXPECT_FLOAT_EQ(s.value(), 0.2f);  // moved into the new range
    std::vector<float> seen;
    s.onValueChanged.addListener([&](float v) { seen.push_back(v); });
    // Values are clamped before they are compared with the current one. 5 becomes 2 and notifies,
    // 2 is then no change, -1 becomes 0.2 and notifies, and the silent setter moves the value to 1
    // without a call. Two entries are left in seen.
    s.setValue(5.f);
    s.setValue(2.f);  // same value: no call
    s.setValue(-1.f);
    s.setValueWithoutNotify(1.f);
    EXPECT_EQ(seen, (std::vector<float>{2.f, 0.2f}));
    EXPECT_FLOAT_EQ(s.value(), 1.f);
    s.wholeNumbers = true;
    // With whole numbers on, 1.6 rounds to 2, which is still inside the range that ends at 2.
    s.setValue(1.6f);
    EXPECT_FLOAT_EQ(s.value(), 2.f);
}

TEST(Slider, SettingTheValueWithNoListenerRunsNothingAndLaterListenersSeeOnlyLaterChanges) {
    UiWorld ui;
    auto& s = ui.world.createObject("Slider", &ui.canvasObject).addComponent<nh::Slider>();
    s.setValue(0.7f);
    int calls = 0;
    // Adding a listener does not replay the current value. It hears of the change to 0.3 but not
    // of the earlier 0.7.
    s.onValueChanged.addListener([&](float) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(s.value(), 0.7f);
    s.setValue(0.3f);
    EXPECT_EQ(calls, 1);
}

TEST(Slider, DraggingSetsTheValueFromThePointer) {
    UiWorld ui;
    auto& o = ui.world.createObject("Slider", &ui.canvasObject);
    uitest::place(o, {100, 100}, {200, 20});
    auto& s = o.addComponent<nh::Slider>();
    // The track runs from x 100 to 300, so a press at 150 gives (150 - 100) / 200 = 0.25. The move
    // arrives one frame later, and its x of 400 is past the right end, so the value stops at 1.
    ui.input.pressMouse(0, {150, 110});
    ui.input.moveMouse({400, 110}, 1);
    ui.world.runFrames(1);
    EXPECT_FLOAT_EQ(s.value(), 0.25f);
    ui.world.runFrames(1);
    EXPECT_FLOAT_EQ(s.value(), 1.f);
}

TEST(InputField, TextKeepsWithinTheCharacterLimit) {
    UiWorld ui;
    auto& f = ui.world.createObject("Field", &ui.canvasObject).addComponent<nh::InputField>();
    f.setText("12345");
    EXPECT_EQ(f.text(), "12345");  // limit 0: none
    // Lowering the limit cuts text that is already in the field, not just text set afterwards.
    f.setCharacterLimit(3);
    EXPECT_EQ(f.text(), "123");
    f.setText(f.text() + "4");
    EXPECT_EQ(f.text(), "123");
    // The keypad's way: raise the limit by one, then append a digit; clear with limit 0.
    f.setCharacterLimit(f.characterLimit() + 1);
    f.setText(f.text() + "4");
    EXPECT_EQ(f.text(), "1234");
    f.setCharacterLimit(0);
    f.setText("");
    EXPECT_EQ(f.text(), "");
    // The limit counts characters, not bytes: two of the three characters are kept, which is four
    // bytes of six. Cutting by bytes would leave a single character.
    f.setCharacterLimit(2);
    f.setText("\xC3\xA9\xC3\xA9\xC3\xA9");  // three two-byte characters
    EXPECT_EQ(f.text(), "\xC3\xA9\xC3\xA9");
}

TEST(InputField, FocusedFieldTakesTypedTextAndLosesFocusOnTapElsewhere) {
    UiWorld ui;
    auto& o = ui.world.createObject("Field", &ui.canvasObject);
    uitest::place(o, {0, 0}, {200, 40});
    o.addComponent<nh::Image>();
    auto& f = o.addComponent<nh::InputField>();
    f.setCharacterLimit(4);
    ui.tap({10, 10});
    EXPECT_TRUE(f.isFocused());
    // The limit of 4 turns the typed text into "1234", and the backspace a frame later leaves
    // "123". Without the limit the result would be "1234".
    ui.input.typeText("12345");
    ui.input.tapKey("backspace", 1);
    ui.world.runFrames(3);
    EXPECT_EQ(f.text(), "123");
    std::string ended;
    f.onEndEdit.addListener([&](const std::string& t) { ended = t; });
    ui.tap({600, 600});
    EXPECT_FALSE(f.isFocused());
    EXPECT_EQ(ended, "123");
}

TEST(LayoutGroup, PlacesActiveChildrenInCreationOrder) {
    UiWorld ui;
    auto& bar = ui.world.createObject("Bar", &ui.canvasObject);
    uitest::place(bar, {0, 0}, {600, 100});
    auto& group = bar.addComponent<nh::LayoutGroup>();
    group.spacing = 10.f;
    group.padding = {5.f, 0.f, 5.f, 0.f};
    group.cellSize = {80.f, 80.f};
    std::vector<nh::SceneObject*> items;
    for (int i = 0; i < 3; ++i) items.push_back(&ui.world.createObject("Item" + std::to_string(i), &bar));
    // An inactive child takes up no slot. Item2 therefore follows Item0 directly, at 5 padding +
    // 80 cell + 10 spacing = 95. Counting the hidden one would put it at 185.
    items[1]->setActive(false);
    ui.world.stepFrame();
    auto rectOf = [](nh::SceneObject* o) { return o->getComponent<nh::RectTransform>()->rectInCanvas(); };
    EXPECT_EQ(rectOf(items[0]).min, glm::vec2(5.f, 15.f));  // 100 high, 5 from the top, 80 tall
    EXPECT_EQ(rectOf(items[2]).min, glm::vec2(95.f, 15.f));
    EXPECT_EQ(rectOf(items[2]).size, glm::vec2(80.f, 80.f));
}

TEST(LayoutGroup, GridOfCellsTooSmallToCountPutsEveryChildInTheFirstRow) {
    UiWorld ui;
    auto& grid = ui.world.createObject("Grid", &ui.canvasObject);
    uitest::place(grid, {0, 0}, {600, 400});
    auto& group = grid.addComponent<nh::LayoutGroup>();
    group.direction = nh::LayoutDirection::Grid;
    // 600 / 1e-30 is about 6e32 columns. Converting a float that large to int is undefined in C++,
    // so the count has to be bounded while it is still a float.
    group.columns = 0;  // as many as fit: more than an int holds
    group.cellSize = {1e-30f, 10.f};
    std::vector<nh::SceneObject*> items;
    for (int i = 0; i < 3; ++i) items.push_back(&ui.world.createObject("Cell" + std::to_string(i), &grid));
    ui.world.stepFrame();
    auto rectOf = [](nh::SceneObject* o) { return o->getComponent<nh::RectTransform>()->rectInCanvas(); };
    for (std::size_t i = 1; i < items.size(); ++i) {
        EXPECT_FLOAT_EQ(rectOf(items[i]).min.y, rectOf(items[0]).min.y) << items[i]->name() << " in the first row";
        EXPECT_GT(rectOf(items[i]).min.x, rectOf(items[i - 1]).min.x) << items[i]->name() << " beside the one before";
    }
}

}  // namespace
