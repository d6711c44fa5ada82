#pragma once
// Leaves an online battle for the matchmaking scene.
#include "platform/core/Component.h"

class ReturnMainScene : public engine::Component {
public:
    // Loads "prematch" at once, then leaves the room and disconnects from the room service;
    // "prematch" connects again by itself.
    void BackMain();
};
