#pragma once
// The battle manager of "localMultiGame": the battle played between two devices. Each device
// sends only its player's inputs (its placement, each clicked cell with the card played and
// three random values) and both resolve every action the same way, so both boards stay equal.
// This device is always playerOne, its board "Joueur1"; the other device is playerTwo.
#include <string>

#include "battle/GamePlateauManager.h"
#include "platform/core/InstanceSlot.h"

class MatchController;

class netplateau : public GamePlateauManager {
public:
    static inline engine::InstanceSlot<netplateau> Instance;

    engine::Ref<MatchController> matchController;
    std::string matchId;
    engine::Ref<engine::GameObject> boutonRevanche;
    int OpponentNbrDestroyedUnit = 0;
    bool thisPlayerInitQuit = false;
    engine::Ref<engine::GameObject> networkManager;
    bool localUnitsOK = false;
    bool remoteUnitsOK = false;
    int CardAttackRndm1 = -1, CardAttackRndm2 = -1, CardAttackRndm3 = -1;
    int AttackReceivedCard = -1, AttackRndm1 = -1, AttackRndm2 = -1, AttackRndm3 = -1;

    void awake() override;
    void start() override;
    void update() override;

    void oppHasLeft() override;
    void actionToCall() override;
    void AttackCase(engine::GameObject& tile) override;
    void internAttackCase(engine::GameObject& tile) override;
    void checkUnitState() override;

    void drawPlateauWhenReady();
    void SetOpponent(const std::string& sentMatchId, const std::string& nickname, int rank);
    void WhoBeginsRec(const std::string& playTrn);
    void OpponentPlacementUnits(const std::string& sentMatchId, const std::string& units, const std::string& cells,
                                const std::string& orient);
    void netAttackCase(const std::string& tileName, int oPlayedCardId, int rndm1, int rndm2, int rndm3);
    void oNetAttackCase(const std::string& tileName, int oPlayedCardId, int rndm1, int rndm2, int rndm3);

    void demarrer();
    void sendUnitsPlacement();
    void AIPlacementUnits();
    void retrouMenu();

    // What the other device sends is checked here before it reaches the receivers above; false
    // means the message is dropped. `fromThisDevice`: the action came back from this device.
    bool admitsAttack(bool fromThisDevice, const std::string& tile, int card) const;
    bool admitsPlacement(const std::string& units, const std::string& cells, const std::string& orient) const;
    bool admitsFirstTurn(const std::string& playerTrn) const;
};
