/*
 * Runs a battle against the computer, from the placing of both fleets to the win or lose dialog.
 * Once player one's placement is accepted, the computer's units are dropped at random until they
 * all stand, both layouts go into the journal and the state becomes Playing. From then on update
 * hands out the turns, while an attack goes through a defence card, an attack card or a plain
 * shot. The state is the gate between the two: an attack sets it to Waiting, and checkUnitState
 * puts it back to Playing or ends the match. CaseAttaquee holds the cell under attack and keeps a
 * second attack out until it is empty again.
 */
#include "battle/plateau.h"

#include <algorithm>
#include <utility>

#include <spdlog/spdlog.h>

#include "battle/BattleJournal.h"
#include "battle/IaPlayer.h"
#include "battle/LayoutCodec.h"
#include "battle/SceneRefs.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "platform/core/Random.h"
#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/prefs/PreferencesStore.h"
#include "progression/scoreManager.h"
#include "records/PersistentManagerScript.h"
#include "ui/SimpleSceneLoad.h"
#include "ui/dialogs/DialogIAplacing.h"
#include "ui/dialogs/DialogPostion.h"
#include "ui/dialogs/DialogQuitGame.h"
#include "ui/dialogs/DialogRetour.h"
#include "ui/dialogs/DialogWinLose.h"
#include "ui/sound/soundManager.h"
#include "ui/tutorial.h"

namespace {

constexpr engine::Color kPlayerOneBanner{0, 118, 255, 255};
constexpr engine::Color kPlayerTwoBanner{255, 40, 40, 255};

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }
std::string phrase(const std::string& name) { return engine::Engine::current().locale().get(name); }

// Accepts a null dialog. The visibility test matters because AIPlacementUnits comes here again on
// each retry, while its dialog may still be up.
void showUnlessVisible(Dialog* dialog) {
    if (dialog && !dialog->isVisible()) dialog->Show();
}

// Destroys the named unit and takes it out of its list.
void removeUnit(std::vector<engine::Ref<engine::GameObject>>& units, const std::string& name) {
    // Empty references in the list are skipped, and a name that isn't found leaves the list as it
    // was. The object is destroyed before the erase, since the erase invalidates the iterator that
    // leads to it.
    auto it = std::find_if(units.begin(), units.end(), [&name](const auto& o) { return o && o->name() == name; });
    if (it == units.end()) return;
    engine::destroy(**it);
    units.erase(it);
}

void destroyObject(const engine::Ref<engine::GameObject>& object) {
    if (object) engine::destroy(*object);
}

}  // namespace

void plateau::awake() {
    GamePlateauManager::awake();
    // checkIsIAPositioned schedules its retry by this name, so the string here and the one given
    // to invoke must stay the same.
    bindInvokable("AIPlacementUnits", &plateau::AIPlacementUnits);
    onlineGaming = false;
    localMulti = false;
    engine::registerNewest(Instance, *this);
    mainCamera = engine::Camera::main();
    playedCardId = -1;
    cardAutoPlayin = false;
}

void plateau::start() {
    stopHomeMusic();
    // A second try for the case where no main camera could be found yet in awake.
    if (!mainCamera) mainCamera = engine::Camera::main();
    nombreDeCoupsJoues = 0;
    nbrDestroyedUnit = 0;
    setState(gameStateEnum::Position);
    playerTurn = playerTurnEnum::playerOne;
    oppoPlayerType = oppoPlayerTypeEnum::machine;
    // One counted shot per turn: update passes the turn as soon as nombreDeCoupsJoues reaches this
    // number.
    nombreDeCoups = 1;
    lastShotIsHit = false;
    if (Conteneur1) Plateaux(*Conteneur1);
    if (Conteneur2) Plateaux(*Conteneur2);
    if (gameStateText) gameStateText->text = phrase("placeUnits");
    dicoUnits = prefs().getString("dicoUnits", "");
    dicoCells = prefs().getString("dicoCells", "");
    dicoOrientation = prefs().getString("dicoOrientation", "");
    const PersistentManagerScript& record = PersistentManagerScript::get();
    // Has to happen before the placement, which walks the same unit lists.
    if (record.IA_Level <= 1) removeOneCellUnits();
    if (record.playWithCards) {
        playWithCards = true;
        // The stored number that gives the cards left also picks player one's insignia in
        // showInsignia: 3 means three cards here and rankList[3] there.
        currentCardsLeft = prefs().getInt("rkcoef", 0);
        getCardsLeft();
    }
    showInsignia(record.IA_Level);
    // Placing units is not yet a battle under way: while this is 0, retrouMenu leaves without
    // asking. demarrer sets it to 1.
    prefs().setInt("kwHQbEG", 0);
    prefs().save();
}

// At levels 0 and 1 each side plays with one unit fewer. The two counters are set along with the
// lists because update ends the battle when either reaches zero.
void plateau::removeOneCellUnits() {
    removeUnit(gameUnitsList, "VBL_1d");
    destroyObject(uneCase);
    removeUnit(AiGameUnitsList, "VBL_2d");
    destroyObject(uneCaseJ1);
    totalP1UnitsLeft = totalP2UnitsLeft = 5;
}

void plateau::showInsignia(int level) {
    auto showRank = [this](const engine::Ref<engine::GameObject>& image, int index) {
        // An index outside rankList leaves the image as it is.
        if (index >= 0 && index < static_cast<int>(rankList.size()))
            sceneRefs::showSprite(image, rankList[static_cast<std::size_t>(index)]);
    };
    showRank(player1Img, prefs().getInt("rkcoef", 0));
    // Level 0 shows rank 0, level 1 rank 3 and level 2 rank 5.
    showRank(player2Img, level == 0 ? 0 : 2 * level + 1);
}

// The fleet counters are looked at before the state, so an empty one forces GameOver whatever the
// state was. Turns run in Playing alone, which keeps the computer from firing while an attack is
// being resolved.
void plateau::update() {
    if (totalP1UnitsLeft <= 0 || totalP2UnitsLeft <= 0) {
        setState(gameStateEnum::GameOver);
        return;
    }
    if (gameState != gameStateEnum::Playing) return;
    showTurn();
    // With one shot per turn, 0 played leaves the side free to fire and 1 played passes the turn.
    // A void shot is not counted, so the same side stays in play.
    const bool shotsLeft = nombreDeCoupsJoues < nombreDeCoups;
    if (!shotsLeft)
        startCoroutine(changeTurn());
    else if (playerTurn == playerTurnEnum::playerTwo && IaPlayer::Instance)
        IaPlayer::Instance->playTurn();
}

// The player's nickname; a player who has not chosen one yet sees "your turn" instead of a blank.
std::string plateau::playerOneBanner() {
    const std::string nickname = prefs().getString("kWUserNkName", "");
    return nickname.empty() ? phrase("player1turn") : nickname;
}

void plateau::showTurn() {
    const bool mine = playerTurn == playerTurnEnum::playerOne;
    if (gameStateText) gameStateText->text = mine ? playerOneBanner() : phrase("player2turn");
    if (gameStateBg) gameStateBg->color = mine ? kPlayerOneBanner : kPlayerTwoBanner;
    sceneRefs::setShown(player1Img, mine);
    sceneRefs::setShown(radar, mine);
    sceneRefs::setShown(player2Img, !mine);
    sceneRefs::setShown(radarJ1, !mine);
}

// The battle is flagged as under way after the placement has been accepted, never on a refused
// start. From then on retrouMenu shows the quit dialog and the loss instead of leaving directly.
void plateau::demarrer() {
    if (gameState != gameStateEnum::Position) return;
    if (!startPlacedBattle()) {
        showUnlessVisible(DialogPostion::Instance.get());
        return;
    }
    if (tutorial::Instance) tutorial::Instance->hideTuto();
    prefs().setInt("kwHQbEG", 1);
    prefs().setInt("kwHQbEGLvl", PersistentManagerScript::get().IA_Level);
    prefs().save();
}

bool plateau::startPlacedBattle() {
    // The order counts: the cell tables are filled after checkUnitPosition has found nothing to
    // object to, and recordLayouts later reads player one's layout from them. The state stays at
    // Position until checkIsIAPositioned is satisfied.
    if (gameState != gameStateEnum::Position || checkUnitPosition() || !setTilesWithRealUnitInfo()) return false;
    AIPlacementUnits();
    sceneRefs::setShown(boutonStart, false);
    sceneRefs::setShown(boutonSave, false);
    sceneRefs::setShown(boutonRecup, false);
    return true;
}

// One round of tries: each unit not yet positioned gets a random cell and orientation, for example
// K3Q7 for row 3 and column 7. Nothing here tests whether it fits; checkIsIAPositioned looks at
// the outcome and asks for another round, in which units already positioned keep their place.
void plateau::AIPlacementUnits() {
    showUnlessVisible(DialogIAplacing::Instance.get());
    for (const auto& object : AiGameUnitsList) {
        kwUnits* unit = object ? object->getComponent<kwUnits>() : nullptr;
        if (!unit || unit->positioned) continue;
        // Anchors in rows and columns 1 to 8: the footprints reach the last row and column.
        const int row = engine::Random::range(1, nbrCases);
        const int col = engine::Random::range(1, nbrCases);
        const bool left = engine::Random::value() > 0.5f;
        placeComputerUnit(*unit, "K" + std::to_string(row) + "Q" + std::to_string(col), left);
    }
    startCoroutine(checkIsIAPositioned());
}

// The unit settles on the cell through its trigger, as a dropped unit does.
void plateau::placeComputerUnit(kwUnits& unit, const std::string& cellName, bool left) {
    unit.standOn(cellName);
    unit.isLeftOriented = left;
    unit.unitCasePostion = cellName;
    unit.applyShadowDepth();
}

engine::Task plateau::checkIsIAPositioned() {
    // Leaves the triggers time to mark the units as positioned before they are counted.
    co_await engine::wait(0.2);
    const bool allPlaced =
        std::all_of(AiGameUnitsList.begin(), AiGameUnitsList.end(), [](const engine::Ref<engine::GameObject>& o) {
            const kwUnits* u = o ? o->getComponent<kwUnits>() : nullptr;
            // An empty reference or an object without kwUnits counts as placed; otherwise it would
            // keep the rounds going without end.
            return !u || u->positioned;
        });
    if (!allPlaced) {
        invoke("AIPlacementUnits", 0.5);
        co_return;
    }
    // The layouts and the first turn are recorded before the state becomes Playing, the point from
    // which update runs the turns.
    recordLayouts();
    deactivateAIUnits();
    if (DialogIAplacing::Instance) DialogIAplacing::Instance->Close();
    moveCam();
    setState(gameStateEnum::Playing);
    if (!playWithCards) co_return;
    sceneRefs::setShown(btCarteJ1, true);
    boutonsCarteCtrl(true);  // player one may open the battle with a card
}

// An attack a side makes: its three values are drawn once, here, so that the cell, the card and
// the values alone decide what it does.
// Player one's from the cell-to-unit table the start filled, the computer's from its units.
void plateau::recordLayouts() {
    std::vector<LayoutEntry> own, computer;
    for (const auto& [cell, unit] : UnitsInCell) {
        const bool* left = UnitsOrientation.find(unit);
        // A unit with no entry in the orientation table is recorded as not left oriented.
        own.push_back({unit, cell, left && *left});
    }
    for (const auto& object : AiGameUnitsList)
        if (const kwUnits* unit = object ? object->getComponent<kwUnits>() : nullptr)
            computer.push_back({unit->name(), unit->unitCasePostion, unit->isLeftOriented});
    for (const playerTurnEnum side : {playerTurnEnum::playerOne, playerTurnEnum::playerTwo}) {
        const LayoutStrings layout = LayoutCodec::encode(side == playerTurnEnum::playerOne ? own : computer);
        BattleJournal::recordLayout(side, layout.units, layout.cells, layout.orientations);
    }
    BattleJournal::recordFirstTurn(playerTurn);
}

void plateau::AttackCase(engine::GameObject& tile) {
    // Tested before anything is drawn or recorded, so a refused attack leaves no trace in the
    // journal.
    if (!canAttack(tile)) return;
    playAction(tile, preBakedRandom());
}

// The one place here that records an action. The values are stored in netPrebakedRand before the
// attack is resolved because the defence reads its value from there, as do the shots a card makes
// through internAttackCase, which add no journal entry of their own.
void plateau::playAction(engine::GameObject& tile, const std::array<int, 3>& values) {
    BattleJournal::recordAction(playerTurn, tile.name(), playedCardId, values[0], values[1], values[2]);
    netPrebakedRand = values;
    resolveAttack(tile);
}

bool plateau::canAttack(engine::GameObject& tile) const {
    if (!CaseAttaquee.empty() && !cardAutoPlayin) return false;  // an attack is still in progress
    return gameState != gameStateEnum::GameOver && tile.getComponent<kwCase>();
}

// Settles an attack in a fixed order: the defence is armed and answers first, then the card is
// played, or a plain shot is fired if there is none. The test is repeated because internAttackCase
// comes straight here without passing through AttackCase.
void plateau::resolveAttack(engine::GameObject& tile) {
    if (!canAttack(tile)) return;
    // Kept aside because the defence's response may replace playedCardId, while the defence itself
    // must be given the card the attacker chose.
    const int id = playedCardId;
    boutonsCarteCtrl(false);
    setState(gameStateEnum::Waiting);
    armDefenceCards(id);
    engine::GameObject* aimed = &tile;
    // An armed defence answers one attack only; on a cell fired at already it is lost unused.
    const int defence = std::exchange(activeDefenseCard, -1);
    std::vector<defResponseData> responses;
    if (defence >= 0 && !tile.getComponent<kwCase>()->Attacked)
        responses = reponseDefense(defence, tile, id, netPrebakedRand[2]);
    if (!responses.empty()) {
        const defResponseData& response = responses.front();
        // The defence can move the attack to another object if that one is a cell; otherwise the
        // original tile stays the target. This is what makes the kwCase lookup before the plain
        // shot sure to find one.
        if (response.attackTile && response.attackTile->getComponent<kwCase>()) aimed = response.attackTile.get();
        // The response may swap the card or take it away: a negative number turns the attack into
        // a plain shot.
        playedCardId = response.cardID;
        if (!response.Continue) {
            spendShot();
            return;
        }
    }
    if (playedCardId >= 0) {
        playCard(*aimed);
        return;
    }
    firePlainShot(*aimed, *aimed->getComponent<kwCase>());
    checkUnitState();
}

// Brings out the defence of the side under attack: player one's when the computer fires, player
// two's when player one does. Numbers of 0 or less mean that no defence is armed, and the slot
// goes back to -1 so that the card serves once.
void plateau::armDefenceCards(int cardId) {
    if (P1oppoDefenseCard > 0 && playerTurn == playerTurnEnum::playerTwo) {
        sceneRefs::setShown(btCarteJ1, true);
        afficheCarteJ1(P1oppoDefenseCard);
        activeDefenseCard = P1oppoDefenseCard;
        P1oppoDefenseCard = -1;
    }
    if (P2oppoDefenseCard > 0 && playerTurn == playerTurnEnum::playerOne) {
        sceneRefs::setShown(btCarteJ2, true);
        afficheCarteJ2(P2oppoDefenseCard);
        // The attacker's card meets the defence: it is spent whatever the defence does to it.
        disableInGameCard(cardId);
        RemoveCard(cardId);
        activeDefenseCard = P2oppoDefenseCard;
        P2oppoDefenseCard = -1;
    }
}

// An attack stopped by a defence still uses up the turn's shot. checkUnitState returns the state
// to Playing, and emptying CaseAttaquee lets canAttack accept the next attack.
void plateau::spendShot() {
    nombreDeCoupsJoues += 1;
    lastShotIsHit = false;
    lastShotIsDestroyed = false;
    checkUnitState();
    CaseAttaquee.clear();
}

void plateau::playCard(engine::GameObject& tile) {
    if (playerTurn == playerTurnEnum::playerOne) {
        disableInGameCard(playedCardId);
        RemoveCard(playedCardId);
    }
    playedCardById(tile, playedCardId);
}

// The rules decide the outcome first, then applyShot carries it over to the cell and returns the
// unit concerned, which may be null. The shell is launched for a hit and for a miss, but not for a
// void shot.
void plateau::firePlainShot(engine::GameObject& tile, kwCase& cell) {
    isTile = tile;
    CaseAttaquee = tile.name();
    showTarget(tile);
    ShotResolver rules = shotResolver();
    const ShotOutcome shot = rules.shoot(boardOwner(cell), cellIndex(cell));
    if (shot.result == ShotResult::Void) {
        ReleaseTile(tile);  // a void shot: it counts nothing and the side fires again
        return;
    }
    kwUnits* unit = applyShot(rules, shot, cell);
    if (soundManager::Instance) soundManager::Instance->playFXSound(soundManager::Instance->expfire);
    if (shot.hit()) {
        hitUnit(shot, unit);
    } else {
        lastShotIsDestroyed = false;
        // On plain shots lastShotIsHit follows the computer's fire: hitUnit sets it on a hit and
        // this line clears it on a miss. Player one's shots leave it alone.
        if (playerTurn == playerTurnEnum::playerTwo) lastShotIsHit = false;
    }
    launchShell(tile);
}

// Without a unit, the hit is flagged but no counter moves. Each counter belongs to the side that
// fires: totalP2UnitsLeft drops when the computer destroys a unit, so it tells how many it still
// has to destroy. From 5, five destroyed units bring it to 0 and update ends the battle.
void plateau::hitUnit(const ShotOutcome& shot, kwUnits* unit) {
    CaseUnitHit = true;
    if (!unit) return;
    lastShotIsDestroyed = false;
    const bool computerFires = playerTurn == playerTurnEnum::playerTwo;
    if (computerFires && oppoPlayerType == oppoPlayerTypeEnum::machine) {
        lastShotIsHit = true;
        // The hit is reported first, and a unit it destroyed is then passed to
        // resetDestroyedUnits.
        tellComputerOfHit(*unit);
    }
    if (shot.result != ShotResult::Destroyed) return;
    lastShotIsDestroyed = true;
    if (computerFires) {
        if (IaPlayer::Instance) IaPlayer::Instance->resetDestroyedUnits(*unit);
        totalP2UnitsLeft -= 1;
    } else {
        nbrDestroyedUnit += 1;
        totalP1UnitsLeft -= 1;
    }
    startCoroutine(showDestroyedUnit(unit->gameObject()));
    checkUnitState();
}

// Gives the computer player the unit it hit and the index of the cell. If the cell is not in
// plateauTilesKeys, the previous index stays.
void plateau::tellComputerOfHit(kwUnits& unit) {
    IaPlayer* computer = IaPlayer::Instance.get();
    if (!computer) return;
    computer->unitHit = unit;
    computer->IaLastHitList.set(&unit, engine::Ref<kwUnits>(unit));
    const auto index = plateauTilesKeys.find(isTile ? isTile->name() : CaseAttaquee);
    if (index != plateauTilesKeys.end()) computer->lastShotHitInt = index->second;
}

// A card's own shots resolve with the values of the action that played it.
void plateau::internAttackCase(engine::GameObject& tile) { resolveAttack(tile); }

// Asks the rules, not the counters, whether a side has lost. It also ends an attack that leaves
// both sides standing, since this is where Waiting turns back into Playing. On a loss the flag of
// a battle under way is cleared, and the same save covers the winner written by endMatch.
void plateau::checkUnitState() {
    setState(gameStateEnum::Waiting);
    const ShotResolver rules = shotResolver();
    const bool playerOneLost = rules.lost(playerTurnEnum::playerOne);
    const bool playerTwoLost = rules.lost(playerTurnEnum::playerTwo);
    if (!playerOneLost && !playerTwoLost) {
        setState(gameStateEnum::Playing);
        return;
    }
    setState(gameStateEnum::GameOver);
    if (playerOneLost) endMatch("oppoPlayer", "playerLoses", false);
    if (playerTwoLost) endMatch("Player1", "playerWins", true);
    prefs().setInt("kwHQbEG", 0);
    prefs().save();
}

// The dialog's text is set at once, although showDialog brings it up 2.5 seconds later. The score
// is given the number of units player one destroyed, whichever side won.
void plateau::endMatch(const std::string& winner, const std::string& phraseName, bool won) {
    prefs().setString("lastWinner", winner);
    if (DialogWinLose::Instance && DialogWinLose::Instance->winLoseText)
        DialogWinLose::Instance->winLoseText->text = phrase(phraseName);
    startCoroutine(showDialog());
    if (scoreManager::Instance) scoreManager::Instance->winLose(won, nbrDestroyedUnit, "IA", localMulti);
}

engine::Task plateau::showDialog() {
    sceneRefs::setShown(boutonRetour, false);
    co_await engine::wait(2.5);
    if (DialogWinLose::Instance) DialogWinLose::Instance->Show();
}

// With a battle under way this does not leave: it asks first and shows what quitting would cost at
// the current level. Otherwise it goes straight to the menu.
void plateau::retrouMenu() {
    if (prefs().getInt("kwHQbEG", 0) == 0) {
        exitGame();
        return;
    }
    if (DialogQuitGame::Instance) DialogQuitGame::Instance->Show();
    const int amount =
        scoreManager::Instance ? scoreManager::Instance->loseAmount("IA", PersistentManagerScript::get().IA_Level) : 0;
    if (xpLoseAmount) xpLoseAmount->text = std::to_string(amount);
}

void plateau::exitGame() {
    if (DialogRetour::Instance) DialogRetour::Instance->Show();
    SimpleSceneLoad::loadThroughLoader("MainMenu");
}
