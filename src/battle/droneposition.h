#pragma once
// The drone of the reveal card: reveals the cells around its target once per flight, as it
// passes over the target cell.
#include "platform/core/Component.h"

class GamePlateauManager;

class droneposition : public engine::Component {
public:
    engine::Ref<GamePlateauManager> plateau;  // the scene's battle manager when not set
    engine::Ref<engine::GameObject> tile;
    int fusible = 1;

    void start() override;
    void onEnable() override;
    void fixedUpdate() override;

private:
    void arm();
};
