// Two games on two kwrooms nodes that share Redis meet in one room and play a whole battle: the
// second one's random join finds the first one's room on the other node and follows the redirect.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "game/OnlineFixture.h"
#include "support/RedisProcess.h"

namespace {

constexpr const char* kTicketKey = "KWROOMS_TICKET_KEY=the two test nodes share this key, 0123";

// Started before the fixture's own node, which shares it.
struct SharedRedis {
    test::RedisProcess redis;
};

bool sharing(const test::KwroomsProcess& node) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (node.log().find("kwrooms: sharing rooms through Redis") == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class OnlineTwoNodesTest : private SharedRedis, public online_pair::OnlineFixture {
protected:
    OnlineTwoNodesTest() : OnlineFixture({"--redis", redis.address()}, {kTicketKey}) {}

    void SetUp() override {
        ASSERT_TRUE(redis.ready()) << redis.log();
        ASSERT_TRUE(rooms.ready() && sharing(rooms)) << rooms.log();
        ASSERT_TRUE(otherNode.ready() && sharing(otherNode)) << otherNode.log();
        pointAtNode(first, rooms.port());
        pointAtNode(second, otherNode.port());
    }

    test::KwroomsProcess otherNode{{"--redis", redis.address()}, {kTicketKey}};
};

TEST_F(OnlineTwoNodesTest, PlayersOfTwoNodesMeetInOneRoomAndFinishABattle) {
    openBattle(true);
    ASSERT_FALSE(HasFatalFailure()) << rooms.log() << otherNode.log();
    EXPECT_EQ(service(first).roomName(), service(second).roomName());
    autoplay(first);
    autoplay(second);
    ASSERT_TRUE(both([this] { return over(first) && over(second); }, 900)) << "the battle did not end";
    EXPECT_EQ(battle(first).nbrDestroyedUnit, battle(second).OpponentNbrDestroyedUnit);
    EXPECT_EQ(battle(second).nbrDestroyedUnit, battle(first).OpponentNbrDestroyedUnit);
    EXPECT_NE(first.prefString("lastWinner"), second.prefString("lastWinner"));
}

}  // namespace
