#pragma once
// Leaves an online battle for the matchmaking scene.
#include "platform/core/Component.h"

class ReturnMainScene : public engine::Component {
public:
    // Loads "prematch" at once; without it the player stays where they are, and the log says why.
    void BackMain();
};
