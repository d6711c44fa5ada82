// The bookkeeping of a shot shared by every battle manager: the target marker of the cell under
// attack, the release of the attack that lets the next one start, and the link between the
// scene and the plain rules of a shot.
#include "battle/GamePlateauManager.h"
#include "battle/IaPlayer.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"

void GamePlateauManager::showTarget(engine::GameObject& tile) {
    engine::GameObject& marker = target.instantiate(&tile);
    marker.transform().setLocalPosition({0, 0.11f, -7});
    targetHit.set(&tile, engine::Ref<engine::GameObject>(marker));
    if (auto* cell = tile.getComponent<kwCase>()) cell->setColor(engine::Color::white());
    // Against another device the indicator of the computer's aim does not exist.
    if (!onlineGaming && IaPlayer::Instance && IaPlayer::Instance->gear) IaPlayer::Instance->gear->setActive(false);
}

void GamePlateauManager::ReleaseTile(engine::GameObject& tile) {
    const auto* marker = targetHit.find(&tile);
    if (!marker) return;
    if (*marker) (*marker)->setActive(false);
    releaseAttack();
}

void GamePlateauManager::ReleaseInofenssiveCardTile() { releaseAttack(); }

void GamePlateauManager::releaseAttack() {
    treatingAttack = false;
    CaseUnitHit = false;
    isTile = nullptr;
    CaseAttaquee.clear();
}

int GamePlateauManager::cellIndex(const kwCase& cell) const {
    if (cell.standCase || cell.ROW < 1 || cell.ROW > nbrCases || cell.COL < 1 || cell.COL > nbrCases) return -1;
    return (cell.ROW - 1) * nbrCases + (cell.COL - 1);
}

playerTurnEnum GamePlateauManager::boardOwner(const kwCase& cell) {
    return cell.joueur2 ? playerTurnEnum::playerTwo : playerTurnEnum::playerOne;
}

BoardState GamePlateauManager::boardState(playerTurnEnum owner) const {
    const bool first = owner == playerTurnEnum::playerOne;
    BoardState board(nbrCases);
    for (const auto& object : first ? gameUnitsList : AiGameUnitsList) {
        const kwUnits* unit = object ? object->getComponent<kwUnits>() : nullptr;
        if (unit) board.addUnit(unit->name(), unit->nombreDeCasesOcupees, unit->nombreDeCasesHit, unit->IsDestroyed);
    }
    for (const auto& [name, cell] : first ? cellsListJ1 : cellsListJ2) {
        const int index = cell ? cellIndex(*cell) : -1;
        if (index < 0) continue;
        board.cell(index).attacked = cell->Attacked;
        if (cell->Occupied) board.markCell(index, board.findUnit(cell->OccupiedBy));
    }
    return board;
}

ShotResolver GamePlateauManager::shotResolver() const {
    return ShotResolver(boardState(playerTurnEnum::playerOne), boardState(playerTurnEnum::playerTwo),
                        ShotCount{nombreDeCoups, nombreDeCoupsJoues});
}

kwUnits* GamePlateauManager::applyShot(const ShotResolver& rules, const ShotOutcome& shot, kwCase& cell) {
    cell.Attacked = true;
    nombreDeCoupsJoues = rules.shots().counted;
    if (shot.unit < 0) return nullptr;
    const BoardUnit& model = rules.board(boardOwner(cell)).units()[static_cast<std::size_t>(shot.unit)];
    kwUnits* unit = findUnit(model.name);
    if (!unit) return nullptr;
    unit->nombreDeCasesHit = model.hits;
    unit->IsDestroyed = model.destroyed;
    return unit;
}

void GamePlateauManager::launchShell(engine::GameObject& tile) {
    // Without a shell nothing would land to release the cell.
    if (!obus) {
        ReleaseTile(tile);
        return;
    }
    const engine::Ref<engine::GameObject>& launchPoint = camPositionMoved ? depart_j1 : depart_j2;
    engine::GameObject& shell = obus.instantiate(launchPoint.get());
    shell.transform().setLocalPosition({0, 0, -7});
}
