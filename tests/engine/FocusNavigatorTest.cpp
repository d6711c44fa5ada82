// Keyboard focus on a screen of controls: the Tab order, arrows, activation, dialogs taking and
// giving back the focus, what cannot be reached, the cue and the pointer, sliders, input fields
// and a game part that takes the focus as one stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/UiTestObjects.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/FocusTarget.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"

using engine::GameObject;
using engine::Key;
using engine::Vec2;

namespace {

class FocusNavigatorTest : public ::testing::Test {
protected:
    FocusNavigatorTest() : h(options()), canvas(test::makeCanvas()) {}
    static test::HarnessOptions options() {
        test::HarnessOptions o;
        o.registerGameScenes = false;
        return o;
    }

    engine::FocusNavigator& focus() { return h.engine().focus(); }
    std::string focused() {
        GameObject* o = focus().focused();
        return o ? o->name() : "";
    }
    // Canvas points are screen points with y flipped on the default 1920 x 1080 screen.
    engine::Button& button(GameObject& parent, const std::string& name, Vec2 at, Vec2 size = {200, 100}) {
        return test::makeButton(parent, name, at, size, clicks[name]);
    }
    // The focused names after each press of the key.
    std::vector<std::string> press(Key key, int times) {
        std::vector<std::string> out;
        for (int i = 0; i < times; ++i) {
            h.pressKey(key);
            out.push_back(focused());
        }
        return out;
    }

    test::Harness h;
    GameObject& canvas;
    std::map<std::string, int> clicks;
};

using Names = std::vector<std::string>;

TEST_F(FocusNavigatorTest, TabFollowsReadingOrderSkipsWhatCannotBeUsedAndWraps) {
    // Created out of order: the order comes from the screen. "tall" shares the first row.
    button(canvas, "bottomRight", {1500, 200});
    button(canvas, "topRight", {1500, 900});
    button(canvas, "tall", {960, 870}, {200, 300});
    button(canvas, "topLeft", {300, 900});
    button(canvas, "bottomLeft", {300, 200});
    button(canvas, "disabled", {960, 200}).interactable = false;
    button(canvas, "hidden", {960, 500}).gameObject().setActive(false);
    h.frame();

    EXPECT_EQ(press(Key::Tab, 6), (Names{"topLeft", "tall", "topRight", "bottomLeft", "bottomRight", "topLeft"}));
    EXPECT_EQ(press(Key::ShiftTab, 2), (Names{"bottomRight", "bottomLeft"}));
}

TEST_F(FocusNavigatorTest, ShiftTabWithNothingFocusedStartsFromTheLast) {
    button(canvas, "first", {300, 900});
    button(canvas, "last", {300, 200});
    h.frame();
    EXPECT_EQ(press(Key::ShiftTab, 1), (Names{"last"}));
}

TEST_F(FocusNavigatorTest, ArrowsMoveToTheNearestButtonInTheirDirectionAndStopAtTheEdge) {
    // A 3 x 3 grid, and one far off to the right of the middle row, lower than it.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            button(canvas, "b" + std::to_string(row) + std::to_string(col),
                   {400.0f + 300.0f * static_cast<float>(col), 900.0f - 300.0f * static_cast<float>(row)});
    button(canvas, "far", {1700, 560});
    h.frame();
    h.pressKey(Key::Tab);
    ASSERT_EQ(focused(), "b00");
    EXPECT_EQ(press(Key::Up, 1), (Names{"b00"}));
    EXPECT_EQ(press(Key::Left, 1), (Names{"b00"}));
    EXPECT_EQ(press(Key::Right, 2), (Names{"b01", "b02"}));
    EXPECT_EQ(press(Key::Down, 2), (Names{"b12", "b22"}));
    EXPECT_EQ(press(Key::Up, 1), (Names{"b12"}));
    EXPECT_EQ(press(Key::Right, 2), (Names{"far", "far"}));
    EXPECT_EQ(press(Key::Left, 2), (Names{"b12", "b11"}));
}

TEST_F(FocusNavigatorTest, ReturnAndSpaceClickTheFocusedButtonOnceTheCueShows) {
    button(canvas, "ok", {960, 540});
    h.frame();
    h.tap("ok");
    ASSERT_EQ(clicks["ok"], 1);
    ASSERT_EQ(focused(), "ok") << "a press moves the focus";
    // The focus is hidden after the pointer: the first key shows it rather than acting.
    h.pressKey(Key::Return);
    EXPECT_TRUE(focus().cueShown());
    EXPECT_EQ(clicks["ok"], 1);
    h.pressKey(Key::Return);
    h.pressKey(Key::Space);
    EXPECT_EQ(clicks["ok"], 3);
    // Escape is the scenes' back key, and R belongs to game parts: neither clicks.
    h.pressKey(Key::Back);
    h.pressKey(Key::R);
    EXPECT_EQ(clicks["ok"], 3);
}

TEST_F(FocusNavigatorTest, ADialogTakesTheFocusAndGivesItBackWhenItCloses) {
    button(canvas, "before", {300, 540});
    engine::Button& open = button(canvas, "open", {960, 540});
    // A dialog as the game builds them: a dimmed full-screen blocker holding its buttons.
    engine::Image& dialog = test::makeImage(canvas, "dialog", {960, 540}, {1920, 1080});
    dialog.color = {0, 0, 0, 128};
    button(dialog.gameObject(), "dialogCancel", {700, 400});
    engine::Button& close = button(dialog.gameObject(), "dialogClose", {1200, 400});
    dialog.gameObject().setActive(false);
    open.onClick.addListener([&dialog] { dialog.gameObject().setActive(true); });
    close.onClick.addListener([&dialog] { dialog.gameObject().setActive(false); });
    h.frame();

    EXPECT_EQ(press(Key::Tab, 2), (Names{"before", "open"}));
    h.pressKey(Key::Return);
    EXPECT_EQ(focused(), "dialogCancel");
    // Only the dialog's buttons are reachable while it is open.
    EXPECT_EQ(press(Key::Tab, 2), (Names{"dialogClose", "dialogCancel"}));
    EXPECT_EQ(press(Key::Left, 1), (Names{"dialogCancel"}));
    h.pressKey(Key::Right);
    h.pressKey(Key::Return);
    EXPECT_EQ(focused(), "open");
    EXPECT_EQ(clicks["dialogClose"], 1);
    EXPECT_EQ(clicks["open"], 1);
}

TEST_F(FocusNavigatorTest, APanelOverPartOfTheScreenTakesTheFocusWhetherKeyOrPointerOpenedIt) {
    button(canvas, "left", {300, 540});
    engine::Button& open = button(canvas, "open", {1500, 540});
    // A side panel over the right half only: "left" stays reachable beside it.
    engine::Image& panel = test::makeImage(canvas, "panel", {1440, 540}, {960, 1080});
    button(panel.gameObject(), "panelButton", {480, 300});
    panel.gameObject().setActive(false);
    open.onClick.addListener([&panel] { panel.gameObject().setActive(!panel.gameObject().activeSelf()); });
    h.frame();

    EXPECT_EQ(press(Key::Tab, 2), (Names{"left", "open"}));
    h.pressKey(Key::Return);
    EXPECT_EQ(focused(), "panelButton") << "into what covers the focus, not back to an earlier stop";

    panel.gameObject().setActive(false);
    h.frame();
    EXPECT_EQ(focused(), "open");
    h.tap("open");  // the pointer opens it: the next key goes into it too
    h.pressKey(Key::Tab);
    EXPECT_EQ(focused(), "panelButton");
}

TEST_F(FocusNavigatorTest, ControlsThePointerCannotReachAreSkipped) {
    button(canvas, "free", {300, 900});
    // A group that lets hits through to what lies below: its button is not reachable.
    GameObject& passThrough = test::makeRect(canvas, "passThrough", {960, 900}, {400, 200});
    passThrough.addComponent<engine::CanvasGroup>().blocksRaycasts = false;
    button(passThrough, "inPassThrough", {200, 100});
    // A group switched off as a whole (the home screen's input group while a dialog shows).
    GameObject& off = test::makeRect(canvas, "off", {1500, 900}, {400, 200});
    off.addComponent<engine::CanvasGroup>().interactable = false;
    button(off, "inOffGroup", {200, 100});
    // A button covered by a picture drawn over it.
    button(canvas, "covered", {300, 200});
    test::makeImage(canvas, "cover", {300, 200}, {400, 300});
    // Half covered: still reachable where it shows.
    button(canvas, "halfCovered", {1500, 200}, {400, 200});
    test::makeImage(canvas, "halfCover", {1400, 200}, {200, 200});
    h.frame();
    EXPECT_EQ(press(Key::Tab, 3), (Names{"free", "halfCovered", "free"}));
}

TEST_F(FocusNavigatorTest, ThePointerHidesTheRingAndAPressMovesTheFocus) {
    engine::Button& a = button(canvas, "a", {300, 540});
    button(canvas, "b", {960, 540});
    button(canvas, "c", {1500, 540});
    h.frame();
    EXPECT_FALSE(focus().ring()) << "no ring before a key is used";
    h.pressKey(Key::Tab);
    ASSERT_TRUE(focus().ring());
    EXPECT_EQ(focus().ring()->rect.x, a.getComponent<engine::RectTransform>()->screenRect().x);
    h.moveScreen({10, 10});
    EXPECT_FALSE(focus().ring());
    h.moveScreen({10, 10});  // the same place again is no movement
    EXPECT_FALSE(focus().cueShown());
    h.pressKey(Key::Tab);
    EXPECT_TRUE(focus().ring());
    h.tap("c");
    EXPECT_FALSE(focus().ring());
    EXPECT_EQ(press(Key::ShiftTab, 1), (Names{"b"})) << "Tab goes on from the pressed button";
}

TEST_F(FocusNavigatorTest, LeftAndRightChangeAFocusedSliderUpAndDownLeaveIt) {
    button(canvas, "above", {960, 900});
    GameObject& o = test::makeRect(canvas, "volume", {960, 540}, {600, 60});
    test::makeImage(o, "track", {300, 30}, {600, 60});
    auto& slider = o.addComponent<engine::Slider>();
    slider.setValue(0.5f);
    std::vector<float> heard;
    slider.onValueChanged.addListener([&heard](float v) { heard.push_back(v); });
    h.frame();
    EXPECT_EQ(press(Key::Tab, 2), (Names{"above", "volume"}));
    h.pressKey(Key::Right);
    h.pressKey(Key::Left);
    h.pressKey(Key::Left);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_NEAR(heard[0], 0.6f, 1e-5);
    EXPECT_NEAR(heard[2], 0.4f, 1e-5);
    for (int i = 0; i < 6; ++i) h.pressKey(Key::Left);
    EXPECT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(press(Key::Up, 1), (Names{"above"}));
}

TEST_F(FocusNavigatorTest, FocusingAFieldStartsTypingReturnAppliesAndTabLeaves) {
    engine::Image& box = test::makeImage(canvas, "nickname", {960, 700}, {600, 100});
    auto& field = box.gameObject().addComponent<engine::InputField>();
    std::vector<std::string> applied;
    field.onEndEdit.addListener([&applied](const std::string& t) { applied.push_back(t); });
    button(canvas, "ok", {960, 300});
    h.frame();
    h.pressKey(Key::Tab);
    ASSERT_EQ(focused(), "nickname");
    EXPECT_TRUE(field.isFocused());
    h.engine().injectText({"Zoé", false});
    h.frame();
    // Space is a typed character here, not a click; the arrows stay in the field.
    h.pressKey(Key::Space);
    h.pressKey(Key::Down);
    EXPECT_EQ(focused(), "nickname");
    h.pressKey(Key::Return);
    EXPECT_EQ(applied, (std::vector<std::string>{"Zoé"}));
    EXPECT_FALSE(field.isFocused());
    h.pressKey(Key::Return);  // focused but not typing: Return starts typing again
    EXPECT_TRUE(field.isFocused());
    h.pressKey(Key::Tab);
    EXPECT_EQ(focused(), "ok");
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(applied.size(), 2u) << "leaving the field ends its edit";
    field.onEndEdit.removeAllListeners();
}

// A stand-in game part: a strip of three cells with its own cursor.
class Strip : public engine::FocusTarget {
public:
    int cursor = 0;
    int fired = -1;
    bool cue = false;
    bool available = true;
    bool canTakeFocus() const override { return available; }
    engine::Rect focusRect() const override { return {800, 500, 300, 100}; }
    bool onFocusKey(Key key) override {
        if (key == Key::Left || key == Key::Right) {
            const int next = cursor + (key == Key::Right ? 1 : -1);
            if (next < 0 || next > 2) return false;  // off its end: the focus moves on
            cursor = next;
            return true;
        }
        if (key == Key::Return) fired = cursor;
        return key != Key::Up && key != Key::Down;
    }
    void showFocus(bool shown) override { cue = shown; }
};

TEST_F(FocusNavigatorTest, AGamePartTakesItsKeysAsOneStopAndLetsTabLeaveIt) {
    button(canvas, "back", {100, 1000});
    button(canvas, "start", {1700, 540});
    Strip& strip = engine::createGameObject("strip").addComponent<Strip>();
    h.frame();
    // An arrow with nothing focused goes to the part the arrows drive.
    h.pressKey(Key::Right);
    ASSERT_EQ(focused(), "strip");
    EXPECT_TRUE(strip.cue);
    EXPECT_FALSE(focus().ring()) << "it draws its own cursor";
    h.pressKey(Key::Right);
    h.pressKey(Key::Right);
    h.pressKey(Key::Return);
    EXPECT_EQ(strip.fired, 2);
    h.pressKey(Key::Right);  // past its end
    EXPECT_EQ(focused(), "start");
    EXPECT_FALSE(strip.cue);
    EXPECT_EQ(press(Key::Tab, 2), (Names{"back", "strip"}));
    EXPECT_TRUE(strip.cue);
    h.moveScreen({5, 5});
    EXPECT_FALSE(strip.cue) << "the pointer hides its cursor too";

    // Covered by the UI, it is skipped.
    test::makeImage(canvas, "cover", {960, 540}, {600, 400});
    h.frame();
    EXPECT_EQ(press(Key::Tab, 2), (Names{"back", "start"}));
    strip.available = false;
}

// Keeps the rectangles and colours the ring is drawn with.
class RingRecorder : public engine::Renderer {
public:
    std::vector<engine::SpriteDraw> sprites;
    void beginFrame(engine::Color) override {}
    void drawSprite(const engine::SpriteDraw& d) override { sprites.push_back(d); }
    void drawText(const engine::TextDraw&) override {}
    void endFrame() override {}
    bool saveScreenshot(const std::string&) override { return false; }
    engine::Color readPixel(int, int) override { return {}; }
    Vec2 outputSize() const override { return {1920, 1080}; }
};

TEST_F(FocusNavigatorTest, TheRingFramesTheButtonInBrightBetweenDarkAndScalesWithTheCanvas) {
    engine::Button& ok = button(canvas, "ok", {960, 540});
    h.frame();
    h.pressKey(Key::Tab);
    float margins[2] = {};
    const Vec2 screens[2] = {{1920, 1080}, {960, 540}};
    for (int i = 0; i < 2; ++i) {
        h.backend().setScreenSize(screens[i]);
        h.frame();
        const engine::Rect b = ok.getComponent<engine::RectTransform>()->screenRect();
        RingRecorder r;
        h.engine().render().findPass<engine::FocusRing>()->draw(h.engine().scenes(), r);
        ASSERT_FALSE(r.sprites.empty());
        float left = b.x;
        bool bright = false, dark = false;
        for (const engine::SpriteDraw& d : r.sprites) {
            // Around the button, never over its face.
            const bool apart =
                d.dst.x + d.dst.w <= b.x || d.dst.x >= b.x + b.w || d.dst.y + d.dst.h <= b.y || d.dst.y >= b.y + b.h;
            EXPECT_TRUE(apart);
            left = std::min(left, d.dst.x);
            const int light = d.tint.r + d.tint.g + d.tint.b;
            bright = bright || light > 450;
            dark = dark || (light < 120 && d.tint.a > 200);
        }
        EXPECT_TRUE(bright && dark) << "visible on light and dark backgrounds";
        margins[i] = b.x - left;
    }
    // Half the canvas scale, about half as thick (each band keeps whole pixels).
    EXPECT_LT(margins[1], margins[0] * 0.7f);
    EXPECT_GT(margins[1], margins[0] * 0.4f);
}

}  // namespace
