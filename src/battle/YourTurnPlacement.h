#pragma once
// Puts the your-turn panel, as it opens, where it covers no cell of the board under fire: the
// first screen corner (then the top edge) where it clears the board, shrunk a step at a time
// when the window leaves no room for it whole. The board is taken where the camera is going,
// since the panel opens while the camera may still be on its way.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"

class GamePlateauManager;

class YourTurnPlacement : public engine::Component {
public:
    engine::Ref<GamePlateauManager> manager;
    float margin = 24;  // reference pixels kept from the board and the screen's edges
    // Reference pixels kept free at the top and the sides (the banner and back buttons, the
    // columns of unit icons).
    float topReserve = 130;
    float sideReserve = 110;

    void onEnable() override;

private:
    // The corners of the second board on screen, with the camera at its target.
    std::vector<engine::Vec2> boardOnScreen(const engine::Camera& camera) const;
    bool clearOf(const std::vector<engine::Vec2>& board) const;
};
