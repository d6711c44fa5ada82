#include "kwservices/store/Migrations.h"

#include <stdexcept>

namespace kwservices {

std::span<const Migration> pendingMigrations(std::span<const Migration> steps, int current, const std::string& store) {
    const int latest = steps.empty() ? 0 : steps.back().version;
    if (current > latest)
        throw std::runtime_error(store + " has schema version " + std::to_string(current) +
                                 ", newer than this kwservices knows (" + std::to_string(latest) +
                                 "): run a newer kwservices on it");
    // Versions are 1, 2, ... in order (the build checks), so the first `current` are applied.
    return steps.subspan(static_cast<std::size_t>(current < 0 ? 0 : current));
}

}  // namespace kwservices
