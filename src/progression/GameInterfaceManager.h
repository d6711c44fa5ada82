#pragma once
// The battle interface and the end-of-match screen. A stand-in until the end-of-match screen
// arrives: showing it goes back to the home screen.
#include "platform/core/Component.h"

class GameInterfaceManager : public engine::Component {
public:
    static inline engine::Ref<GameInterfaceManager> Instance;

    void awake() override;

    void showEndGame();
};
