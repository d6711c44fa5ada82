#pragma once
// Box2D shapes for sensor outlines given in body space. Box2D rounds every polygon with a skin
// of b2_polygonRadius (0.01), so two polygons 0.02 apart would already touch; a sensor only
// needs the overlap test, so its polygons carry no skin and touch only where the outlines
// really overlap, sharp corners included.
#include <vector>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include "platform/core/Math.h"

namespace engine {

// False when the outline is flat (a zero scale, say), has edges shorter than Box2D can weld,
// or has more than b2_maxPolygonVertices points.
bool makeSensorPolygon(const std::vector<Vec2>& points, b2PolygonShape& out);
// False when the radius is not positive.
bool makeSensorCircle(Vec2 centre, float radius, b2CircleShape& out);

}  // namespace engine
