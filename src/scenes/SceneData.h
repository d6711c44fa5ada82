#pragma once
// Reading a scene's definition from assets/data/<name>.json. The data file is the one source of
// the values: every key is required, and a missing file, a missing key, a wrong type or a number
// out of range is a SceneDataError naming the file and the key. A scene never runs on made-up
// values.
//
//   void from_json(const nlohmann::json& j, Camera& c) { scenedata::field(j, "size", c.size); }
//   const auto definition = scenedata::read<SoloGameDefinition>("solo_game");
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "scenes/SceneKit.h"

namespace scenedata {

class SceneDataError : public std::runtime_error {
public:
    // An empty key means the document as a whole.
    SceneDataError(const std::string& file, const std::string& key, const std::string& problem);
    const std::string& file() const { return file_; }
    const std::string& key() const { return key_; }

private:
    std::string file_;
    std::string key_;
};

// What is wrong where, inside one document; the reader adds the file name.
struct KeyError {
    std::string key;  // "camera.start", "units[2].art"
    std::string problem;
};

void value(const nlohmann::json& node, float& out);
void value(const nlohmann::json& node, int& out);
void value(const nlohmann::json& node, std::string& out);
void value(const nlohmann::json& node, engine::Vec2& out);
void value(const nlohmann::json& node, engine::Vec3& out);
void value(const nlohmann::json& node, engine::Color& out);
// A nested definition: an object read by the from_json found next to its type.
template <class T>
void value(const nlohmann::json& node, T& out);
template <class T>
void value(const nlohmann::json& node, std::vector<T>& out);

// Reads node[key] into out; a missing key or a bad value throws KeyError with the key's path.
template <class T>
void field(const nlohmann::json& node, const char* key, T& out);

// Prefixes the path of an error raised below `key` with it ("camera" + "size" -> "camera.size").
[[noreturn]] void rethrowUnder(const std::string& key, const KeyError& inner);
[[noreturn]] void fail(const std::string& problem);
void requireObject(const nlohmann::json& node);

// The path of a scene's data file in the engine's asset folder.
std::string pathOf(const std::string& name);
// The parsed document, read once per file; throws SceneDataError when missing or not JSON.
const nlohmann::json& document(const std::string& path);
// Reads a whole definition from a parsed document; `file` names it in errors.
template <class T>
T parse(const nlohmann::json& doc, const std::string& file);
// Parses text as a document of `file` and reads the definition from it.
template <class T>
T parseText(const std::string& text, const std::string& file);
template <class T>
T read(const std::string& name);

nlohmann::json parseDocument(const std::string& text, const std::string& file);

template <class T>
void value(const nlohmann::json& node, T& out) {
    requireObject(node);
    from_json(node, out);
}

template <class T>
void value(const nlohmann::json& node, std::vector<T>& out) {
    if (!node.is_array()) fail("expected an array");
    out.clear();
    out.resize(node.size());
    for (std::size_t i = 0; i < node.size(); ++i) {
        try {
            value(node[i], out[i]);
        } catch (const KeyError& e) {
            rethrowUnder("[" + std::to_string(i) + "]", e);
        }
    }
}

template <class T>
void field(const nlohmann::json& node, const char* key, T& out) {
    requireObject(node);
    const auto it = node.find(key);
    if (it == node.end()) throw KeyError{key, "missing"};
    try {
        value(*it, out);
    } catch (const KeyError& e) {
        rethrowUnder(key, e);
    }
}

template <class T>
T parse(const nlohmann::json& doc, const std::string& file) {
    T out{};
    try {
        value(doc, out);
    } catch (const KeyError& e) {
        throw SceneDataError(file, e.key, e.problem);
    }
    return out;
}

template <class T>
T parseText(const std::string& text, const std::string& file) {
    return parse<T>(parseDocument(text, file), file);
}

template <class T>
T read(const std::string& name) {
    const std::string path = pathOf(name);
    return parse<T>(document(path), path);
}

}  // namespace scenedata

namespace kit {
// A UI placement: {"anchor": [x, y], "position": [x, y], "size": [w, h]}.
void from_json(const nlohmann::json& node, Place& place);
}  // namespace kit
