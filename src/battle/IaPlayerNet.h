#pragma once
// Stands for the other device's player during its turns: it holds this device in Waiting until
// the other device's action arrives.
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class IaPlayerNet : public engine::Component {
public:
    static inline engine::InstanceSlot<IaPlayerNet> Instance;

    void awake() override;
    void playTurn();
};
