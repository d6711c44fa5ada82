#pragma once
// The battle manager of "onlineMultiGame": the network battle played over the online room
// service. The room's master takes the host's part, this device resolves its own actions at once
// instead of waiting for them to come back, the battle costs one MP and is flagged while it runs
// so that quitting it is charged, and a liveness ping finds an opponent that vanished.
#include "battle/netplateau.h"
#include "platform/core/InstanceSlot.h"
#include "platform/ui/Text.h"

class oNetPlayer;

class oNetplateau : public netplateau {
public:
    static inline engine::InstanceSlot<oNetplateau> Instance;

    engine::Ref<engine::Text> xpLoseAmount;
    engine::Ref<oNetPlayer> onlineNetPlayer;
    float p2IsAlive = 20.0f;       // scene time of the opponent's last ping
    float p2IsAliveLimit = 20.0f;  // the longest silence accepted

    void awake() override;
    void start() override;

    void oppHasLeft() override;
    void actionToCall() override;
    void AttackCase(engine::GameObject& tile) override;
    void checkUnitState() override;

    void retrouMenu() override;
    void exitGame();

    void sendStatusInfo();
    void checkP2IsAlive();
    void cancelInvokeLeft();

    // The opponent broke the battle's rules: it is treated as gone, and the room is left.
    void dropOpponent();

private:
    void sendFirstTurn(const std::string& playerTrn) override;
    void sendPlayerInfo(const std::string& nickname, int rank) override;
    void sendPlacement(const std::string& units, const std::string& cells, const std::string& orient) override;
    void placementConfirmed() override;
    void leaveToMenu();

    bool opponentGone_ = false;  // its departure is being told: told once
};
