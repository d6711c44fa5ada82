/*
 * Maps each nonce to its expiry; a repeated nonce is refused and leaves the first expiry
 * unchanged.
 */
#include "kwrooms/redis/UsedNonces.h"

namespace kwrooms {

bool UsedNonces::remember(const std::string& nonce, std::int64_t expiresMs) {
    return expiries_.try_emplace(nonce, expiresMs).second;
}

void UsedNonces::forgetExpired(std::int64_t nowMs) {
    std::erase_if(expiries_, [nowMs](const auto& entry) { return entry.second < nowMs; });
}

}  // namespace kwrooms
