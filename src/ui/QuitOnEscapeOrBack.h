#pragma once
// Quits the game when the back key (Escape) is pressed, for scenes with nowhere to go back to.
#include "platform/core/Component.h"

class QuitOnEscapeOrBack : public engine::Component {
public:
    void update() override;
};
