#pragma once
// The cross-scene record: the mode chosen at home and the values carried between scenes.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class PersistentManagerScript : public engine::Component {
public:
    static inline engine::InstanceSlot<PersistentManagerScript> Instance;

    std::string muteState = "on";
    int IA_Level = 0;
    bool playWithCards = false;
    int Player_Level = 0;
    bool startGameAsHost = false;
    // A host typed or given on the command line ("host" or "host:port"); empty: find one by broadcast.
    std::string joinAddress;
    bool isRunning = false;
    bool isRevenge = false;
    bool revengeAccepted = false;
    bool iapInitOk = false;
    int animExpr = 0;
    int animCoin = 0;
    int animRankCoef = 0;

    void awake() override;
    // The record, created (and kept across scene loads) on first use.
    static PersistentManagerScript& get();
};
