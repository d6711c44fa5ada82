#pragma once
// The falling bomb of the bomb cards: explodes over its cell (or, having missed it, once it has
// fallen out of the board) and strikes the card's targets.
#include "platform/core/Component.h"

class GamePlateauManager;

class megabomb : public engine::Component {
public:
    engine::Ref<GamePlateauManager> plateau;  // the scene's battle manager when not set
    engine::Ref<engine::GameObject> tile;

    void start() override;
    void onEnable() override;
    void fixedUpdate() override;

    static constexpr float kHeightAboveCell = 2.0f;
    static constexpr float kFloor = -30.0f;
};
