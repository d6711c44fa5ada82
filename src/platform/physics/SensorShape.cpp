/*
 * Builds Box2D shapes from sensor outlines, testing the input before Box2D sees it; a false return
 * leaves out untouched.
 */
#include "platform/physics/SensorShape.h"

namespace engine {

namespace {
float signedArea(const std::vector<Vec2>& points) {
    float twice = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % points.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return twice * 0.5f;
}

// Box2D asserts on outlines its hull step would weld below three points.
bool weldable(const std::vector<Vec2>& points) {
    // The absolute value accepts either winding; three points on one line give area 0 and count as
    // weldable.
    if (std::fabs(signedArea(points)) <= b2_linearSlop * b2_linearSlop) return true;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (distance(points[i], points[(i + 1) % points.size()]) <= b2_linearSlop) return true;
    return false;
}
}  // namespace

bool makeSensorPolygon(const std::vector<Vec2>& points, b2PolygonShape& out) {
    // The size test also keeps the copy below within the vertices array.
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices || weldable(points)) return false;
    b2Vec2 vertices[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < points.size(); ++i) vertices[i].Set(points[i].x, points[i].y);
    // Set takes the convex hull, so a concave outline loses its notches.
    out.Set(vertices, static_cast<int32>(points.size()));
    out.m_radius = 0.0f;
    return true;
}

bool makeSensorCircle(Vec2 centre, float radius, b2CircleShape& out) {
    // Negated so that a NaN radius fails too.
    if (!(radius > 0)) return false;
    out.m_p.Set(centre.x, centre.y);
    out.m_radius = radius;
    return true;
}

}  // namespace engine
