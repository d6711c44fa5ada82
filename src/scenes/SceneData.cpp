#include "scenes/SceneData.h"

#include <fstream>
#include <map>

#include <spdlog/spdlog.h>

#include "platform/engine/Engine.h"

namespace scenedata {

namespace {
const nlohmann::json& emptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

bool numberAt(const nlohmann::json& node, const char* key, std::size_t i, float& out) {
    if (!node.is_object() || !node.contains(key)) return false;
    const auto& v = node.at(key);
    if (!v.is_array() || v.size() <= i || !v[i].is_number()) return false;
    out = v[i].get<float>();
    return true;
}
}  // namespace

const nlohmann::json& load(const std::string& name) {
    static std::map<std::string, nlohmann::json> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    const std::string path = engine::Engine::current().assetDir() + "/data/" + name + ".json";
    nlohmann::json data = nlohmann::json::object();
    std::ifstream in(path);
    if (!in) {
        spdlog::error("Scene data {} cannot be read; using built-in values", path);
    } else {
        data = nlohmann::json::parse(in, nullptr, false);
        if (data.is_discarded() || !data.is_object()) {
            spdlog::error("Scene data {} is damaged; using built-in values", path);
            data = nlohmann::json::object();
        }
    }
    return cache.emplace(name, std::move(data)).first->second;
}

const nlohmann::json& child(const nlohmann::json& node, const char* key) {
    if (node.is_object() && node.contains(key) && node.at(key).is_object()) return node.at(key);
    return emptyObject();
}

float number(const nlohmann::json& node, const char* key, float fallback) {
    if (node.is_object() && node.contains(key) && node.at(key).is_number()) return node.at(key).get<float>();
    return fallback;
}

engine::Vec2 vec2(const nlohmann::json& node, const char* key, engine::Vec2 fallback) {
    engine::Vec2 v = fallback;
    if (numberAt(node, key, 1, v.y) && numberAt(node, key, 0, v.x)) return v;
    return fallback;
}

engine::Vec3 vec3(const nlohmann::json& node, const char* key, engine::Vec3 fallback) {
    engine::Vec3 v = fallback;
    if (!numberAt(node, key, 0, v.x) || !numberAt(node, key, 1, v.y)) return fallback;
    numberAt(node, key, 2, v.z);
    return v;
}

engine::Color color(const nlohmann::json& node, const char* key, engine::Color fallback) {
    float c[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < 3; ++i)
        if (!numberAt(node, key, i, c[i])) return fallback;
    numberAt(node, key, 3, c[3]);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); };
    return {byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3])};
}

}  // namespace scenedata
