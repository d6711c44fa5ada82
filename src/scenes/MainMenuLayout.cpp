/*
 * Places the home screen's groups from the canvas size, in reference pixels. Each pass lays out
 * the top bar first, because the height it returns decides how much room the centre gets; the
 * bottom bar takes a fixed strip. Groups keep their design size and are shrunk through their
 * scale, while the parts inside the centre are moved for the chosen arrangement. The pass is
 * handed to a resize watcher, which holds its own copy of the references.
 */
#include "scenes/MainMenuLayout.h"

#include <algorithm>
#include <array>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutOnResize.h"
#include "platform/ui/RectTransform.h"
#include "scenes/HomeScreenParts.h"

namespace {

constexpr float kEdge = 20;  // reference pixels kept clear at the window's edges
constexpr float kGap = 16;
// Kept for the timed rewards: their column on the left of a landscape window, their row under
// the top bar of a portrait one.
constexpr float kRewardsColumn = 330, kRewardsRow = 210;
constexpr float kBottomBar = 96;
constexpr float kWideBottom = 1200;  // from this width the version stands in the middle

// The centre's two arrangements, in its own reference pixels.
constexpr engine::Vec2 kRowDesign{1300, 560}, kColumnDesign{1000, 1120};
constexpr float kModePitchX = 450, kModePitchY = 280, kExtraPitch = 330, kTitleWidth = 1100;

struct Menu {
    engine::Ref<engine::Canvas> canvas;
    HomeScreenParts parts;
};

// An empty reference is skipped, so a screen may lack a part. The shrinking goes into the scale
// and not the size, which keeps the contents in proportion.
void put(const engine::Ref<engine::GameObject>& object, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
         float scale = 1) {
    if (!object) return;
    if (auto* rt = object->getComponent<engine::RectTransform>()) rt->place(anchor, position, size);
    object->transform().setLocalScale({scale, scale, 1});
}

void moveTo(const engine::Ref<engine::GameObject>& object, engine::Vec2 position) {
    if (auto* rt = object ? object->getComponent<engine::RectTransform>() : nullptr) rt->anchoredPosition = position;
}

}  // namespace

// Returns the distance from the window's top edge to the bar's lower edge, which layoutCentre
// takes off its room. Positions are centres, hence the half sizes, and those are scaled so that a
// shrunk control still touches its margin.
float home_screen::layoutTopBar(const HomeScreenParts& p, engine::Vec2 canvas) {
    const float oneRow = kProfileSize.x + kCountersSize.x + kConfigSize.x + 2 * kEdge + 2 * kGap;
    // Profile and config share one scale, at most 1, at which both fit side by side with the gap
    // and the two margins.
    const float s = std::min(1.0f, (canvas.x - 2 * kEdge - kGap) / (kProfileSize.x + kConfigSize.x));
    const float rowY = -(kEdge + kProfileSize.y * s / 2);
    put(p.profile, {0, 1}, {kEdge + kProfileSize.x * s / 2, rowY}, kProfileSize, s);
    put(p.config, {1, 1}, {-(kEdge + kConfigSize.x * s / 2), rowY}, kConfigSize, s);
    // Here s is 1, since a width that holds all three controls also holds two, so the unscaled
    // sizes below are right.
    if (canvas.x >= oneRow) {
        put(p.counters, {1, 1}, {-(kEdge + kConfigSize.x + kGap + kCountersSize.x / 2), rowY}, kCountersSize);
        return kEdge + kProfileSize.y;
    }
    // On its own row the counters shrink to the width, but are never scaled larger than the row
    // above.
    const float s2 = std::min(s, (canvas.x - 2 * kEdge) / kCountersSize.x);
    const float top = kEdge + kProfileSize.y * s + kGap;
    put(p.counters, {0.5f, 1}, {0, -(top + kCountersSize.y * s2 / 2)}, kCountersSize, s2);
    return top + kCountersSize.y * s2;
}

namespace {

// In a narrow window the version moves to the left margin: its centre is at 20 + 320 / 2 = 180.
void layoutBottomBar(const HomeScreenParts& p, engine::Vec2 canvas) {
    const engine::Ref<engine::GameObject> version(p.version ? &p.version->gameObject() : nullptr);
    const engine::Vec2 size{320, 44};
    if (canvas.x >= kWideBottom)
        put(version, {0.5f, 0.5f}, {0, 0}, size);
    else
        put(version, {0, 0.5f}, {kEdge + size.x / 2, 0}, size);
}

void arrangeCentre(const HomeScreenParts& p, bool inRow) {
    const engine::Vec2 d = inRow ? kRowDesign : kColumnDesign;
    put(p.title, {0.5f, 0.5f}, {0, d.y / 2 - 75}, {std::min(kTitleWidth, d.x), 150});
    for (std::size_t i = 0; i < p.modes.size(); ++i) {
        // Index 1 is the middle one, so a row puts three modes at x -450, 0 and 450, all at y -25.
        // In a column n + 1 is the index again and y runs 255, -25, -305.
        const float n = static_cast<float>(i) - 1;
        const engine::Vec2 at = inRow ? engine::Vec2{n * kModePitchX, d.y / 2 - 305}
                                      : engine::Vec2{0, d.y / 2 - 305 - (n + 1) * kModePitchY};
        moveTo(p.modes[i], at);
    }
    for (std::size_t i = 0; i < p.extras.size(); ++i)
        moveTo(p.extras[i], {(static_cast<float>(i) - 1) * kExtraPitch, -d.y / 2 + 50});
}

// The centre in the room between the bars, in whichever arrangement lets it stay larger.
void layoutCentre(const HomeScreenParts& p, engine::Vec2 canvas, float topBar) {
    const bool landscape = canvas.x >= canvas.y;
    const float left = landscape ? kRewardsColumn : kEdge;
    const float top = canvas.y - topBar - (landscape ? kGap : kRewardsRow);
    const float bottom = kBottomBar + kGap;
    // The height is kept at 1 or more, because a very low window would otherwise give a zero or
    // negative scale.
    const engine::Vec2 room{canvas.x - kEdge - left, std::max(1.0f, top - bottom)};
    auto fit = [&](engine::Vec2 d) { return std::min({1.0f, room.x / d.x, room.y / d.y}); };
    // A tie goes to the row. For a 1920 x 1080 canvas and a top bar of 120 the room is 1570 x 832:
    // the row fits at 1, the column at 832 / 1120 = 0.74, so the row is used.
    const bool inRow = fit(kRowDesign) >= fit(kColumnDesign);
    const engine::Vec2 design = inRow ? kRowDesign : kColumnDesign;
    put(p.centre, {0, 0}, {left + room.x / 2, bottom + room.y / 2}, design, fit(design));
    arrangeCentre(p, inRow);
}

void layout(const Menu& m) {
    if (!m.canvas) return;
    const engine::Vec2 canvas = m.canvas->size();
    const float topBar = home_screen::layoutTopBar(m.parts, canvas);
    layoutBottomBar(m.parts, canvas);
    layoutCentre(m.parts, canvas, topBar);
}

}  // namespace

void addMainMenuLayout(engine::GameObject& canvas, const HomeScreenParts& parts) {
    Menu m{engine::Ref<engine::Canvas>(canvas.getComponent<engine::Canvas>()), parts};
    auto& watcher = engine::createGameObject("MenuLayout").addComponent<engine::LayoutOnResize>();
    // Captured by value, as the caller's parts may be gone by the time of a later resize.
    watcher.apply = [m] { layout(m); };
}
