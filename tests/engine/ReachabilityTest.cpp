// Network reachability: the values the game's modes compare against, and the test override.
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/net/Reachability.h"

namespace {

using engine::NetworkReachability;

// The numbers are checked because the game's modes compare against them, so reordering the enum
// would change their meaning.
TEST(ReachabilityTest, KeepsItsNumbersAndAnOverrideWinsUntilCleared) {
    EXPECT_EQ(static_cast<int>(NetworkReachability::NotReachable), 0);
    EXPECT_EQ(static_cast<int>(NetworkReachability::ViaCarrierDataNetwork), 1);
    EXPECT_EQ(static_cast<int>(NetworkReachability::ViaLocalAreaNetwork), 2);

    engine::Runtime first;
    engine::Runtime second;
    const engine::Runtime::Scope inFirst(first);
    // The real answer depends on the machine running the test, so it is read first and compared
    // with later.
    const NetworkReachability real = engine::currentReachability();
    for (auto pinned : {NetworkReachability::NotReachable, NetworkReachability::ViaCarrierDataNetwork}) {
        engine::setReachabilityOverride(pinned);
        EXPECT_EQ(engine::currentReachability(), pinned);
        // Makes the second engine current until the end of the loop body. The first is then
        // current again and receives the next override.
        const engine::Runtime::Scope inSecond(second);
        EXPECT_EQ(engine::currentReachability(), real) << "each engine pins its own answer";
    }
    engine::setReachabilityOverride(std::nullopt);
    EXPECT_EQ(engine::currentReachability(), real);
}

}  // namespace
