// One action of a network battle: sent by the device in turn, resolved on both devices in the
// order it arrives, with the same cell, card and random values, so that both boards stay equal.
#include <algorithm>
#include <utility>

#include <spdlog/spdlog.h>

#include "battle/BattleJournal.h"
#include "battle/LayoutCodec.h"
#include "battle/NetSend.h"
#include "battle/SceneRefs.h"
#include "battle/cartesManager.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "battle/netplateau.h"
#include "network/TarvelPlayer.h"
#include "ui/sound/soundManager.h"

namespace {

// A shot whose echo never comes (refused on the way) must not keep the player from firing.
constexpr double kEchoTimeout = 2.0;

// The other device fires at its opponent board (K, Q): on this device that is the own board (R, C).
std::string toOwnBoard(std::string tile) {
    std::replace(tile.begin(), tile.end(), 'K', 'R');
    std::replace(tile.begin(), tile.end(), 'Q', 'C');
    return tile;
}

}  // namespace

void netplateau::AttackCase(engine::GameObject& tile) {
    const std::array<int, 3> random = preBakedRandom();
    CardAttackRndm1 = random[0];
    CardAttackRndm2 = random[1];
    CardAttackRndm3 = random[2];
    if (treatingAttack || ownShotPending_) return;
    TarvelPlayer* local = netLocalPlayer("CmdSendAttackCell");
    if (!local) return;
    ownShotPending_ = true;
    invoke("expirePendingShot", kEchoTimeout);
    // The card this player has selected for the shot: what an earlier action (either side's) left
    // in playedCardId is no choice of this player's.
    const int card = currentCardsUsed.value_or(-1);
    local->CallCmdSendAttackCell(tile.name(), card, CardAttackRndm1, CardAttackRndm2, CardAttackRndm3);
}

void netplateau::expirePendingShot() { ownShotPending_ = false; }

bool netplateau::turnComingFor(bool fromThisDevice) const {
    const playerTurnEnum sender = fromThisDevice ? playerTurnEnum::playerOne : playerTurnEnum::playerTwo;
    return turnChanging_ && playerTurn != sender;
}

void netplateau::receiveAttack(bool fromThisDevice, const std::string& tileName, int oPlayedCardId, int rndm1,
                               int rndm2, int rndm3) {
    if (!turnComingFor(fromThisDevice) && earlyActions_.empty()) {
        netAttackCase(tileName, oPlayedCardId, rndm1, rndm2, rndm3);
        return;
    }
    earlyActions_.emplace_back(fromThisDevice, Action{tileName, oPlayedCardId, {rndm1, rndm2, rndm3}});
    if (!isInvoking("retryEarlyAttack")) invoke("retryEarlyAttack", actionRetryDelay);
}

void netplateau::retryEarlyAttack() {
    while (!earlyActions_.empty() && !turnComingFor(earlyActions_.front().first)) {
        const Action next = earlyActions_.front().second;
        earlyActions_.pop_front();
        netAttackCase(next.tile, next.card, next.random[0], next.random[1], next.random[2]);
    }
    if (!earlyActions_.empty() && gameState != gameStateEnum::GameOver) invoke("retryEarlyAttack", actionRetryDelay);
}

void netplateau::netAttackCase(const std::string& tileName, int oPlayedCardId, int rndm1, int rndm2, int rndm3) {
    BattleJournal::recordAction(playerTurn, tileName, oPlayedCardId, rndm1, rndm2, rndm3);
    const bool opponents = playerTurn == playerTurnEnum::playerTwo;
    if (!opponents) {
        ownShotPending_ = false;
        cancelInvoke("expirePendingShot");
    }
    // Spent from the moment it is admitted, whatever a defence then makes of it.
    if (opponents && oPlayedCardId >= 0) opponentCardsPlayed_.push_back(oPlayedCardId);
    const Action action{opponents ? toOwnBoard(tileName) : tileName, oPlayedCardId, {rndm1, rndm2, rndm3}};
    if (!busyWithAction() && bufferedActions_.empty()) {
        oNetAttackCase(action.tile, action.card, rndm1, rndm2, rndm3);
        return;
    }
    bufferedActions_.push_back(action);
    AttackReceivedTile = action.tile;
    AttackReceivedCard = action.card;
    AttackRndm1 = rndm1;
    AttackRndm2 = rndm2;
    AttackRndm3 = rndm3;
    if (!isInvoking("retryBufferedAttack")) invoke("retryBufferedAttack", actionRetryDelay);
}

bool netplateau::busyWithAction() const { return treatingAttack || (!CaseAttaquee.empty() && !cardAutoPlayin); }

void netplateau::retryBufferedAttack() {
    if (bufferedActions_.empty()) return;
    if (busyWithAction()) {
        invoke("retryBufferedAttack", actionRetryDelay);
        return;
    }
    const Action next = bufferedActions_.front();
    bufferedActions_.pop_front();
    oNetAttackCase(next.tile, next.card, next.random[0], next.random[1], next.random[2]);
    if (!bufferedActions_.empty()) invoke("retryBufferedAttack", actionRetryDelay);
}

void netplateau::oNetAttackCase(const std::string& tileName, int oPlayedCardId, int rndm1, int rndm2, int rndm3) {
    // An earlier action still holds its cell: it keeps it, and nothing is locked for this one.
    if (!CaseAttaquee.empty() && !cardAutoPlayin) return;
    resolve({tileName, oPlayedCardId, {rndm1, rndm2, rndm3}});
}

// A card that turns into a plain shot: both devices reach it through the same effect, with the
// values of the action being resolved.
void netplateau::internAttackCase(engine::GameObject& tile) { resolve({tile.name(), playedCardId, resolving_.random}); }

void netplateau::resolve(const Action& action) {
    kwCase* cell = findCell(action.tile);
    if (!cell) {
        spdlog::warn("LAN: no cell {}; the action is dropped", action.tile);
        return;
    }
    resolving_ = action;
    treatingAttack = true;
    playedCardId = action.card;
    boutonsCarteCtrl(false);
    setState(gameStateEnum::Waiting);
    isTile = cell->gameObject();
    CaseAttaquee = action.tile;
    armDefence(action.card);
    engine::GameObject* aimed = &cell->gameObject();
    if (defenceStops(aimed, action)) return;
    if (playedCardId >= 0) {
        playCard(*aimed, action);
        return;
    }
    firePlainShot(*aimed);
    checkUnitState();
}

void netplateau::armDefence(int card) {
    if (playerTurn == playerTurnEnum::playerTwo && P1oppoDefenseCard > 0) {
        sceneRefs::setShown(btCarteJ1, true);
        afficheCarteJ1(P1oppoDefenseCard);
        activeDefenseCard = std::exchange(P1oppoDefenseCard, -1);
    }
    if (playerTurn == playerTurnEnum::playerOne && P2oppoDefenseCard > 0) {
        sceneRefs::setShown(btCarteJ2, true);
        afficheCarteJ2(P2oppoDefenseCard);
        disableInGameCard(card);
        RemoveCard(card);
        activeDefenseCard = std::exchange(P2oppoDefenseCard, -1);
    }
}

// An armed defence answers the action: it may turn it aside, change the card, or stop it.
bool netplateau::defenceStops(engine::GameObject*& aimed, const Action& action) {
    const int defence = std::exchange(activeDefenseCard, -1);
    const kwCase* cell = aimed->getComponent<kwCase>();
    if (defence < 0 || !cell || cell->Attacked) return false;
    const std::vector<defResponseData> responses = reponseDefense(defence, *aimed, action.card, action.random[2]);
    if (responses.empty()) return false;
    const defResponseData& response = responses.front();
    if (response.attackTile && response.attackTile->getComponent<kwCase>()) aimed = response.attackTile.get();
    playedCardId = response.cardID;
    if (response.Continue) return false;
    nombreDeCoupsJoues += 1;
    lastShotIsHit = false;
    lastShotIsDestroyed = false;
    checkUnitState();
    treatingAttack = false;
    CaseAttaquee.clear();
    ReleaseTile(*aimed);
    isTile = nullptr;
    return true;
}

void netplateau::playCard(engine::GameObject& tile, const Action& action) {
    if (playerTurn == playerTurnEnum::playerOne) {
        disableInGameCard(playedCardId);
        RemoveCard(playedCardId);
    } else {
        sceneRefs::setShown(btCarteJ2, true);
        afficheCarteJ2(playedCardId);
    }
    netPrebakedRand = action.random;
    playedCardById(tile, playedCardId);
}

void netplateau::firePlainShot(engine::GameObject& tile) {
    kwCase& cell = *tile.getComponent<kwCase>();
    isTile = tile;
    CaseAttaquee = tile.name();
    showTarget(tile);
    ShotResolver rules = shotResolver();
    const ShotOutcome shot = rules.shoot(boardOwner(cell), cellIndex(cell));
    if (shot.result == ShotResult::Void) {
        ReleaseTile(tile);  // fired at already: it counts nothing and the same side fires again
        return;
    }
    kwUnits* unit = applyShot(rules, shot, cell);
    if (soundManager::Instance) soundManager::Instance->playFXSound(soundManager::Instance->expfire);
    lastShotIsHit = shot.hit();
    lastShotIsDestroyed = false;
    if (shot.hit()) hitUnit(shot, unit);
    launchShell(tile);
}

void netplateau::hitUnit(const ShotOutcome& shot, kwUnits* unit) {
    CaseUnitHit = true;
    lastShotIsHit = true;
    if (!unit || shot.result != ShotResult::Destroyed) return;
    lastShotIsDestroyed = true;
    if (playerTurn == playerTurnEnum::playerTwo)
        OpponentNbrDestroyedUnit += 1;
    else
        nbrDestroyedUnit += 1;
    startCoroutine(showDestroyedUnit(unit->gameObject()));
}

bool netplateau::admitsAttack(bool fromThisDevice, const std::string& tile, int card) const {
    const bool started = localUnitsOK && remoteUnitsOK;
    const bool inPlay = gameState == gameStateEnum::Playing || gameState == gameStateEnum::Waiting;
    if (!started || !inPlay) return false;
    const playerTurnEnum sender = fromThisDevice ? playerTurnEnum::playerOne : playerTurnEnum::playerTwo;
    if (playerTurn != sender && !turnComingFor(fromThisDevice)) return false;
    LayoutBoard opponentBoard;
    opponentBoard.rowLetter = "K";
    opponentBoard.colLetter = "Q";
    opponentBoard.side = nbrCases;
    int row = 0, col = 0;
    if (!LayoutCodec::parseCell(tile, opponentBoard, row, col)) return false;
    return card == -1 || cardAllowed(fromThisDevice, card);
}

bool netplateau::cardAllowed(bool fromThisDevice, int card) const {
    if (!playWithCards || card < 0 || card >= cartesManager::kCardCount) return false;
    if (fromThisDevice) return currentCardsUsed == card;
    const bool usedBefore =
        std::find(opponentCardsPlayed_.begin(), opponentCardsPlayed_.end(), card) != opponentCardsPlayed_.end();
    return !usedBefore && static_cast<int>(opponentCardsPlayed_.size()) < opponentCardsAllowed_;
}
