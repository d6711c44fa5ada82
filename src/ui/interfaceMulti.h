#pragma once
// The rematch handshake of a network battle: the first player who asks sends the request, the
// other accepts, and both devices reload the battle.
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class MatchController;

class interfaceMulti : public engine::Component {
public:
    static inline engine::InstanceSlot<interfaceMulti> Instance;

    engine::Ref<engine::GameObject> networkManager;
    engine::Ref<MatchController> matchController;
    engine::Ref<engine::GameObject> revengeBT;
    engine::Ref<engine::GameObject> revengeAnswer;
    bool revengeCaller = false;
    bool incomingRevengeReceived = false;

    void awake() override;
    void revanche();
    void callForRevenge();
    void loadRevenge();

protected:
    // How the request and the answer leave this device, and how both devices reload the battle.
    virtual void sendRevenge();
    virtual void sendAcceptRevenge();
    virtual void reloadBattle();
};
