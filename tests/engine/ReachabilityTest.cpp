// Network reachability: the values the game's modes compare against, and the test override.
#include <gtest/gtest.h>

#include "platform/net/Reachability.h"

namespace {

using engine::NetworkReachability;

TEST(ReachabilityTest, KeepsItsNumbersAndAnOverrideWinsUntilCleared) {
    EXPECT_EQ(static_cast<int>(NetworkReachability::NotReachable), 0);
    EXPECT_EQ(static_cast<int>(NetworkReachability::ViaCarrierDataNetwork), 1);
    EXPECT_EQ(static_cast<int>(NetworkReachability::ViaLocalAreaNetwork), 2);

    const NetworkReachability real = engine::currentReachability();
    for (auto pinned : {NetworkReachability::NotReachable, NetworkReachability::ViaCarrierDataNetwork}) {
        engine::setReachabilityOverride(pinned);
        EXPECT_EQ(engine::currentReachability(), pinned);
    }
    engine::setReachabilityOverride(std::nullopt);
    EXPECT_EQ(engine::currentReachability(), real);
}

}  // namespace
