#pragma once
// The battle manager of "SoloGame": player one against the computer.
#include "battle/GamePlateauManager.h"
#include "platform/core/InstanceSlot.h"

class plateau : public GamePlateauManager {
public:
    static inline engine::InstanceSlot<plateau> Instance;
    engine::Ref<engine::Text> xpLoseAmount;

    void awake() override;
    void start() override;
    void update() override;

    void demarrer();
    void AIPlacementUnits();
    engine::Task checkIsIAPositioned();
    void AttackCase(engine::GameObject& tile) override;
    void internAttackCase(engine::GameObject& tile) override;
    void checkUnitState() override;
    void hitUnit(const ShotOutcome& shot, kwUnits* unit) override;
    engine::Task showDialog();
    void retrouMenu();
    void exitGame();

private:
    // The lower computer levels play without the 1-cell units.
    void removeOneCellUnits();
    void showInsignia(int level);
    void showTurn();
    static std::string playerOneBanner();
    void armDefenceCards(int cardId);
    void spendShot();
    void playCard(engine::GameObject& tile);
    void firePlainShot(engine::GameObject& tile, kwCase& cell);
    void tellComputerOfHit(kwUnits& unit);
    void endMatch(const std::string& winner, const std::string& phrase, bool won);
};
