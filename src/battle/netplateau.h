#pragma once
// The battle manager of "localMultiGame": the battle played between two devices. Each device
// sends only its player's inputs (its placement, each clicked cell with the card played and
// three random values) and both resolve every action the same way, so both boards stay equal.
// This device is always playerOne, its board "Joueur1"; the other device is playerTwo.
#include <array>
#include <deque>
#include <string>
#include <vector>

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
    // An action as the network delivers it, with the device it came from. The other device's
    // turn may begin there a moment before it does here: its first action then waits for the
    // turn change here to end instead of resolving as this device's own.
    void receiveAttack(bool fromThisDevice, const std::string& tileName, int oPlayedCardId, int rndm1, int rndm2,
                       int rndm3);
    void oNetAttackCase(const std::string& tileName, int oPlayedCardId, int rndm1, int rndm2, int rndm3);

    void demarrer();
    void sendUnitsPlacement();
    void AIPlacementUnits();
    virtual void retrouMenu();

    // What the other device sends is checked here before it reaches the receivers above; false
    // means the message is dropped. `fromThisDevice`: the action came back from this device.
    bool admitsAttack(bool fromThisDevice, const std::string& tile, int card) const;
    bool admitsPlacement(const std::string& units, const std::string& cells, const std::string& orient) const;
    bool admitsFirstTurn(const std::string& playerTrn) const;

protected:
    // Where the battles over different links part: how each message leaves this device, and what
    // confirming the placement costs or shows besides sending it.
    virtual void sendFirstTurn(const std::string& playerTrn);
    virtual void sendPlayerInfo(const std::string& nickname, int rank);
    virtual void sendPlacement(const std::string& units, const std::string& cells, const std::string& orient);
    virtual void placementConfirmed();

    double actionRetryDelay = 0.2;  // between two tries of an action that waits for another

private:
    struct Action {
        std::string tile;
        int card = -1;
        std::array<int, 3> random{0, 0, 0};
    };

    void hitUnit(const ShotOutcome& shot, kwUnits* unit) override;
    static std::string makeMatchId();
    void showTurn();
    void startTurnChange();
    engine::Task waitForBothPlacements();
    void placeOpponentUnit(kwUnits& unit, const std::string& ownCellName, bool left);
    bool busyWithAction() const;
    void retryBufferedAttack();
    void expirePendingShot();
    void resolve(const Action& action);
    void armDefence(int card);
    bool defenceStops(engine::GameObject*& aimed, const Action& action);
    void playCard(engine::GameObject& tile, const Action& action);
    void firePlainShot(engine::GameObject& tile);
    void endMatch(const std::string& winner, const std::string& phraseName, bool won);
    engine::Task showResult();
    void winByDisconnection();
    void goToMenu();
    bool cardAllowed(bool fromThisDevice, int card) const;

    // Ahead of this device's turn change: actions of the side whose turn is coming.
    bool turnComingFor(bool fromThisDevice) const;
    void retryEarlyAttack();

    bool firstTurnReceived_ = false;
    bool turnChanging_ = false;  // the turn change's wait is under way
    playerTurnEnum turnBeforeChange_ = playerTurnEnum::playerOne;
    std::deque<std::pair<bool, Action>> earlyActions_;
    bool ownShotPending_ = false;  // sent, not back yet: one action of this device at a time
    int opponentCardsAllowed_ = 0;
    std::vector<int> opponentCardsPlayed_;
    std::deque<Action> bufferedActions_;  // waiting while another is resolved; none is dropped
    Action resolving_;                    // its values serve the plain shots of a card effect
};
