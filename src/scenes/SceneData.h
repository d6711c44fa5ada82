#pragma once
// Tuning and layout values of a scene, read from assets/data/<name>.json.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace scenedata {

// The scene's data file; an unreadable file logs a line and gives an empty object, so every
// value falls back to its default.
const nlohmann::json& load(const std::string& name);

float number(const nlohmann::json& node, const char* key, float fallback);
engine::Vec2 vec2(const nlohmann::json& node, const char* key, engine::Vec2 fallback);
engine::Vec3 vec3(const nlohmann::json& node, const char* key, engine::Vec3 fallback);
engine::Color color(const nlohmann::json& node, const char* key, engine::Color fallback);
const nlohmann::json& child(const nlohmann::json& node, const char* key);

}  // namespace scenedata
