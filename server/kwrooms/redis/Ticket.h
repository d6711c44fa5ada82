#pragma once
// What a redirect's ticket says: the holder may sit in `room` on `node` until `expiresMs`
// (milliseconds since the epoch). The nonce makes each ticket usable once.
#include <cstdint>
#include <string>

namespace kwrooms {

struct Ticket {
    std::string room;
    std::string node;
    std::int64_t expiresMs = 0;
    std::string nonce;
    bool operator==(const Ticket&) const = default;
};

}  // namespace kwrooms
