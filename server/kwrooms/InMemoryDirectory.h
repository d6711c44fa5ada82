#pragma once
// The directory of a node alone: its own open rooms, in memory, oldest first.
#include <map>
#include <string>
#include <vector>

#include "kwrooms/RoomDirectory.h"

namespace kwrooms {

class InMemoryDirectory : public RoomDirectory {
public:
    explicit InMemoryDirectory(std::string node);

    const std::string& node() const override { return node_; }
    void offer(const std::string& pool, const std::string& room, int freeSeats) override;
    void withdraw(const std::string& pool, const std::string& room) override;
    void takeSeat(const std::string& pool, std::function<void(std::optional<RoomAddress>)> done) override;
    // A node alone sends nobody elsewhere: it issues no tickets and honours none.
    std::string ticketFor(const RoomAddress&) override { return {}; }
    std::optional<std::string> roomOfTicket(const std::string&) override { return std::nullopt; }

private:
    struct OpenRoom {
        std::string room;
        int freeSeats = 0;
    };
    std::string node_;
    std::map<std::string, std::vector<OpenRoom>> pools_;
};

}  // namespace kwrooms
