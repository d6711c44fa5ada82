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
    // Starts the battle on the layouts standing on both boards, as the start button does once the
    // placement is complete; false, and nothing done, when it is not.
    bool startPlacedBattle();
    void placeComputerUnit(kwUnits& unit, const std::string& cellName, bool left);
    void AttackCase(engine::GameObject& tile) override;
    // One action of the side in turn with its three values (a replay gives them, a tap draws them).
    void playAction(engine::GameObject& tile, const std::array<int, 3>& values);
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
    void recordLayouts();
    bool canAttack(engine::GameObject& tile) const;
    void resolveAttack(engine::GameObject& tile);
    void armDefenceCards(int cardId);
    void spendShot();
    void playCard(engine::GameObject& tile);
    void firePlainShot(engine::GameObject& tile, kwCase& cell);
    void tellComputerOfHit(kwUnits& unit);
    void endMatch(const std::string& winner, const std::string& phrase, bool won);
};
