#pragma once
// Conversions between engine values and Box2D's (radians, b2Vec2).
#include <box2d/b2_math.h>

#include "platform/core/Math.h"

namespace engine {

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace engine
