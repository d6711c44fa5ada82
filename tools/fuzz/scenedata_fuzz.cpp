// Arbitrary bytes read as the battle scene's data file: a clear SceneDataError or a definition,
// never a crash or another exception.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/SceneData.h"
#include "scenes/SoloGameDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        scenedata::parseText<SoloGameDefinition>(text, "solo_game.json");
    } catch (const scenedata::SceneDataError&) {}
    return 0;
}
