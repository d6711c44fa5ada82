// The file side of scene data: where a scene's file lies and the documents read so far. Kept apart
// from the parsing (SceneData.cpp) so the parsing links without the engine, as its fuzz target does.
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/EngineLocal.h"
#include "platform/engine/Engine.h"
#include "scenes/SceneData.h"

namespace scenedata {

namespace {

// Parsed documents by path, read once and kept for the run of each engine (engines may read
// different asset folders).
engine::EngineLocal<std::map<std::string, nlohmann::json>> documents;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneDataError(path, "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw SceneDataError(path, "", "cannot be read");
    return text.str();
}

}  // namespace

std::string pathOf(const std::string& name) { return engine::Engine::current().assetDir() + "/data/" + name + ".json"; }

const nlohmann::json& document(const std::string& path) {
    auto& cache = *documents;
    auto it = cache.find(path);
    if (it == cache.end()) it = cache.emplace(path, parseDocument(readFile(path), path)).first;
    return it->second;
}

}  // namespace scenedata
