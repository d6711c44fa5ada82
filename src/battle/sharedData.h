#pragma once
// Per-scene link from cells and units to the scene's battle manager.
#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/InstanceSlot.h"

class GamePlateauManager;

class sharedData : public engine::Component {
public:
    static inline engine::InstanceSlot<sharedData> Instance;
    // The cell that a card's flying object aims at.
    static inline engine::EngineLocal<engine::Ref<engine::GameObject>> cardTile;

    engine::Ref<GamePlateauManager> gameManager;

    void awake() override;
    static GamePlateauManager* manager();
    // The scene's battle manager is in the placement phase, when the gestures act.
    static bool placing();
};
