#pragma once
// Finds the folder of the game's assets (art/, data/, locale/) for an executable that runs from
// its build folder, from an unpacked copy or from an installed prefix.
#include <string>
#include <vector>

namespace engine {

struct AssetSearch {
    std::string folder;              // empty when no folder tried holds the assets
    std::vector<std::string> tried;  // every folder looked at, in order
};

class AssetLocator {
public:
    // A folder given explicitly is the only one tried. Otherwise, from the executable's folder:
    // <exe>/assets (an unpacked copy), <exe>/../share/<installName>/assets (an installed prefix),
    // <exe>/../../assets (the checkout, from build/<preset>/).
    static AssetSearch locate(const std::string& explicitFolder, const std::string& executableDir,
                              const std::string& installName);
    // Holds the assets: the art manifest, the scene data and the phrase tables are there.
    static bool holdsAssets(const std::string& folder);
};

}  // namespace engine
