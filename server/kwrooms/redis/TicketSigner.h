#pragma once
// Tickets in text form, "<payload>.<mac>" (both URL-safe base64), the MAC an HMAC-SHA256 of the
// payload under the nodes' shared key. The key stays in memory only, wiped on destruction.
#include <optional>
#include <string>

#include "kwrooms/redis/Ticket.h"

namespace kwrooms {

class TicketSigner {
public:
    // A ticket key must be at least this long to be accepted by a node.
    static constexpr std::size_t kMinKeyBytes = 16;

    explicit TicketSigner(std::string key);
    ~TicketSigner();
    TicketSigner(const TicketSigner&) = delete;
    TicketSigner& operator=(const TicketSigner&) = delete;

    std::string sign(const Ticket& ticket) const;
    // The ticket when its MAC is genuine (checked in constant time) and it is well formed; the
    // caller judges its expiry, node and nonce.
    std::optional<Ticket> open(const std::string& text) const;
    // 128 random bits in hex.
    static std::string newNonce();

private:
    std::string mac(const std::string& payload) const;

    std::string key_;
};

}  // namespace kwrooms
