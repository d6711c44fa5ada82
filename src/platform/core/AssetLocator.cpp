/*
 * Builds an ordered list of candidate folders and picks the first that passes holdsAssets. The
 * list is returned as well, so a caller can tell where the search looked; with neither folder
 * given it stays empty.
 */
#include "platform/core/AssetLocator.h"

#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

AssetSearch AssetLocator::locate(const std::string& explicitFolder, const std::string& executableDir,
                                 const std::string& installName) {
    AssetSearch search;
    if (!explicitFolder.empty()) {
        search.tried = {explicitFolder};
    } else if (!executableDir.empty()) {
        const fs::path exe(executableDir);
        // Normalising is purely textual: from /opt/game/bin the last candidate becomes
        // /opt/assets.
        for (const fs::path& candidate :
             {exe / "assets", exe / ".." / "share" / installName / "assets", exe / ".." / ".." / "assets"})
            search.tried.push_back(candidate.lexically_normal().string());
    }
    for (const std::string& folder : search.tried) {
        if (holdsAssets(folder)) {
            search.folder = folder;
            break;
        }
    }
    return search;
}

bool AssetLocator::holdsAssets(const std::string& folder) {
    const fs::path root(folder);
    // With an error code these checks report false instead of throwing, so an unreadable folder
    // counts as no match.
    std::error_code ignored;
    return fs::is_regular_file(root / "art" / "manifest.json", ignored) && fs::is_directory(root / "data", ignored) &&
           fs::is_directory(root / "locale", ignored);
}

}  // namespace engine
