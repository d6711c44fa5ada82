/*
 * Builds the two boards cell by cell, passes the turn between the sides and slides the camera to
 * the board about to be fired on. changeTurn drives a turn: it waits, flips playerTurn, resets the
 * shot counters and calls moveCam, which repeats moveCamera until stopCam cancels it. Names tie
 * the rest together: cells are registered as R3C4 or K3Q4, and cells, units and status icons are
 * looked up by such strings.
 */
#include "battle/GamePlateauManager.h"

#include <spdlog/spdlog.h>

#include "battle/SceneRefs.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"

namespace {

void setOutlineEnabled(const engine::Ref<engine::GameObject>& unit, bool enabled) {
    if (!unit) return;
    if (auto* outline = unit->getComponent<engine::Collider2D>()) outline->setEnabled(enabled);
}

}  // namespace

// Delayed and repeated calls refer to these methods by string, so a name used with invoke or
// invokeRepeating has to be bound here, with the same spelling, before it is scheduled.
void GamePlateauManager::awake() {
    bindInvokable("openYourTurnDialog", &GamePlateauManager::openYourTurnDialog);
    bindInvokable("closeYourTurnDialog", &GamePlateauManager::closeYourTurnDialog);
    bindInvokable("moveCamera", &GamePlateauManager::moveCamera);
    bindInvokable("launchAirStrike", &GamePlateauManager::launchAirStrike);
    bindInvokable("dropBomb", &GamePlateauManager::dropBomb);
}

void GamePlateauManager::setState(gameStateEnum next) {
    if (gameState == next) return;
    spdlog::debug("gameState {} -> {}", gameStateName(gameState), gameStateName(next));
    gameState = next;
}

void GamePlateauManager::Plateaux(engine::GameObject& Conteneur) {
    const bool firstBoard = Conteneur.name() == "Joueur1";
    const bool secondBoard = Conteneur.name() == "Joueur2";
    auto& registry = firstBoard ? cellsListJ1 : cellsListJ2;
    // A second build would put a second set of tiles over the first and register the same names
    // again, so a filled registry ends the call.
    if (!registry.empty()) {
        spdlog::warn("Board {} is already built", Conteneur.name());
        return;
    }
    const engine::Vec2 offset = secondBoard ? engine::Vec2{21, 12} : engine::Vec2{0, 0};
    const std::string rowLetter = secondBoard ? "K" : "R";
    const std::string colLetter = secondBoard ? "Q" : "C";
    int index = 0;
    for (int i = 0; i < nbrCases; ++i) {
        for (int j = 0; j < nbrCases; ++j) {
            // Alternates the two tile templates like a chessboard: cell (0, 0) takes template 1,
            // its direct neighbours template 0.
            tileChoice = (i + j + 1) % 2;
            // Lays the grid out as a diamond: a column step moves right and down, a row step left
            // and down. With the default sizes, i = j = 0 gives y 4 and z 8.5, and i = j = 8 gives
            // y -4 and z 0.5, so lower tiles have the smaller z.
            const float diagonal = step * static_cast<float>(i + j + 1);
            const engine::Vec3 at{offset.x + static_cast<float>(j - i), offset.y + YstartPosH - diagonal,
                                  static_cast<float>(nbrCases) - diagonal};
            const engine::Template& tile = BoardTileTemplates[static_cast<std::size_t>(tileChoice)];
            engine::GameObject& clone = tile.instantiate(at, &Conteneur);
            kwCase* cell = clone.getComponent<kwCase>();
            if (!cell) cell = &clone.addComponent<kwCase>();
            cell->ROW = i + 1;
            cell->COL = j + 1;
            cell->joueur2 = secondBoard;
            const std::string name = rowLetter + std::to_string(cell->ROW) + colLetter + std::to_string(cell->COL);
            clone.setName(name);
            registry.add(name, engine::Ref<kwCase>(cell));
            // Only the first board feeds the flat tile list, row by row: with nine columns R1C1
            // gets index 0 and R2C1 index 9.
            if (!firstBoard) continue;
            plateauTiles.push_back(name);
            plateauTilesKeys[name] = index++;
        }
    }
    // The start, save and restore buttons appear only with the second board, so build that one
    // last.
    if (!secondBoard) return;
    sceneRefs::setShown(boutonStart, true);
    sceneRefs::setShown(boutonSave, true);
    sceneRefs::setShown(boutonRecup, true);
}

engine::Task GamePlateauManager::changeTurn() {
    if (gameState == gameStateEnum::GameOver) co_return;
    setState(gameStateEnum::Waiting);
    co_await engine::wait(2.5);
    // The match may have ended during the wait: no turn follows the last shot.
    if (gameState == gameStateEnum::GameOver) co_return;
    // One shot per turn unless a card raises the number; the played count restarts with it.
    nombreDeCoups = 1;
    nombreDeCoupsJoues = 0;
    if (playerTurn == playerTurnEnum::playerTwo) {
        playerTurn = playerTurnEnum::playerOne;
        // The dialog opens 0.5 s from now and closes at 4.0 s, so it stays up for 3.5 s.
        invoke("openYourTurnDialog", 0.5);
        invoke("closeYourTurnDialog", 4.0);
        if (playWithCards) {
            getCardsLeft();
            sceneRefs::setShown(btCarteJ2, false);
            sceneRefs::setShown(btCarteJ1, true);
            boutonsCarteCtrl(true);
        }
    } else {
        playerTurn = playerTurnEnum::playerTwo;
        if (playWithCards) {
            sceneRefs::setShown(btCarteJ1, false);
            sceneRefs::setShown(btCarteJ2, true);
            boutonsCarteCtrl(true);
        }
    }
    setState(gameStateEnum::Playing);
    if (btCarteJ1Image) btCarteJ1Image->sprite = btCarteStaticImage;
    if (btCarteJ2Image) btCarteJ2Image->sprite = btCarteStaticImage;
    if (!targetHit.empty()) targetHit = {};
    // Comes after the flip of playerTurn, from which moveCam picks its target.
    moveCam();
}

void GamePlateauManager::openYourTurnDialog() { sceneRefs::setShown(yourTurn, true); }
void GamePlateauManager::closeYourTurnDialog() { sceneRefs::setShown(yourTurn, false); }

void GamePlateauManager::moveCam() {
    if (camMoving) return;  // a running move is not redirected
    movingCamIncremt = 0;
    const bool towardFirstBoard = playerTurn == playerTurnEnum::playerTwo;
    // The camera shows the target board, not the shooter's: on player two's turn it goes to the
    // origin, on player one's to (21, 12), the offset Plateaux gives the second board.
    targetPosition = towardFirstBoard ? engine::Vec3{0, 0, -10} : engine::Vec3{21, 12, -10};
    camPositionMoved = !towardFirstBoard;
    invokeRepeating("moveCamera", 0.2, 0.05);
    startCoroutine(stopCam());
}

void GamePlateauManager::moveCamera() {
    camMoving = true;
    if (mainCamera) {
        engine::Transform& t = mainCamera->transform();
        const float dt = engine::Time::deltaTime();
        // velocity is a member because smoothDamp carries the speed from one step to the next.
        t.setPosition(engine::smoothDamp(t.position(), targetPosition, velocity, smoothTime, dt));
    }
    movingCamIncremt += 1;
}

engine::Task GamePlateauManager::stopCam() {
    // Counted from moveCam, whose first step comes after 0.2 s; at one step per 0.05 s that leaves
    // time for about 48 steps.
    co_await engine::wait(2.6);
    cancelInvoke("moveCamera");
    camMoving = false;
}

void GamePlateauManager::stopHomeMusic() {
    if (engine::GameObject* music = engine::GameObject::find("musicManager")) engine::destroy(*music);
}

void GamePlateauManager::UpdateUnitsInCell(const std::string& CellName, const std::string& UnitName,
                                           bool isLeftOriented) {
    UnitsInCell.set(CellName, UnitName);
    UnitsOrientation.set(UnitName, isLeftOriented);
}

void GamePlateauManager::enableColliders() {
    for (const auto& unit : gameUnitsList) setOutlineEnabled(unit, true);
}

void GamePlateauManager::deactivateAIUnits() {
    for (const auto& unit : AiGameUnitsList) {
        if (!unit) continue;
        setOutlineEnabled(unit, false);
        sceneRefs::setRenderersEnabled(*unit, false);
    }
}

engine::Task GamePlateauManager::showDestroyedUnit(engine::Ref<engine::GameObject> Unit) {
    co_await engine::wait(1.0);
    // The unit may have been destroyed during the wait, so the reference is tested only now.
    if (!Unit) co_return;
    sceneRefs::setRenderersEnabled(*Unit, true);
    const engine::Ref<engine::GameObject> icon = statusIcon(Unit->name());
    sceneRefs::tint(icon, kwUnits::kInvalid);
    // The cross over the icon says it without the colour.
    if (icon)
        for (engine::GameObject* child : icon->children())
            if (child->name() == icon->name() + kDestroyedMarkSuffix) child->setActive(true);
}

// Matches the full object name, stem plus side suffix: TANK_2d gives troisCases1 and TANK_1d gives
// troisCases1J1. Any other name gives null, which showDestroyedUnit tests before it looks for the
// cross.
engine::Ref<engine::GameObject> GamePlateauManager::statusIcon(const std::string& unitName) const {
    struct Icons {
        const char* stem;
        const engine::Ref<engine::GameObject>* playerTwo;
        const engine::Ref<engine::GameObject>* playerOne;
    };
    const Icons table[] = {{"VBL", &uneCase, &uneCaseJ1},         {"VTB", &deuxCases1, &deuxCases1J1},
                           {"TRUCK", &deuxCases2, &deuxCases2J1}, {"TANK", &troisCases1, &troisCases1J1},
                           {"RL", &troisCases2, &troisCases2J1},  {"CANNON", &cinqCases, &cinqCasesJ1}};
    for (const Icons& icons : table) {
        const std::string stem = icons.stem;
        if (unitName == stem + "_2d") return *icons.playerTwo;
        if (unitName == stem + "_1d") return *icons.playerOne;
    }
    return nullptr;
}

kwCase* GamePlateauManager::findCell(const std::string& name) const {
    for (const auto* registry : {&cellsListJ1, &cellsListJ2, &parkingCells})
        if (const auto* cell = registry->find(name)) return cell->get();
    return nullptr;
}

// Searches player one's list first; an object with the right name but no kwUnits does not end the
// search.
kwUnits* GamePlateauManager::findUnit(const std::string& name) const {
    for (const auto* list : {&gameUnitsList, &AiGameUnitsList})
        for (const auto& unit : *list)
            if (unit && unit->name() == name)
                if (auto* u = unit->getComponent<kwUnits>()) return u;
    return nullptr;
}

// Goes by the name stored in the cells, so it works even when the unit object is gone. Parking
// slots keep their occupant. The occupation check runs once, after the last release.
void GamePlateauManager::releaseCellsOf(const std::string& unitName) {
    for (auto* registry : {&cellsListJ1, &cellsListJ2})
        for (auto& [name, cell] : *registry)
            if (cell && cell->OccupiedBy == unitName) cell->release();
    checkIfTileOccupied();
}
