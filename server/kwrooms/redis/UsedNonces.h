#pragma once
// The nonces of tickets already honoured, each remembered until its ticket expires, so that no
// ticket seats two clients.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace kwrooms {

class UsedNonces {
public:
    // False when the nonce was used before; otherwise it is remembered until `expiresMs`.
    bool remember(const std::string& nonce, std::int64_t expiresMs);
    void forgetExpired(std::int64_t nowMs);

private:
    std::unordered_map<std::string, std::int64_t> expiries_;
};

}  // namespace kwrooms
