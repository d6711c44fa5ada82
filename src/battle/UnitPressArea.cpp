#include "battle/UnitPressArea.h"

#include <algorithm>
#include <vector>

#include "battle/Footprint.h"
#include "battle/kwUnits.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider2D.h"

namespace {

// A board cell is a 2 x 1 diamond; a row step goes down-left and a column step down-right.
engine::Vec2 cellCentre(const Footprint::Step& s) {
    return {static_cast<float>(s.dCol - s.dRow), -0.5f * static_cast<float>(s.dCol + s.dRow) - kwUnits::kStandOffset};
}

float cross(engine::Vec2 o, engine::Vec2 a, engine::Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull (monotone chain), counter-clockwise.
std::vector<engine::Vec2> hull(std::vector<engine::Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<engine::Vec2> out(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(out[k - 2], out[k - 1], points[i]) <= 0) --k;
        out[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(out[k - 2], out[k - 1], points[i - 1]) <= 0) --k;
        out[k++] = points[i - 1];
    }
    out.resize(k - 1);
    return out;
}

// One straight row of cells and the picture standing on it.
std::vector<engine::Vec2> outline(const std::vector<Footprint::Step>& strip) {
    static constexpr engine::Vec2 kCorners[4] = {{1, 0}, {0, 0.5f}, {-1, 0}, {0, -0.5f}};
    std::vector<engine::Vec2> points;
    for (const Footprint::Step& s : strip) {
        const engine::Vec2 c = cellCentre(s);
        for (engine::Vec2 corner : kCorners) {
            points.push_back(c + corner);
            points.push_back(c + corner + engine::Vec2{0, UnitPressArea::kPictureHeight});
        }
    }
    return hull(std::move(points));
}

}  // namespace

engine::GameObject& UnitPressArea::addTo(engine::GameObject& unit, int cells) {
    auto& area = engine::createGameObject("pressArea", &unit);
    std::vector<Footprint::Step> stem = Footprint::steps(cells, false);
    // A straight unit is one strip; the T is its stem (anchor, before, after) and its crossbar
    // (before, before-left, before-right): each strip's outline is convex.
    if (stem.size() == 5) {
        area.addComponent<engine::PolygonCollider2D>().points = outline({stem[1], stem[3], stem[4]});
        stem.resize(3);
    }
    if (!stem.empty()) area.addComponent<engine::PolygonCollider2D>().points = outline(stem);
    return area;
}
