#pragma once
// Stands for the online opponent during its turns. The online battle manager is a network
// battle manager, so the network placeholder's hold on Waiting serves it unchanged.
#include "battle/IaPlayerNet.h"
#include "platform/core/InstanceSlot.h"

class oIaPlayerNet : public IaPlayerNet {
public:
    static inline engine::InstanceSlot<oIaPlayerNet> Instance;

    void awake() override;
};
