#pragma once
// Ends the run a few seconds of game time after the scene's battle is over, once its end screen
// has shown (auto-played demonstrations, the memory benchmark); from the persistent scene.
#include "battle/BattleTypes.h"
#include "battle/GamePlateauManager.h"
#include "battle/sharedData.h"
#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"

class QuitAfterBattle : public engine::Component {
public:
    // The win/lose dialog opens 2.5 s after the battle's end; this leaves it time to show.
    double endScreenSeconds = 6.0;

    void update() override {
        const GamePlateauManager* board = sharedData::manager();
        if (!board || board->gameState != gameStateEnum::GameOver) return;
        overFor_ += engine::Time::deltaTime();
        if (overFor_ >= endScreenSeconds) engine::Engine::current().requestQuit();
    }

private:
    double overFor_ = 0;
};
