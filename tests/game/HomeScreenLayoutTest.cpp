// The home screen laid out in windows of every shape: its texts inside their boxes and the window,
// the rank badge and the counters visible, and its groups apart. Drawn by the real SDL renderer
// offscreen (with its real font) at a desktop's and a phone's size, and headless in the others.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/render/EstimatedTextMetrics.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "scenes/GameScenes.h"
#include "support/Harness.h"
#include "support/TestAssets.h"

namespace {

// Tolerance in pixels for rounding in the layout: in a window 1080 high, a box ending at 1080.4 is
// still inside, one ending at 1080.6 is not.
constexpr float kSlack = 0.5f;
// The groups and controls of the home screen that must not cover each other.
const char* const kApart[] = {"TopBarProfile", "TopBarCounters", "BoutonsDeConfig",     "titleBanner", "btIA",
                              "btML",          "btMO",           "BoutonCartes",        "BoutonShop",  "BoutonRangs",
                              "versionTxt",    "BoutonRateUs",   "BoutonsDeControleSon"};
// What the player must see at once: the rank badge and the counters.
const char* const kVisible[] = {"rankLevel", "expBar", "tunBarTxt", "mpBarTxt", "coinIcon", "mpIcon"};

// Widens `outer` by the slack on all four sides.
bool within(const engine::Rect& r, const engine::Rect& outer) {
    return r.x >= outer.x - kSlack && r.y >= outer.y - kSlack && r.x + r.w <= outer.x + outer.w + kSlack &&
           r.y + r.h <= outer.y + outer.h + kSlack;
}

// Here the slack works the other way: two boxes overlap only when they share more than half a
// pixel on both axes. If one ends at 100 and the next starts at 99.6, they count as apart.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w - kSlack && b.x < a.x + a.w - kSlack && a.y < b.y + b.h - kSlack && b.y < a.y + a.h - kSlack;
}

// The object must have a RectTransform; the result is in screen pixels.
engine::Rect rectOf(const engine::GameObject& o) { return o.getComponent<engine::RectTransform>()->screenRect(); }

// Starts at the parent, so an object is not inside itself.
bool inside(const engine::GameObject& o, const engine::GameObject& ancestor) {
    for (const engine::GameObject* p = o.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// Every fault of the home screen now on `engine`'s screen, described.
std::vector<std::string> layoutFaults(engine::Engine& engine, engine::TextMetrics& metrics) {
    std::vector<std::string> faults;
    // Read at each call, so the same engine can be checked again after a resize.
    const engine::Vec2 screen = engine.backend().screenSize();
    const engine::Rect window{0, 0, screen.x, screen.y};
    const engine::GameObject* controls = engine::GameObject::find("HomeControls");
    // Without this root no text could be tested, and an empty list would look like success.
    if (!controls) return {"no home controls"};
    for (const auto& object : engine.scenes().activeScene().objects()) {
        const auto* text = object->getComponent<engine::Text>();
        // Skips empty or inactive texts and those outside the home controls, such as the closed
        // dialogs' own.
        if (!text || text->text.empty() || !object->activeInHierarchy() || !inside(*object, *controls)) continue;
        const auto* rt = object->getComponent<engine::RectTransform>();
        const engine::Rect box = rt->screenRect();
        // The box is in screen pixels, so the text has to be measured at its scale on screen, the
        // canvas's factor included.
        const float scale = rt->canvas()->scaleFactor() * rt->canvasScale().y;
        if (!within(box, window)) faults.push_back(object->name() + " leaves the window");
        if (!text->fitted(metrics, {box.w, box.h}, scale).fits) faults.push_back(object->name() + " overflows its box");
        const engine::GameObject* parent = object->parent();
        // Only a parent with an image counts as a visible box to stay in; a parent that merely
        // groups objects sets no limit.
        if (parent && parent->getComponent<engine::Image>() && !within(box, rectOf(*parent)))
            faults.push_back(object->name() + " leaves " + parent->name());
    }
    for (const char* name : kVisible) {
        const engine::GameObject* o = engine::GameObject::find(name);
        if (!o || !o->activeInHierarchy()) {
            faults.push_back(std::string(name) + " hidden");
            continue;
        }
        const engine::Rect r = rectOf(*o);
        // Being inside the window is not enough: anything under 8 pixels wide or high is reported
        // too.
        if (!within(r, window) || r.w < 8 || r.h < 8) faults.push_back(std::string(name) + " not visible");
    }
    // Starting `j` after `i` takes each pair once, 78 for the 13 names. Every name must exist in
    // the scene, as the lookups are used directly.
    for (std::size_t i = 0; i < std::size(kApart); ++i)
        for (std::size_t j = i + 1; j < std::size(kApart); ++j)
            if (overlap(rectOf(*engine::GameObject::find(kApart[i])), rectOf(*engine::GameObject::find(kApart[j]))))
                faults.push_back(std::string(kApart[i]) + " overlaps " + kApart[j]);
    return faults;
}

std::string shapeName(engine::Vec2 s) {
    return std::to_string(static_cast<int>(s.x)) + "x" + std::to_string(static_cast<int>(s.y));
}

TEST(HomeScreenLayout, DrawnOffscreenAtADesktopAndAPhoneSizeInEveryLanguage) {
    // Must come before the backend is made. The last argument, 0, keeps a driver already set in
    // the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const engine::Vec2 size : {engine::Vec2{1920, 1080}, engine::Vec2{720, 1280}}) {
        for (const char* language : {"en", "fr", "es"}) {
            SCOPED_TRACE(shapeName(size) + " " + language);
            engine::SdlBackendOptions window;
            window.width = static_cast<int>(size.x);
            window.height = static_cast<int>(size.y);
            window.offscreen = true;
            engine::EngineOptions options = test::checkoutAssets();
            // Set before the engine is built, so the scene loads with its texts in that language.
            options.language = language;
            engine::Engine e(std::make_unique<engine::SdlBackend>(window), options);
            // `GameObject::find` takes no engine, so the loading and the checks run inside this
            // one's scope.
            auto scope = e.enter();
            registerGameScenes(e.scenes());
            ASSERT_TRUE(e.scenes().loadSceneNow("MainMenu"));
            // Lets the layout settle before it is measured.
            for (int i = 0; i < 3; ++i) e.frame(1.0 / 60);
            // Comparing with an empty list, rather than checking a flag, makes a failure print
            // every fault found.
            EXPECT_EQ(layoutFaults(e, e.backend().renderer()->textMetrics()), std::vector<std::string>{});
        }
    }
}

// One loaded scene goes through all the shapes, so this also checks that the layout follows a
// resize, which the offscreen test does not do.
TEST(HomeScreenLayout, EveryWindowShapeFromSmallToLarge) {
    test::Harness h;
    ASSERT_TRUE(h.loadScene("MainMenu"));
    // The headless backend draws no real font, so text widths are estimated here.
    engine::EstimatedTextMetrics metrics;
    for (const engine::Vec2 s :
         {engine::Vec2{480, 480}, engine::Vec2{480, 2160}, engine::Vec2{3840, 2160}, engine::Vec2{3840, 480},
          engine::Vec2{1280, 720}, engine::Vec2{900, 900}, engine::Vec2{1920, 480}}) {
        SCOPED_TRACE(shapeName(s));
        h.backend().setScreenSize(s);
        // The new size needs frames to reach the layout; measuring at once could read the previous
        // shape's rectangles.
        h.frames(2);
        auto scope = h.enter();
        EXPECT_EQ(layoutFaults(h.engine(), metrics), std::vector<std::string>{});
    }
}

}  // namespace
