#pragma once
// The popup shown when the rank goes up or down: the two insignia, an arrow, particles and a
// stinger. Stand-in bodies until the popup arrives.
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class RankChange : public engine::Component {
public:
    static inline engine::InstanceSlot<RankChange> Instance;

    void awake() override;
    void upRank(int oldrank, int newrank);
    void downRank(int oldrank, int newrank);
    void closeRankAnim();
};
