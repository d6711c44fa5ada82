// The network battle's life: creation and start, the two players meeting, the turn shown every
// frame, the end, the departure of either player.
#include "battle/netplateau.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <spdlog/spdlog.h>

#include "battle/BattleJournal.h"
#include "battle/IaPlayerNet.h"
#include "battle/NetSend.h"
#include "battle/SceneRefs.h"
#include "network/TarvelPlayer.h"
#include "platform/core/Random.h"
#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/net/LanSession.h"
#include "platform/prefs/PreferencesStore.h"
#include "progression/scoreManager.h"
#include "records/PersistentManagerScript.h"
#include "services/quillmoorAds.h"
#include "ui/SimpleSceneLoad.h"
#include "ui/dialogs/DialogHasLeft.h"
#include "ui/dialogs/DialogIAplacing.h"
#include "ui/dialogs/DialogRetour.h"
#include "ui/dialogs/DialogWinLose.h"

namespace {

constexpr engine::Color kPlayerOneBanner{0, 118, 255, 255};
constexpr engine::Color kPlayerTwoBanner{255, 40, 40, 255};
constexpr std::size_t kMatchIdBytes = 16;
constexpr int kHighestRank = 5;

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }
std::string phrase(const std::string& name) { return engine::Engine::current().locale().get(name); }

// Turns each three bytes into four characters of six bits, so the 16 bytes give five full groups
// and one of a single byte: 24 characters, the last two of them padding.
std::string base64(const std::array<std::uint8_t, kMatchIdBytes>& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t chunk = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (left > 1) chunk |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (left > 2) chunk |= bytes[i + 2];
        for (std::size_t k = 0; k < 4; ++k) {
            // With one byte left, characters 0 and 1 carry its bits and 2 and 3 become '='; with
            // two left, only character 3 does.
            const bool padding = k > left;
            out += padding ? '=' : kAlphabet[(chunk >> (18 - 6 * k)) & 0x3f];
        }
    }
    return out;
}

// An index outside the list, such as a rank received from the other device with no picture here,
// leaves the image as it was.
void showRank(const engine::Ref<engine::GameObject>& image, const std::vector<engine::Sprite>& ranks, int index) {
    if (index >= 0 && index < static_cast<int>(ranks.size()))
        sceneRefs::showSprite(image, ranks[static_cast<std::size_t>(index)]);
}

}  // namespace

// The id marks this device's messages: a receiver that finds its own id in one ignores it.
// Dropping '=' and '+' leaves at most 22 of the 24 characters, one fewer for each '+' drawn.
std::string netplateau::makeMatchId() {
    std::array<std::uint8_t, kMatchIdBytes> bytes{};
    for (auto& b : bytes) b = static_cast<std::uint8_t>(engine::Random::range(0, 256));
    std::string id;
    for (const char c : base64(bytes))
        if (c != '=' && c != '+') id += c;
    return id;
}

void netplateau::awake() {
    GamePlateauManager::awake();
    // invoke finds these methods by name, as actionToCall and retrouMenu do below, so a name
    // changed here must change at its invoke calls too.
    bindInvokable("retryBufferedAttack", &netplateau::retryBufferedAttack);
    bindInvokable("winByDisconnection", &netplateau::winByDisconnection);
    bindInvokable("goToMenu", &netplateau::goToMenu);
    bindInvokable("expirePendingShot", &netplateau::expirePendingShot);
    bindInvokable("retryEarlyAttack", &netplateau::retryEarlyAttack);
    onlineGaming = true;
    localMulti = true;
    engine::registerNewest(Instance, *this);
    mainCamera = engine::Camera::main();
    cardAutoPlayin = false;
    playedCardId = -1;
    matchId = makeMatchId();
}

void netplateau::start() {
    stopHomeMusic();
    if (!mainCamera) mainCamera = engine::Camera::main();
    setState(gameStateEnum::Position);
    nombreDeCoups = 1;
    nombreDeCoupsJoues = 0;
    nbrDestroyedUnit = 0;
    oppoPlayerType = oppoPlayerTypeEnum::human;
    if (gameStateText) gameStateText->text = phrase("placeUnits");
    dicoUnits = prefs().getString("dicoUnits", "");
    dicoCells = prefs().getString("dicoCells", "");
    dicoOrientation = prefs().getString("dicoOrientation", "");
    showRank(player1Img, rankList, prefs().getInt("rkcoef", 0));
    PersistentManagerScript& record = PersistentManagerScript::get();
    record.isRevenge = false;
    if (record.playWithCards) {
        playWithCards = true;
        currentCardsLeft = prefs().getInt("rkcoef", 0);
        getCardsLeft();
    }
    sceneRefs::setShown(boutonStart, false);
    sceneRefs::setShown(boutonSave, false);
    sceneRefs::setShown(boutonRecup, false);
}

void netplateau::drawPlateauWhenReady() {
    if (Conteneur1 && !cellsListJ1.empty()) return;  // the boards exist: the players met already
    // One device alone draws, since two independent draws could name two different starters. The
    // word sent is from the host's own side, and WhoBeginsRec on the other device turns it round.
    if (isHostLocalPlayer) {
        playerTurn = engine::Random::value() < 0.5f ? playerTurnEnum::playerOne : playerTurnEnum::playerTwo;
        BattleJournal::recordFirstTurn(playerTurn);
        sendFirstTurn(playerTurn == playerTurnEnum::playerOne ? "playerOne" : "playerTwo");
    }
    if (Conteneur1) Plateaux(*Conteneur1);
    if (Conteneur2) Plateaux(*Conteneur2);
    sendPlayerInfo(prefs().getString("kWUserNkName", ""), prefs().getInt("rkcoef", 0));
}

void netplateau::sendFirstTurn(const std::string& playerTrn) {
    if (TarvelPlayer* local = netLocalPlayer("CmdWhoBegins")) local->CallCmdWhoBegins(playerTrn);
}

void netplateau::sendPlayerInfo(const std::string& nickname, int rank) {
    // matchId travels along so that SetOpponent can tell this device's own message from the
    // opponent's; without a local network player nothing is sent.
    if (TarvelPlayer* local = netLocalPlayer("CmdSendPlayerInfo"))
        local->CallCmdSendPlayerInfo(matchId, nickname, rank);
}

void netplateau::SetOpponent(const std::string& sentMatchId, const std::string& nickname, int rank) {
    if (sentMatchId == matchId) return;
    oppNickName = nickname;
    showRank(player2Img, rankList, rank);
    // A rank is also the number of cards its player may play in a battle.
    opponentCardsAllowed_ = std::clamp(rank, 0, kHighestRank);
}

// The flag is set before the host returns, so on either device a second first-turn message is
// refused by admitsFirstTurn. The host keeps the turn it drew.
void netplateau::WhoBeginsRec(const std::string& playTrn) {
    firstTurnReceived_ = true;
    if (isHostLocalPlayer) return;
    // Each device calls itself playerOne, so the host's "playerOne" means that the other side
    // begins here: it is stored as playerTwo, and "playerTwo" as playerOne.
    playerTurn = playTrn == "playerOne" ? playerTurnEnum::playerTwo : playerTurnEnum::playerOne;
    BattleJournal::recordFirstTurn(playerTurn);
}

// Accepts one of the two known words, once, and only while units are still being placed;
// WhoBeginsRec would take an unknown word for "playerTwo".
bool netplateau::admitsFirstTurn(const std::string& playerTrn) const {
    return (playerTrn == "playerOne" || playerTrn == "playerTwo") && !firstTurnReceived_ &&
           gameState == gameStateEnum::Position && !(localUnitsOK && remoteUnitsOK);
}

void netplateau::update() {
    // The change counts as over once playerTurn differs from the value saved at its start, or when
    // the battle has ended and the turn may not flip any more.
    if (turnChanging_ && (playerTurn != turnBeforeChange_ || gameState == gameStateEnum::GameOver))
        turnChanging_ = false;
    if (gameState != gameStateEnum::Playing) return;
    showTurn();
    const bool shotsLeft = nombreDeCoupsJoues < nombreDeCoups;
    if (!shotsLeft)
        startTurnChange();
    else if (playerTurn == playerTurnEnum::playerTwo && IaPlayerNet::Instance)
        IaPlayerNet::Instance->playTurn();
}

// The old turn is saved before the coroutine starts, so that update can see the flip whenever it
// comes. Resetting the shot count keeps the next frame from starting a second change while the
// first still waits.
void netplateau::startTurnChange() {
    turnChanging_ = true;
    turnBeforeChange_ = playerTurn;
    startCoroutine(changeTurn());
    nombreDeCoupsJoues = 0;
}

void netplateau::showTurn() {
    const bool mine = playerTurn == playerTurnEnum::playerOne;
    // A player without a nickname is named by the turn instead of a blank banner.
    const std::string name = mine ? prefs().getString("kWUserNkName", "") : oppNickName;
    if (gameStateText) gameStateText->text = !name.empty() ? name : phrase(mine ? "player1turn" : "player2turn");
    if (gameStateBg) gameStateBg->color = mine ? kPlayerOneBanner : kPlayerTwoBanner;
    sceneRefs::setShown(player1Img, mine);
    sceneRefs::setShown(radar, mine);
    sceneRefs::setShown(player2Img, !mine);
    sceneRefs::setShown(radarJ1, !mine);
}

// A battle with no loser goes to Playing; otherwise the state becomes GameOver before the result
// is recorded, so a repeated call that still finds a loser returns without scoring again.
void netplateau::checkUnitState() {
    const ShotResolver rules = shotResolver();
    const bool ownLost = rules.lost(playerTurnEnum::playerOne);
    const bool opponentLost = rules.lost(playerTurnEnum::playerTwo);
    if (!ownLost && !opponentLost) {
        setState(gameStateEnum::Playing);
        return;
    }
    if (gameState == gameStateEnum::GameOver) return;  // credited once
    quillmoorAds::hideBanner();
    setState(gameStateEnum::GameOver);
    // Own loss is tested first: if both sides are lost at once, this device records a defeat.
    if (ownLost)
        endMatch("oppoPlayer", "playerLoses", false);
    else
        endMatch("Player1", "playerWins", true);
}

// The score is recorded at once while the dialog waits in showResult; its text is set beforehand
// so that it is ready when the dialog opens.
void netplateau::endMatch(const std::string& winner, const std::string& phraseName, bool won) {
    prefs().setString("lastWinner", winner);
    if (DialogWinLose::Instance && DialogWinLose::Instance->winLoseText)
        DialogWinLose::Instance->winLoseText->text = phrase(phraseName);
    startCoroutine(showResult());
    if (scoreManager::Instance) scoreManager::Instance->winLose(won, nbrDestroyedUnit, "HUM", localMulti);
}

engine::Task netplateau::showResult() {
    sceneRefs::setShown(boutonRetour, false);
    co_await engine::wait(2.5);
    if (DialogWinLose::Instance) DialogWinLose::Instance->Show();
}

// Clears what the departure makes useless and opens the notice; it neither ends the battle nor
// scores it, which actionToCall does.
void netplateau::oppHasLeft() {
    quillmoorAds::hideBanner();
    PersistentManagerScript::get().isRevenge = false;
    for (const auto* button : {&boutonRevanche, &boutonStart, &boutonSave, &boutonRecup})
        sceneRefs::setShown(*button, false);
    // The opponent's placement will never come: its wait must not cover the result.
    if (DialogIAplacing* placing = DialogIAplacing::Instance.get(); placing && placing->isVisible()) placing->Close();
    if (DialogHasLeft::Instance) DialogHasLeft::Instance->Show();
}

// A battle left unfinished by the opponent is won here, and counted once: in the statistic of
// the battle's own mode only.
void netplateau::actionToCall() {
    if (gameState == gameStateEnum::GameOver) return;
    // Set before the 0.2 second delay, so that a second call in the meantime stops at the check
    // above and the win is scored once.
    setState(gameStateEnum::GameOver);
    invoke("winByDisconnection", 0.2);
}

// Does the work of endMatch for a win, but opens the dialog at once instead of after showResult's
// wait.
void netplateau::winByDisconnection() {
    prefs().setString("lastWinner", "Player1");
    if (DialogWinLose::Instance && DialogWinLose::Instance->winLoseText)
        DialogWinLose::Instance->winLoseText->text = phrase("playerWins");
    if (DialogWinLose::Instance) DialogWinLose::Instance->Show();
    if (scoreManager::Instance) scoreManager::Instance->winLose(true, nbrDestroyedUnit, "HUM", localMulti);
}

void netplateau::retrouMenu() {
    thisPlayerInitQuit = true;
    quillmoorAds::hideBanner();
    if (DialogRetour::Instance) DialogRetour::Instance->Show();
    PersistentManagerScript::get().isRevenge = false;
    if (networkManager) {
        engine::destroy(*networkManager);
        engine::LanSession::Shutdown();
    }
    invoke("goToMenu", 1.1);
}

void netplateau::goToMenu() { SimpleSceneLoad::loadThroughLoader("MainMenu"); }
