// The online battle's own steps: the master's part, the cost and the flag of a started battle,
// the liveness ping, the departure of either player and the way out through the room service.
#include "battle/oNetplateau.h"

#include <string>

#include "battle/SceneRefs.h"
#include "network/extOnline.h"
#include "network/oNetPlayer.h"
#include "platform/core/Singleton.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "progression/scoreManager.h"
#include "records/PersistentManagerScript.h"
#include "ui/SimpleSceneLoad.h"
#include "ui/dialogs/DialogHasLeft.h"
#include "ui/dialogs/DialogIAplacing.h"
#include "ui/dialogs/DialogQuitGame.h"
#include "ui/dialogs/DialogRetour.h"

namespace {

constexpr const char* kBattleUnderWay = "kwHQbEG";
constexpr const char* kBattleLevel = "kwHQbEGLvl";
constexpr int kOnlineBattleLevel = 55;  // what the abandoned-battle penalty reads as "online"
constexpr double kFirstPing = 2.0, kPingPeriod = 11.0, kPingAnswerWait = 1.0;
constexpr double kLeaveDelay = 1.1;  // the departure notice goes out before the link closes

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }

}  // namespace

void oNetplateau::awake() {
    netplateau::awake();
    bindInvokable("sendStatusInfo", &oNetplateau::sendStatusInfo);
    bindInvokable("checkP2IsAlive", &oNetplateau::checkP2IsAlive);
    bindInvokable("leaveToMenu", &oNetplateau::leaveToMenu);
    localMulti = false;
    actionRetryDelay = 0.1;
    engine::registerNewest(Instance, *this);
}

void oNetplateau::start() {
    netplateau::start();
    isHostLocalPlayer = extOnline::isMasterClient();
    invokeRepeating("sendStatusInfo", kFirstPing, kPingPeriod);
    prefs().setInt(kBattleUnderWay, 0);
}

void oNetplateau::sendFirstTurn(const std::string& playerTrn) {
    if (onlineNetPlayer) onlineNetPlayer->CmdWhoBegins(playerTrn);
}

void oNetplateau::sendPlayerInfo(const std::string& nickname, int rank) {
    if (onlineNetPlayer) onlineNetPlayer->CmdSendPlayerInfo(matchId, nickname, rank);
}

void oNetplateau::sendPlacement(const std::string& units, const std::string& cells, const std::string& orient) {
    if (onlineNetPlayer) onlineNetPlayer->CmdSendUnitPlacement(matchId, units, cells, orient);
}

// From here the battle is this player's: it costs its MP, and leaving it before the end is charged.
void oNetplateau::placementConfirmed() {
    if (scoreManager::Instance) scoreManager::Instance->RemoveMPs(1);
    prefs().setInt(kBattleUnderWay, 1);
    prefs().setInt(kBattleLevel, kOnlineBattleLevel);
    prefs().save();
}

// Sent to the other device and resolved here at once: nothing comes back to this one.
void oNetplateau::AttackCase(engine::GameObject& tile) {
    const std::array<int, 3> random = preBakedRandom();
    CardAttackRndm1 = random[0];
    CardAttackRndm2 = random[1];
    CardAttackRndm3 = random[2];
    if (treatingAttack) return;
    const int card = currentCardsUsed.value_or(-1);
    if (onlineNetPlayer)
        onlineNetPlayer->CmdSendAttackCell(tile.name(), card, CardAttackRndm1, CardAttackRndm2, CardAttackRndm3);
    netAttackCase(tile.name(), card, CardAttackRndm1, CardAttackRndm2, CardAttackRndm3);
}

void oNetplateau::checkUnitState() {
    netplateau::checkUnitState();
    if (gameState == gameStateEnum::GameOver) prefs().setInt(kBattleUnderWay, 0);
}

void oNetplateau::sendStatusInfo() {
    if (onlineNetPlayer) onlineNetPlayer->CmdChkPlayerStatus();
    invoke("checkP2IsAlive", kPingAnswerWait);
}

void oNetplateau::checkP2IsAlive() {
    DialogHasLeft* hasLeft = DialogHasLeft::Instance.get();
    const bool told = hasLeft && hasLeft->isVisible();
    if (engine::Time::timeSinceLevelLoad() - p2IsAlive < p2IsAliveLimit) {
        if (told) hasLeft->justClose();
        opponentGone_ = false;
        return;
    }
    cancelInvokeLeft();
    if (DialogIAplacing* placing = DialogIAplacing::Instance.get(); placing && placing->isVisible()) placing->Close();
    if (!told) oppHasLeft();
}

void oNetplateau::cancelInvokeLeft() {
    cancelInvoke("checkP2IsAlive");
    cancelInvoke("sendStatusInfo");
}

void oNetplateau::oppHasLeft() {
    if (opponentGone_) return;
    opponentGone_ = true;
    netplateau::oppHasLeft();
}

// Closing the departure notice: a battle this player started and did not finish is won, any
// other leads home.
void oNetplateau::actionToCall() {
    if (prefs().getInt(kBattleUnderWay, 0) != 1) {
        exitGame();
        return;
    }
    netplateau::actionToCall();
}

void oNetplateau::dropOpponent() {
    cancelInvokeLeft();
    oppHasLeft();
    extOnline::LeaveRoom();
}

void oNetplateau::retrouMenu() {
    if (prefs().getInt(kBattleUnderWay, 0) != 0) {
        if (DialogQuitGame::Instance) DialogQuitGame::Instance->Show();
        const int amount = scoreManager::Instance ? scoreManager::Instance->loseAmount("HUM", 0) : 0;
        if (xpLoseAmount) xpLoseAmount->text = std::to_string(amount);
        return;
    }
    cancelInvokeLeft();
    actionToCall();
}

// The flag of a started battle stays as it is: quitting one is charged at the next start.
void oNetplateau::exitGame() {
    if (isInvoking("leaveToMenu")) return;
    cancelInvokeLeft();
    if (DialogRetour::Instance) DialogRetour::Instance->Show();
    if (onlineNetPlayer) onlineNetPlayer->CmdHasLeftRoom();
    PersistentManagerScript::get().isRevenge = false;
    invoke("leaveToMenu", kLeaveDelay);
}

void oNetplateau::leaveToMenu() {
    extOnline::LeaveRoom();
    SimpleSceneLoad::loadThroughLoader("MainMenu");
}
