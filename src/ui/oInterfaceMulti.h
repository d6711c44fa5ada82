#pragma once
// The rematch handshake of an online battle: the calls go through the relay object, and both
// devices reload the battle together through the room service, staying in their room.
#include "platform/core/InstanceSlot.h"
#include "ui/interfaceMulti.h"

class oNetPlayer;

class oInterfaceMulti : public interfaceMulti {
public:
    static inline engine::InstanceSlot<oInterfaceMulti> Instance;

    engine::Ref<oNetPlayer> onlineNetPlayer;

    void awake() override;

private:
    void sendRevenge() override;
    void sendAcceptRevenge() override;
    void reloadBattle() override;
};
