/*
 * Drives the UI components through a harness that feeds taps, keys, text and frames to the engine,
 * then checks their state, their events or what they draw. The shared fixture holds the harness
 * and one canvas; derived fixtures add an animated box or a wired text field. Canvas positions
 * have y going up from the bottom, while screen positions have y going down, so tap() flips y and
 * tests that use screen points directly have to do it themselves. Animations move on as frames
 * run, so tests advance the harness before they check later values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UiTestObjects.h"
#include "platform/input/EventSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DevPanel.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "support/Harness.h"

using engine::GameObject;
using engine::Rect;
using engine::Vec2;

namespace {

void expectRect(const Rect& r, Rect expected) {
    EXPECT_NEAR(r.x, expected.x, 1e-3);
    EXPECT_NEAR(r.y, expected.y, 1e-3);
    EXPECT_NEAR(r.w, expected.w, 1e-3);
    EXPECT_NEAR(r.h, expected.h, 1e-3);
}

class UiTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the harness exists before makeCanvas is called;
    // keep h declared above canvas.
    UiTest() : h(options()), canvas(test::makeCanvas()) {}
    static test::HarnessOptions options() {
        test::HarnessOptions o;
        o.registerGameScenes = false;
        return o;
    }
    // Canvas coordinates equal screen coordinates with y flipped on the default screen.
    void tap(Vec2 canvasPoint) { h.tapScreen({canvasPoint.x, 1080 - canvasPoint.y}); }

    test::Harness h;
    GameObject& canvas;
};

struct InteractableCase {
    const char* name;
    bool button;
    bool outerGroup;
    bool innerGroup;
    bool innerIgnoresParents;
    int expectedClicks;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to show the case by name
// instead of as raw bytes.
void PrintTo(const InteractableCase& c, std::ostream* os) { *os << c.name; }

class ButtonInteractableTest : public UiTest, public ::testing::WithParamInterface<InteractableCase> {};

TEST_P(ButtonInteractableTest, ClickRunsOnlyWhenButtonAndGroupsAllowIt) {
    const InteractableCase& c = GetParam();
    // Both groups cover the whole canvas, so (500, 500) inside the inner group is the same point
    // on the canvas and the tap lands on the button whatever the flags say.
    GameObject& outer = test::makeRect(canvas, "Outer", {960, 540}, {1920, 1080});
    outer.addComponent<engine::CanvasGroup>().interactable = c.outerGroup;
    GameObject& inner = test::makeRect(outer, "Inner", {960, 540}, {1920, 1080});
    auto& innerGroup = inner.addComponent<engine::CanvasGroup>();
    innerGroup.interactable = c.innerGroup;
    innerGroup.ignoreParentGroups = c.innerIgnoresParents;
    int clicks = 0;
    test::makeButton(inner, "Button", {500, 500}, {200, 200}, clicks).interactable = c.button;
    tap({500, 500});
    EXPECT_EQ(clicks, c.expectedClicks);
}

// A group switched off blocks the button below it. Ignoring parents lifts only the outer group's
// block: the inner group's own flag still counts, as the last case shows.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonInteractableTest,
                         ::testing::Values(InteractableCase{"AllOn", true, true, true, false, 1},
                                           InteractableCase{"ButtonOff", false, true, true, false, 0},
                                           InteractableCase{"OuterGroupOff", true, false, true, false, 0},
                                           InteractableCase{"InnerIgnoresOuterOff", true, false, true, true, 1},
                                           InteractableCase{"InnerOffIgnoringParents", true, true, false, true, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(UiTest, ButtonTintsItsGraphicByState) {
    int clicks = 0;
    auto& button = test::makeButton(canvas, "Button", {500, 500}, {200, 200}, clicks);
    auto* image = button.getComponent<engine::Image>();
    h.pressScreen({500, 580});
    EXPECT_EQ(image->effectiveColor(), button.pressedColor);
    h.release();
    EXPECT_EQ(image->effectiveColor(), button.normalColor);
    button.interactable = false;
    // interactable is a plain field, so the button can't react to the assignment itself; a frame
    // runs before the new tint is checked.
    h.frame();
    EXPECT_EQ(image->effectiveColor(), button.disabledColor);
}

// match weighs the two axes: 0 takes the scale from the width alone, 0.5 blends width and height
// evenly.
struct ScaleCase {
    const char* name;
    Vec2 screen;
    float match;
    float expectedScale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class CanvasScaleTest : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ReferenceResolutionScalesToTheScreen) {
    const ScaleCase& c = GetParam();
    h.backend().setScreenSize(c.screen);
    auto* cv = canvas.getComponent<engine::Canvas>();
    cv->matchWidthOrHeight = c.match;
    const float f = c.expectedScale;
    EXPECT_NEAR(cv->scaleFactor(), f, 1e-4);
    // A 100x100 rectangle 60 reference pixels in from the top-right corner.
    GameObject& corner = test::makeRect(canvas, "Corner", {-60, -60}, {100, 100});
    corner.getComponent<engine::RectTransform>()->place({1, 1}, {-60, -60}, {100, 100});
    // The centre is 60 in from the corner and half the size is 50, so the left edge is 110 from
    // the right side and the top edge 10 from the top, both times the scale.
    expectRect(corner.getComponent<engine::RectTransform>()->screenRect(),
               {c.screen.x - 110 * f, 10 * f, 100 * f, 100 * f});
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasScaleTest,
                         ::testing::Values(ScaleCase{"Reference", {1920, 1080}, 0.5f, 1.0f},
                                           ScaleCase{"HalfSize", {960, 540}, 0.5f, 0.5f},
                                           // log2 blend: width says 0.5625, height 1.778, half-way is 1
                                           ScaleCase{"PortraitBlended", {1080, 1920}, 0.5f, 1.0f},
                                           ScaleCase{"PortraitMatchWidth", {1080, 1920}, 0.0f, 0.5625f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(UiTest, RectTransformAnchorsStretchesAndScalesAroundThePivot) {
    GameObject& panel = test::makeRect(canvas, "Panel", {960, 540}, {800, 400});
    GameObject& fill = engine::createGameObject("Fill", &panel);
    auto& fillRt = fill.addComponent<engine::RectTransform>();
    fillRt.stretch(10, 20, 30, 40);
    // The panel spans 560..1360 by 340..740. The margins are left 10, bottom 20, right 30 and top
    // 40, which leaves 800 - 40 = 760 by 400 - 60 = 340.
    expectRect(fillRt.canvasRect(), {570, 360, 760, 340});
    GameObject& child = test::makeRect(panel, "Child", {100, 100}, {50, 50});
    auto& childRt = *child.getComponent<engine::RectTransform>();
    // (100, 100) is the child's centre counted from the panel's lower left corner: 560 + 100 - 25
    // = 635 and 340 + 100 - 25 = 415.
    expectRect(childRt.canvasRect(), {635, 415, 50, 50});
    // Half scale on the panel shrinks it and its children toward its centre (960, 540).
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    // The distance to the centre halves: 960 - 325 / 2 = 797.5 and 540 - 125 / 2 = 477.5.
    expectRect(childRt.canvasRect(), {797.5f, 477.5f, 25, 25});
    // Screen y is measured down to the upper edge, which is at 477.5 + 25 = 502.5 on the canvas.
    expectRect(childRt.screenRect(), {797.5f, 1080 - 502.5f, 25, 25});
    EXPECT_EQ(childRt.canvasScale(), (Vec2{0.5f, 0.5f}));
}

// Adds a 400x400 box with four states of 0.3 s each; tests run past that length to reach an
// animation's end. The box is made on canvas, which the base class has already set up.
class AnimatorTest : public UiTest {
protected:
    AnimatorTest() : box(test::makeRect(canvas, "Box", {960, 540}, {400, 400})) {
        animator = &box.addComponent<engine::Animator>();
        animator->addState("FadeIn", {engine::TweenKind::FadeIn, 0.3f});
        animator->addState("Grow", {engine::TweenKind::Grow, 0.3f});
        animator->addState("Shrink", {engine::TweenKind::Shrink, 0.3f});
        animator->addState("SlideIn", {engine::TweenKind::SlideInLeft, 0.3f, false, 500});
        h.frame();
    }
    float scale() const { return box.transform().localScale().x; }
    GameObject& box;
    engine::Animator* animator;
};

TEST_F(AnimatorTest, FadeInStartsTransparentAndEndsOpaqueThroughAnAddedGroup) {
    ASSERT_EQ(box.getComponent<engine::CanvasGroup>(), nullptr);
    animator->play("FadeIn");
    auto* group = box.getComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // play() applies the start at once: the box is transparent before another frame runs, so it
    // can't flash at full opacity.
    EXPECT_EQ(group->alpha, 0.0f);
    h.seconds(0.15);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    h.seconds(0.2);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(animator->isPlaying());
}

TEST_F(AnimatorTest, GrowFromAnormalizedTimeStartsPartWayAndEndsAtFullSize) {
    // Half of the 0.3 s is skipped, so 0.16 s is enough to finish. A cubic ease-out at half time
    // gives 1 - 0.5^3 = 0.875.
    animator->play("Grow", 0, 0.5f);
    EXPECT_NEAR(scale(), 0.875f, 1e-4);  // ease out at half time
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4);
    h.seconds(0.16);
    EXPECT_EQ(scale(), 1.0f);
}

TEST_F(AnimatorTest, ShrinkEndsAtZeroAndTheBoxStopsTakingHits) {
    int clicks = 0;
    // (200, 200) is the centre of the box, the point it shrinks toward, so the button sits under
    // the tap at any scale above 0. The click after growing back shows that only the scale kept
    // the first tap out.
    test::makeButton(box, "Inside", {200, 200}, {100, 100}, clicks);
    animator->play("Shrink");
    h.seconds(0.35);
    EXPECT_EQ(scale(), 0.0f);
    tap({960, 540});
    EXPECT_EQ(clicks, 0);
    animator->play("Grow");
    h.seconds(0.35);
    tap({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(AnimatorTest, SlideInComesFromTheSideToTheBasePosition) {
    auto* rt = box.getComponent<engine::RectTransform>();
    const Vec2 base = rt->anchoredPosition;
    animator->play("SlideIn");
    EXPECT_EQ(rt->anchoredPosition, (base + Vec2{-500, 0}));
    h.seconds(0.35);
    EXPECT_EQ(rt->anchoredPosition, base);
}

TEST_F(AnimatorTest, SlideBetweenGoesFromOneGivenPlaceToTheOtherWhereverTheBoxWas) {
    auto* rt = box.getComponent<engine::RectTransform>();
    rt->anchoredPosition = {123, 45};  // moved by its owner after the animator took its base
    engine::AnimationState slide{engine::TweenKind::SlideBetween, 0.3f};
    slide.from = {-410, 0};
    slide.to = {0, 0};
    animator->addState("Between", slide);
    animator->play("Between");
    // from and to replace the box's own position, so neither the 123 nor the 45 plays a part.
    EXPECT_EQ(rt->anchoredPosition, (Vec2{-410, 0}));
    h.seconds(0.15);
    EXPECT_GT(rt->anchoredPosition.x, -410.0f);
    EXPECT_LT(rt->anchoredPosition.x, 0.0f);
    h.seconds(0.2);
    EXPECT_EQ(rt->anchoredPosition, (Vec2{0, 0}));
}

TEST_F(AnimatorTest, UnknownStateChangesNothing) {
    animator->play("Grow");
    animator->play("NoSuchState");
    EXPECT_EQ(animator->currentState(), "Grow");
}

TEST_F(UiTest, SliderClampsRoundsAndFollowsThePointer) {
    GameObject& track = test::makeImage(canvas, "Track", {960, 540}, {1000, 40}).gameObject();
    auto& slider = track.addComponent<engine::Slider>();
    GameObject& handle = test::makeRect(track, "Handle", {0, 20}, {40, 40});
    slider.handleRect.reset(handle.getComponent<engine::RectTransform>());
    slider.maxValue = 10;
    std::vector<float> changes;
    slider.onValueChanged.addListener([&](float v) { changes.push_back(v); });

    slider.setValue(12);
    slider.setValue(10);  // no change, no call
    slider.wholeNumbers = true;
    slider.setValue(3.4f);
    // Three calls give two changes: 12 is clamped and arrives as 10, the second 10 changes
    // nothing, and 3.4 rounds to 3 once wholeNumbers is on.
    EXPECT_EQ(changes, (std::vector<float>{10, 3}));
    // The handle is moved through its anchor, which is the value's share of the range: 3 / 10.
    EXPECT_EQ(handle.getComponent<engine::RectTransform>()->anchorMin.x, 0.3f);

    // The track spans x 460..1460 on screen.
    h.pressScreen({460 + 750, 540});
    EXPECT_EQ(slider.value(), 8.0f);  // 7.5 rounded
    // With the pointer still down, moving it drags the value on: 250 / 1000 * 10 = 2.5.
    h.moveScreen({460 + 250, 540});
    h.release();
    EXPECT_EQ(slider.value(), 3.0f);  // 2.5 rounds away from zero
    EXPECT_EQ(changes.back(), 3.0f);
}

// Wires an InputField to a label for its text and a hint that goes away once there is some, with a
// limit of five characters. ended records the text each time an edit ends.
class InputFieldTest : public UiTest {
protected:
    InputFieldTest() {
        GameObject& o = test::makeImage(canvas, "Field", {960, 540}, {600, 80}).gameObject();
        field = &o.addComponent<engine::InputField>();
        auto& label = engine::createGameObject("Label", &o).addComponent<engine::Text>();
        auto& hint = engine::createGameObject("Hint", &o).addComponent<engine::Text>();
        field->textComponent.reset(&label);
        field->placeholder.reset(&hint);
        field->characterLimit = 5;
        field->onEndEdit.addListener([this](const std::string& t) { ended.push_back(t); });
        h.frame();
    }
    // The engine goes after this fixture's members; the field's last end of edit must not reach them.
    ~InputFieldTest() override { field->onEndEdit.removeAllListeners(); }
    void typeAndFrame(const std::string& s) {
        h.engine().injectText({s, false});
        h.frame();
    }
    engine::InputField* field;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, ATapFocusesAndTypingRespectsTheLimitInCharacters) {
    // Text typed without focus is dropped, not kept for later: it doesn't turn up in the field
    // after the tap below.
    typeAndFrame("lost");  // nothing focused yet
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->placeholder->enabled());
    EXPECT_FALSE(h.engine().events().wantsText());
    tap({960, 540});
    ASSERT_EQ(engine::InputField::focused(), field);
    EXPECT_TRUE(h.engine().events().wantsText()) << "the on-screen keyboard shows";
    typeAndFrame("Ré");
    typeAndFrame("mi\nxyz");
    // The newline is dropped and the limit cuts off y and z. It counts characters: Rémix is five
    // of them but six bytes.
    EXPECT_EQ(field->text(), "Rémix");
    EXPECT_EQ(field->textComponent->text, "Rémix");
    EXPECT_FALSE(field->placeholder->enabled());
    // Four backspaces wait for the same frame, and each removes a whole character; cutting one
    // byte of é would leave broken UTF-8.
    for (int i = 0; i < 4; ++i) h.engine().injectText({"", true});  // x, i, m, then the two-byte é
    h.frame();
    EXPECT_EQ(field->text(), "R");
}

TEST_F(InputFieldTest, ReturnOrATapElsewhereEndsTheEditOnce) {
    tap({960, 540});
    typeAndFrame("abc");
    h.pressKey(engine::Key::Return);
    EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));
    EXPECT_EQ(engine::InputField::focused(), nullptr);
    typeAndFrame("d");
    EXPECT_EQ(field->text(), "abc");

    tap({960, 540});
    tap({100, 100});  // bare canvas
    // The second edit changed nothing but still reports its text when it ends. An edit adds one
    // entry, even when Return both ends it and takes the focus away.
    EXPECT_EQ(ended, (std::vector<std::string>{"abc", "abc"}));
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, AMaskedFieldShowsADotPerCharacterAndKeepsTheText) {
    field->setMasked(true);
    tap({960, 540});
    typeAndFrame("pé1");
    EXPECT_EQ(field->text(), "pé1");
    EXPECT_EQ(field->textComponent->text, "\u2022\u2022\u2022");
    h.engine().injectText({"", true});
    h.frame();
    EXPECT_EQ(field->textComponent->text, "\u2022\u2022");
    field->setMasked(false);
    // Turning the mask off updates the label at once, with no frame in between.
    EXPECT_EQ(field->textComponent->text, "pé");
}

// Shows three buttons and notes the label of each one that reports a click. The first two are
// placed by the panel in a column inside its area, the third at the rectangle it is given.
class CountingPanel : public engine::DevPanel {
public:
    std::vector<std::string> clicked;
    void onGui(Gui& gui) override {
        for (const char* label : {"coins +50", "keys +10"})
            if (gui.button(label)) clicked.emplace_back(label);
        if (gui.button({800, 20, 140, 40}, "placed")) clicked.emplace_back("placed");
    }
};

TEST_F(UiTest, DevPanelButtonIsTrueOnceForEachClickOnIt) {
    auto& panel = engine::createGameObject("Panel").addComponent<CountingPanel>();
    panel.area = {20, 20, 300, 1000};
    h.frame();
    ASSERT_EQ(panel.items().size(), 3u);
    // Buttons are 56 high with a gap of 8, so the second starts at 84 and runs to 140; the tap at
    // y = 100 below lands on it.
    expectRect(panel.items()[1].rect, {20, 20 + 56 + 8, 300, 56});

    h.tapScreen({100, 100});
    h.frame();
    EXPECT_EQ(panel.clicked, (std::vector<std::string>{"keys +10"}));
    h.tapScreen({850, 40});
    // Press on one button and release on another: no button was clicked.
    h.pressScreen({100, 40});
    h.releaseScreen({100, 100});
    EXPECT_EQ(panel.clicked, (std::vector<std::string>{"keys +10", "placed"}));
}

// Records what the UI draws.
class RecordingRenderer : public engine::Renderer {
public:
    std::vector<engine::SpriteDraw> sprites;
    std::vector<engine::TextDraw> texts;
    // Sprites and texts go to separate lists, so this one keeps names and strings in a single
    // sequence to show how they interleave.
    std::vector<std::string> order;
    void beginFrame(engine::Color) override {}
    void drawSprite(const engine::SpriteDraw& d) override {
        sprites.push_back(d);
        order.push_back(engine::SpriteLibrary::nameOf(d.sprite));
    }
    void drawText(const engine::TextDraw& d) override {
        texts.push_back(d);
        order.emplace_back(d.text);
    }
    void endFrame() override {}
    bool saveScreenshot(const std::string&) override { return false; }
    engine::Color readPixel(int, int) override { return {}; }
    Vec2 outputSize() const override { return {1920, 1080}; }
};

TEST_F(UiTest, DrawsCanvasesBySortingOrderThenHierarchyWithGroupAlpha) {
    // Half the reference size, so the canvas scale is 0.5 and the expected positions and font size
    // are halved.
    h.backend().setScreenSize({960, 540});
    GameObject& top = test::makeCanvas("Top", 2);
    test::makeImage(top, "TopImage", {100, 100}, {10, 10}).sprite.name = "top";

    GameObject& panel = test::makeRect(canvas, "Panel", {960, 540}, {400, 400});
    panel.addComponent<engine::CanvasGroup>().alpha = 0.5f;
    auto& back = panel.addComponent<engine::Image>();
    back.sprite.name = "back";
    back.fillMethod = engine::FillMethod::Radial360;
    back.fillAmount = 0.25f;
    auto& label = test::makeRect(panel, "Label", {200, 200}, {300, 60}).addComponent<engine::Text>();
    label.text = "hello";
    label.fontSize = 40;
    // A fully transparent image and an inactive object draw nothing, so neither may add an entry
    // to the order below.
    test::makeImage(panel, "Invisible", {200, 200}, {400, 400}).color = engine::Color::clear();
    test::makeImage(panel, "Front", {200, 200}, {10, 10}).sprite.name = "front";
    GameObject& hidden = test::makeRect(panel, "Hidden", {200, 200}, {10, 10});
    hidden.addComponent<engine::Image>().sprite.name = "hidden";
    hidden.setActive(false);

    RecordingRenderer r;
    engine::UiRenderer::current()->draw(h.engine().scenes(), r);
    // A parent draws before its children, and children in the order they were added. The canvas
    // made with sorting order 2 comes last.
    EXPECT_EQ(r.order, (std::vector<std::string>{"back", "hello", "front", "top"}));
    const engine::SpriteDraw& b = r.sprites[0];
    // The centre (960, 540) becomes (480, 270) and the size 200, so the corner is at (380, 170).
    expectRect(b.dst, {380, 170, 200, 200});
    // Half of 255 is 127.5, rounded up to 128. The group's alpha reaches the child label as well.
    EXPECT_EQ(b.tint.a, 128);
    EXPECT_EQ(b.fill, engine::FillMethod::Radial360);
    EXPECT_EQ(b.fillAmount, 0.25f);
    EXPECT_EQ(r.texts[0].fontSize, 20.0f);
    EXPECT_EQ(r.texts[0].color.a, 128);
}

}  // namespace
