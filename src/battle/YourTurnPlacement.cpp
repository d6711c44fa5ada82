/*
 * Finds a place on screen for its object where it does not cover the second board. When enabled,
 * it projects that board's outline as the camera will finally show it, then tries each spot at
 * each scale and stops at the first that leaves a gap around the board. It needs the manager, its
 * camera and the board's cells to exist already; without them the object stays as it was.
 */
#include "battle/YourTurnPlacement.h"

#include <algorithm>
#include <array>

#include "battle/GamePlateauManager.h"
#include "battle/kwCase.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

struct Spot {
    engine::Vec2 anchor;
    engine::Vec2 towardsInside;  // the signs of the offset from the anchor
};
// In order of preference: the bottom right and left corners, the top right and left corners, then
// the top centre.
constexpr std::array<Spot, 5> kSpots{
    {{{1, 0}, {-1, 1}}, {{0, 0}, {1, 1}}, {{1, 1}, {-1, -1}}, {{0, 1}, {1, -1}}, {{0.5f, 1}, {0, -1}}}};
constexpr std::array<float, 4> kScales{1.0f, 0.85f, 0.7f, 0.55f};

// Whether the rectangle and the convex polygon share any point: no axis of either separates them.
bool overlaps(engine::Rect r, const std::vector<engine::Vec2>& polygon) {
    std::vector<engine::Vec2> axes{{1, 0}, {0, 1}};
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const engine::Vec2 edge = polygon[(i + 1) % polygon.size()] - polygon[i];
        // The edge turned by 90 degrees. It needs no normalising, since both shapes are projected
        // on the same axis and only compared there.
        axes.emplace_back(-edge.y, edge.x);
    }
    const std::array<engine::Vec2, 4> corners{{{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}}};
    auto project = [](engine::Vec2 axis, engine::Vec2 p) { return axis.x * p.x + axis.y * p.y; };
    for (const engine::Vec2 axis : axes) {
        float rMin = project(axis, corners[0]), rMax = rMin, pMin = project(axis, polygon[0]), pMax = pMin;
        for (const engine::Vec2 c : corners) {
            rMin = std::min(rMin, project(axis, c));
            rMax = std::max(rMax, project(axis, c));
        }
        for (const engine::Vec2 p : polygon) {
            pMin = std::min(pMin, project(axis, p));
            pMax = std::max(pMax, project(axis, p));
        }
        // The comparison is strict, so shapes that merely touch count as overlapping.
        if (rMax < pMin || pMax < rMin) return false;
    }
    return true;
}

}  // namespace

void YourTurnPlacement::onEnable() {
    auto* rt = gameObject().getComponent<engine::RectTransform>();
    const engine::Camera* camera = manager && manager->mainCamera ? manager->mainCamera.get() : nullptr;
    if (!rt || !camera) return;
    const std::vector<engine::Vec2> board = boardOnScreen(*camera);
    if (board.empty()) return;
    const engine::Vec2 size = rt->sizeDelta;
    // Scale is the outer loop, so a larger size in a less preferred spot wins over a smaller one
    // in the first. If nothing fits, the last try stays: scale 0.55 at the top centre.
    for (const float scale : kScales) {
        transform().setLocalScale({scale, scale, 1});
        // The scale sits on the transform and the size passed on stays unscaled, so the offset
        // must use the scaled half: a width of 400 at 0.7 gives 140.
        const engine::Vec2 half = size * (scale * 0.5f);
        for (const Spot& spot : kSpots) {
            const bool top = spot.towardsInside.y < 0;
            const engine::Vec2 reserve = top ? engine::Vec2{sideReserve, topReserve} : engine::Vec2{margin, margin};
            const engine::Vec2 offset{spot.towardsInside.x * (reserve.x + half.x),
                                      spot.towardsInside.y * (reserve.y + half.y)};
            rt->place(spot.anchor, offset, size);
            if (clearOf(board)) return;
        }
    }
}

std::vector<engine::Vec2> YourTurnPlacement::boardOnScreen(const engine::Camera& camera) const {
    const auto& cells = manager->cellsListJ2;
    const auto at = [&cells](const char* name) -> const kwCase* {
        const auto* found = cells.find(name);
        return found && *found ? found->get() : nullptr;
    };
    const kwCase *first = at("K1Q1"), *nextColumn = at("K1Q2"), *nextRow = at("K2Q1"), *last = at("K9Q9");
    // The last cell is not measured; its presence confirms the nine by nine extent assumed below.
    if (!first || !nextColumn || !nextRow || !last) return {};
    const engine::Vec3 origin = first->transform().position();
    const engine::Vec3 column = nextColumn->transform().position() - origin;
    const engine::Vec3 row = nextRow->transform().position() - origin;
    // Where the board will be on screen once the camera reaches its target.
    const engine::Vec3 shift = camera.transform().position() - manager->targetPosition;
    // Shifting the points by camera minus target has the same effect as moving the camera: with
    // the camera at x 2 and its target at 5, a point at 6 is projected from 3, still 1 to the
    // right.
    std::vector<engine::Vec2> corners;
    // Cell centres run from 0 to 8 in each direction, so half a step more on each side reaches the
    // board's outer edges.
    for (const engine::Vec2 k : {engine::Vec2{-0.5f, -0.5f}, {8.5f, -0.5f}, {8.5f, 8.5f}, {-0.5f, 8.5f}})
        corners.push_back(camera.worldToScreenPoint(origin + column * k.x + row * k.y + shift));
    return corners;
}

bool YourTurnPlacement::clearOf(const std::vector<engine::Vec2>& board) const {
    const auto* rt = gameObject().getComponent<engine::RectTransform>();
    const engine::Rect r = rt->screenRect();
    // The margin is in canvas units and the rectangle in screen units: a margin of 10 at scale
    // factor 2 widens each side by 20.
    const float gap = margin * (rt->canvas() ? rt->canvas()->scaleFactor() : 1.0f);
    return !overlaps({r.x - gap, r.y - gap, r.w + 2 * gap, r.h + 2 * gap}, board);
}
