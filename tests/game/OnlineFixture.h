#pragma once
// Two games and a real kwrooms node on loopback: two engines in this process, each with its own
// room service client pointed at the node the fixture started.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rooms/RoomService.h"
#include "support/Harness.h"
#include "support/KwroomsProcess.h"

namespace online_pair {

inline test::HarnessOptions seeded(std::uint32_t seed) {
    test::HarnessOptions o;
    o.seed = seed;
    return o;
}

class OnlineFixture : public ::testing::Test {
protected:
    test::KwroomsProcess rooms;
    test::Harness first{seeded(1)};
    test::Harness second{seeded(2)};

    void SetUp() override {
        ASSERT_TRUE(rooms.ready()) << rooms.log();
        for (test::Harness* h : {&first, &second}) pointAtNode(*h);
    }

    void pointAtNode(test::Harness& h) {
        auto scope = h.enter();
        h.returningPlayer();
        engine::RoomService::current().settings.endpointOverride = engine::RoomEndpoint{"127.0.0.1", rooms.port()};
    }

    // Runs the two engines frame by frame until `done` holds or `seconds` of game time pass.
    bool both(const std::function<bool()>& done, double seconds) {
        const double end = first.time() + seconds;
        while (!done()) {
            if (first.time() > end) return false;
            first.frame();
            second.frame();
        }
        return true;
    }

    static engine::RoomService& service(test::Harness& h) {
        auto scope = h.enter();
        return engine::RoomService::current();
    }
    static bool inRoomOf(test::Harness& h, std::int32_t players) {
        auto scope = h.enter();
        const engine::RoomService& s = engine::RoomService::current();
        return s.InRoom() && s.PlayerCount() == players;
    }
};

}  // namespace online_pair
