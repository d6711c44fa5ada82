// The scrolling list: a drag and the arrow keys move it within its ends, and its viewport masks
// both the drawing and the pointer hits of what scrolled out of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestObjects.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiRenderer.h"
#include "support/Harness.h"
#include "support/TestAssets.h"

namespace {

constexpr int kRows = 10;
constexpr float kRowHeight = 100;
int clicks[kRows];

// A viewport 400 high in the middle of a 1920 x 1080 canvas, over a list of ten rows of 100.
void buildList(engine::Scene&) {
    auto& canvas = test::makeCanvas();
    auto& viewport = test::makeImage(canvas, "viewport", {960, 540}, {600, 400}).gameObject();
    viewport.getComponent<engine::Image>()->color = {0, 0, 0, 0};
    viewport.addComponent<engine::RectMask>();
    auto& scroll = viewport.addComponent<engine::ScrollRect>();
    scroll.keyStep = 150;
    auto& content = engine::createGameObject("content", &viewport);
    auto& rect = content.addComponent<engine::RectTransform>();
    rect.place({0.5f, 1}, {0, 0}, {600, kRows * kRowHeight});
    rect.pivot = {0.5f, 1};
    scroll.content.reset(&rect);
    for (int row = 0; row < kRows; ++row) {
        clicks[row] = 0;
        test::makeButton(content, "row" + std::to_string(row),
                         {300, (static_cast<float>(kRows - row) - 0.5f) * kRowHeight}, {560, 90}, clicks[row]);
    }
}

class ScrollList : public ::testing::Test {
protected:
    test::Harness h;
    void SetUp() override {
        h.registerScene("list", buildList);
        ASSERT_TRUE(h.loadScene("list"));
    }
    engine::ScrollRect& scroll() { return *h.component<engine::ScrollRect>("viewport"); }
    // A finger drags vertically by `dy` screen pixels, starting on the viewport's centre.
    void dragBy(float dy) {
        const engine::Vec2 from = h.screenPointOf(h.get("viewport"));
        h.pressScreen(from);
        for (int step = 1; step <= 10; ++step) h.moveScreen({from.x, from.y + dy * static_cast<float>(step) / 10});
        h.releaseScreen({from.x, from.y + dy});
    }
};

TEST_F(ScrollList, ADragMovesTheListWithTheFingerAndStopsAtEitherEnd) {
    EXPECT_FLOAT_EQ(scroll().maxOffset(), static_cast<float>(kRows) * kRowHeight - 400);
    const float pixels = h.backend().screenSize().y / 1080.0f;
    dragBy(-200 * pixels);
    EXPECT_NEAR(scroll().offset(), 200, 1) << "a finger moving up brings later rows into view";
    EXPECT_EQ(clicks[3], 0) << "the drag clicked nothing";
    dragBy(-5000 * pixels);
    EXPECT_FLOAT_EQ(scroll().offset(), scroll().maxOffset());
    dragBy(5000 * pixels);
    EXPECT_FLOAT_EQ(scroll().offset(), 0);
}

// The arrows walk the focus down every row: the list follows it to the end, and back up.
TEST_F(ScrollList, TheArrowKeysWalkTheFocusThroughTheWholeList) {
    const engine::Rect view = h.component<engine::RectTransform>("viewport")->canvasRect();
    auto focusedInView = [&] {
        const engine::GameObject* focused = h.engine().focus().focused();
        if (!focused) return false;
        const engine::Rect r = focused->getComponent<engine::RectTransform>()->canvasRect();
        return r.y >= view.y - 0.5f && r.y + r.h <= view.y + view.h + 0.5f;
    };
    for (int i = 0; i < 2 * kRows; ++i) {
        h.pressKey(engine::Key::Down);
        EXPECT_TRUE(focusedInView()) << i;
    }
    EXPECT_FLOAT_EQ(scroll().offset(), scroll().maxOffset());
    EXPECT_EQ(h.engine().focus().focused(), &h.get("row9"));
    for (int i = 0; i < 2 * kRows; ++i) h.pressKey(engine::Key::Up);
    EXPECT_FLOAT_EQ(scroll().offset(), 0);
    EXPECT_EQ(h.engine().focus().focused(), &h.get("row0"));
}

// Over the list a notch towards the user scrolls it down; elsewhere the wheel leaves it alone.
TEST_F(ScrollList, TheWheelScrollsTheListUnderTheMouse) {
    h.moveScreen(h.screenPointOf(h.get("viewport")));
    h.backend().turnWheel(-2);
    h.frame();
    EXPECT_FLOAT_EQ(scroll().offset(), 2 * scroll().wheelStep);
    h.backend().turnWheel(1);
    h.frame();
    EXPECT_FLOAT_EQ(scroll().offset(), scroll().wheelStep);
    h.moveScreen({5, 5});
    h.backend().turnWheel(-3);
    h.frame();
    EXPECT_FLOAT_EQ(scroll().offset(), scroll().wheelStep);
}

// Row 5 lies below the viewport until the list scrolls: a tap where it is drawn reaches nothing,
// and once it scrolls into view the tap clicks it.
TEST_F(ScrollList, RowsOutsideTheViewportTakeNoTapsUntilScrolledIn) {
    h.tap("row5");
    EXPECT_EQ(clicks[5], 0);
    scroll().scrollIntoView(*h.component<engine::RectTransform>("row5"));
    h.frame();
    h.tap("row5");
    EXPECT_EQ(clicks[5], 1);
    const engine::Rect view = h.component<engine::RectTransform>("viewport")->canvasRect();
    const engine::Rect row = h.component<engine::RectTransform>("row5")->canvasRect();
    EXPECT_GE(row.y, view.y - 0.5f);
    EXPECT_LE(row.y + row.h, view.y + view.h + 0.5f);
}

class ClipRecorder : public engine::Renderer {
public:
    struct Draw {
        engine::Rect dst;
        std::optional<engine::Rect> clip;
    };
    std::vector<Draw> draws;
    void beginFrame(engine::Color) override {}
    void drawSprite(const engine::SpriteDraw& d) override { draws.push_back({d.dst, clip_}); }
    void drawText(const engine::TextDraw&) override {}
    void setClip(const std::optional<engine::Rect>& area) override { clip_ = area; }
    void endFrame() override {}
    bool saveScreenshot(const std::string&) override { return false; }
    engine::Color readPixel(int, int) override { return {}; }
    engine::Vec2 outputSize() const override { return {1920, 1080}; }

private:
    std::optional<engine::Rect> clip_;
};

// What is drawn of the list is drawn inside the viewport; rows wholly outside are not drawn at
// all, and the limit is lifted after the list.
TEST_F(ScrollList, TheListDrawsOnlyInsideItsViewport) {
    ClipRecorder recorder;
    auto scope = h.enter();
    engine::UiRenderer::current()->draw(h.engine().scenes(), recorder);
    const engine::Rect view = h.component<engine::RectTransform>("viewport")->screenRect();
    int rows = 0;
    for (const ClipRecorder::Draw& d : recorder.draws) {
        if (!d.clip) continue;
        ++rows;
        EXPECT_FLOAT_EQ(d.clip->y, view.y);
        EXPECT_FLOAT_EQ(d.clip->h, view.h);
        EXPECT_LT(d.dst.y, view.y + view.h) << "a row below the viewport was drawn";
    }
    EXPECT_EQ(rows, 4) << "the four rows in view";
    engine::createGameObject("after", &h.get("Canvas")).addComponent<engine::RectTransform>();
    test::makeImage(h.get("Canvas"), "afterImage", {100, 100}, {50, 50});
    recorder.draws.clear();
    engine::UiRenderer::current()->draw(h.engine().scenes(), recorder);
    EXPECT_FALSE(recorder.draws.back().clip) << "what follows the list draws everywhere";
}

// SDL's renderer offscreen keeps plain fills and scaled art alike inside the clip, and draws
// everywhere again once it is lifted.
TEST(RendererClip, TheSdlRendererDrawsOnlyInsideTheClip) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::SdlBackendOptions options;
    options.width = options.height = 200;
    options.offscreen = true;
    engine::Engine e(std::make_unique<engine::SdlBackend>(options), test::checkoutAssets());
    engine::SdlRenderer& r = static_cast<engine::SdlBackend&>(e.backend()).sdlRenderer();
    const engine::Color background{0, 0, 255, 255};
    engine::SpriteDraw fill;
    fill.dst = {0, 0, 200, 100};
    fill.tint = {255, 0, 0, 255};
    engine::SpriteDraw art;
    art.sprite = engine::SpriteLibrary::get("button_green").id;
    art.dst = {0, 100, 200, 100};
    r.beginFrame(background);
    r.setClip(engine::Rect{50, 50, 100, 100});
    r.drawSprite(fill);
    r.drawSprite(art);
    r.setClip(std::nullopt);
    engine::SpriteDraw after = fill;
    after.dst = {0, 0, 20, 20};
    r.drawSprite(after);
    r.endFrame();
    EXPECT_EQ(r.readPixel(100, 75), fill.tint);
    EXPECT_EQ(r.readPixel(100, 30), background) << "the fill above the clip";
    EXPECT_NE(r.readPixel(100, 125), background);
    EXPECT_EQ(r.readPixel(100, 170), background) << "the art below the clip";
    EXPECT_EQ(r.readPixel(30, 125), background) << "the art beside the clip";
    EXPECT_EQ(r.readPixel(10, 10), fill.tint) << "after the clip is lifted";
}

}  // namespace
