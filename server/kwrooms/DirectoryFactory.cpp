#include "kwrooms/DirectoryFactory.h"

#include <spdlog/spdlog.h>

#include "kwrooms/InMemoryDirectory.h"

namespace kwrooms {

std::unique_ptr<RoomDirectory> makeDirectory(const DirectoryOptions& options, boost::asio::io_context&) {
    if (!options.redis.empty()) {
        spdlog::error("kwrooms: the Redis directory is not built yet");
        return nullptr;
    }
    return std::make_unique<InMemoryDirectory>(options.node);
}

}  // namespace kwrooms
