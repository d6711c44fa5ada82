#pragma once
// Knows the two players of a local-network battle as they arrive, and starts the battle once
// both exist on this device.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class TarvelPlayer;

class MatchController : public engine::Component {
public:
    static inline engine::InstanceSlot<MatchController> Instance;

    engine::Ref<TarvelPlayer> playerIsOnLocal;
    engine::Ref<TarvelPlayer> playerIsRemote;
    engine::Ref<TarvelPlayer> playerIsOnHost;
    engine::Ref<TarvelPlayer> playerIsClient;
    bool playersArePresent = false;
    std::vector<engine::Ref<TarvelPlayer>> playersList;

    void awake() override;

    void OnPlayerStarted(TarvelPlayer& sender);
    void OnPlayerStartedLocal(TarvelPlayer& sender);
    // A player object has disappeared on this device.
    void OnPlayerDestroyed(TarvelPlayer& sender);

private:
    void Configure();
    bool departureTold_ = false;
};
