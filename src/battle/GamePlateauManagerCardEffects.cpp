// The effects of the attacking cards: the salvo, the reveals, the air strikes, the missiles and
// the bombs, with the strikes of their targets. The flying objects call back into these on
// arrival; without its flying object an effect strikes at once, so no attack stays locked.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "battle/GamePlateauManager.h"
#include "battle/IaPlayer.h"
#include "battle/SceneRefs.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "battle/sharedData.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/sound/soundManager.h"

namespace {

constexpr double kRevealDelay = 1.25;
constexpr double kStrikeDelay = 0.2;
constexpr double kStrikePeriod = 0.1;

// Takes a pointer to the member rather than the sound itself, so nothing is read from the sound
// manager until it is known to exist; without one the effect plays silently.
void playSound(const soundManager::Sound soundManager::*sound) {
    if (soundManager* sounds = soundManager::Instance.get()) sounds->playFXSound(sounds->*sound);
}

// Has to spell names exactly as Plateaux registers them, since findCell looks them up: row 3,
// column 4 is R3C4 on the first board and K3Q4 on the second.
std::string cellName(const kwCase& on, int row, int col) {
    return std::string(on.joueur2 ? "K" : "R") + std::to_string(row) + (on.joueur2 ? "Q" : "C") + std::to_string(col);
}

// The cell and its four neighbours, then, with the corners, the four diagonal ones; only those
// on the board.
std::vector<std::string> around(const kwCase& centre, bool withCorners) {
    // For R1C1 without corners this gives R1C1, R2C1 and R1C2; the corners add only R2C2, the
    // other steps falling off the board.
    const int r = centre.ROW, c = centre.COL, n = centre.nombreDeCases;
    static constexpr int kCross[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
    static constexpr int kCorners[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    std::vector<std::string> names{cellName(centre, r, c)};
    auto add = [&](const int(&steps)[4][2]) {
        for (const auto& s : steps)
            if (r + s[0] >= 1 && r + s[0] <= n && c + s[1] >= 1 && c + s[1] <= n)
                names.push_back(cellName(centre, r + s[0], c + s[1]));
    };
    add(kCross);
    if (withCorners) add(kCorners);
    return names;
}

// Columns run from high to low because x grows with the column and the plane flies toward smaller
// x. launchAirStrike takes a target as the last when none is left after it in the list, so an
// ascending order would end the strike on its first hit.
std::vector<int> strikeColumns(int cardId) {
    if (cardId == 5) return {7, 5, 3};
    if (cardId == 7) return {9, 7, 5, 3, 1};
    return {9, 8, 7, 6, 5, 4, 3, 2, 1};
}

engine::Vec3 offsetFrom(const engine::GameObject& tile, float dx, float dy) {
    const engine::Vec3 p = tile.transform().position();
    return {p.x + dx, p.y + dy, -6};
}

// from may equal the size, which leaves an empty range and gives false; a larger value is not
// allowed.
bool anyLeft(const std::vector<engine::Ref<engine::GameObject>>& cells, std::size_t from) {
    return std::any_of(cells.begin() + static_cast<std::ptrdiff_t>(from), cells.end(),
                       [](const engine::Ref<engine::GameObject>& c) { return static_cast<bool>(c); });
}

}  // namespace

// Runs once per shot of a three-shot salvo. The first two calls return early with playedCardId
// untouched; the third, which finds two shots already played, closes the card.
void GamePlateauManager::playCard1(engine::GameObject& tile) {
    cardAutoPlayin = true;
    shellFire = true;
    nombreDeCoups = 3;
    showTarget(tile);
    // Read before the attack, which raises the counter itself.
    const int fired = nombreDeCoupsJoues;
    treatingAttack = false;
    cardAttackCase(tile, false);
    // The shot may have ended the match, and that state must not be overwritten.
    if (gameState != gameStateEnum::GameOver) setState(gameStateEnum::Playing);
    if (fired < 2) return;
    nombreDeCoups = 1;
    playedCardId = -1;
    cardAutoPlayin = false;  // the salvo is over: later shots wait for their shell again
}

void GamePlateauManager::playCard3(engine::GameObject& tile) {
    cardAutoPlayin = true;
    showTarget(tile);
    playedCardGO = card3;
    cardTile = {engine::Ref<engine::GameObject>(tile)};
    sharedData::cardTile = engine::Ref<engine::GameObject>(tile);
    const kwCase* centre = tile.getComponent<kwCase>();
    // A tile that is no cell still gives a list of one name, its own.
    caseStr = centre ? around(*centre, false) : std::vector<std::string>{tile.name()};
    playedCardId = -1;
    // With no drone to report its arrival, the reveal has to be run from here.
    if (!card3) {
        uncoverUnitsInTiles();
        return;
    }
    launchFlyer(card3, offsetFrom(tile, -20, -8));
    playSound(&soundManager::dronehum);
}

void GamePlateauManager::uncoverUnitsInTiles() {
    // The target list is rebuilt from caseStr, so it ends up holding only the cells that were
    // found.
    cardTile.clear();
    for (const std::string& name : caseStr) {
        kwCase* cell = name.empty() ? nullptr : findCell(name);
        if (!cell) continue;
        cardTile.emplace_back(cell->gameObject());
        if (engine::SpriteRenderer* r = cell->renderer()) r->sprite = cell->Attacked ? uncoveredTileHit : uncoveredTile;
        // One covered cell is enough to show the whole unit, since its renderers are switched on
        // together.
        kwUnits* unit = cell->Occupied ? findUnit(cell->OccupiedBy) : nullptr;
        if (unit) sceneRefs::setRenderersEnabled(unit->gameObject(), true);
    }
    if (!cardTile.empty()) ReleaseTile(*cardTile.front());  // hides the target marker
    // The reveal costs one shot, counted before checkUnitState looks at the state of the turn.
    nombreDeCoupsJoues += 1;
    lastShotIsHit = lastShotIsDestroyed = false;
    checkUnitState();
    cardAutoPlayin = false;
    treatingAttack = false;
}

void GamePlateauManager::playCard68(engine::GameObject& tile, int cId) {
    cardAutoPlayin = true;
    // Filled before the coroutine starts, because uncoverUnits draws from this list after its
    // delay.
    randUnitSelect = untouchedOrStanding();
    if (cId == 8) {
        playedCardGO = card8;
        const bool computerTurn = playerTurn == playerTurnEnum::playerTwo;
        launchFlyer(card8, computerTurn ? engine::Vec3{-11, -6, -6} : engine::Vec3{14, 9, -6});
    } else {
        playedCardGO = card6;
        launchFlyer(card6, offsetFrom(tile, -20, -8));
        playSound(&soundManager::dronehum);
    }
    startCoroutine(uncoverUnits(cId == 8 ? 2 : 1));
    playedCardId = -1;
}

engine::Task GamePlateauManager::uncoverUnits(int tours) {
    co_await engine::wait(kRevealDelay);
    const std::array<int, 3> values = cardRandom();
    const auto& units = enemyUnits();
    std::vector<int> shown;
    // Card 8 asks for two units and card 6 for one; with a single candidate left, either shows one
    // at most.
    const std::size_t count = std::min<std::size_t>({static_cast<std::size_t>(tours), randUnitSelect.size(), 2});
    for (std::size_t i = 0; i < count; ++i) {
        // A drawn value is a position in randUnitSelect, which in turn holds an index into the
        // unit list: with candidates {0, 2, 5}, value 1 reveals unit 2.
        const int at = values[i];
        if (at < 0 || at >= static_cast<int>(randUnitSelect.size())) {
            spdlog::warn("Reveal position {} is outside the {} candidates", at, randUnitSelect.size());
            continue;
        }
        const int unit = randUnitSelect[static_cast<std::size_t>(at)];
        if (units[static_cast<std::size_t>(unit)])
            sceneRefs::setRenderersEnabled(*units[static_cast<std::size_t>(unit)], true);
        shown.push_back(unit);
    }
    // Removed only after the loop; erasing inside it would shift the positions that the remaining
    // values refer to.
    std::erase_if(randUnitSelect, [&shown](int u) { return std::find(shown.begin(), shown.end(), u) != shown.end(); });
    if (playedCardGO == card8) sceneRefs::setShown(card8, false);  // the reveal is over
    nombreDeCoupsJoues += 1;
    lastShotIsHit = lastShotIsDestroyed = false;
    checkUnitState();
    cardAutoPlayin = false;
    ReleaseInofenssiveCardTile();
}

// Strikes along the tapped cell's row, whichever column was tapped: card 5 on R4C1 aims at R4C7,
// R4C5 and R4C3. Cells already fired at drop out in setTargets, and if none remains the effect
// ends without a flight.
void GamePlateauManager::playCard5713(engine::GameObject& tile, int cId) {
    cardAutoPlayin = true;
    const kwCase* tapped = tile.getComponent<kwCase>();
    caseStr.clear();
    if (tapped) {
        for (int col : strikeColumns(cId)) caseStr.push_back(cellName(*tapped, tapped->ROW, col));
    }
    playedCardGO = cId == 5 ? card5 : cId == 7 ? card7 : card13;
    setTargets(caseStr);
    playedCardId = -1;
    if (cardTile.empty()) {
        endCardEffect();
        return;
    }
    launchFlyer(playedCardGO, offsetFrom(tile, 20, -4));
    playSound(&soundManager::planes);
    if (!playedCardGO) {
        dropBomb();
        return;
    }
    // Checks the plane's position every 0.1 s until ASshot cancels the repetition on the last
    // target.
    invokeRepeating("launchAirStrike", kStrikeDelay, kStrikePeriod);
}

// The plane strikes each target once, as it passes over it flying toward smaller x.
void GamePlateauManager::launchAirStrike() {
    if (!playedCardGO || gameState == gameStateEnum::GameOver) {
        dropBomb();
        return;
    }
    playedCardPos = playedCardGO->transform().position().xy();
    for (std::size_t k = 0; k < cardTile.size(); ++k) {
        // Skips targets already struck and those the plane has not reached: at x 5 it strikes a
        // cell at x 6 but not yet one at x 4.
        if (!cardTile[k] || playedCardPos.x > cardTile[k]->transform().position().x) continue;
        // Taken out of the list before the strike, because ASshot clears cardTile on the last
        // target. The loop reads the size again on each pass and then stops.
        engine::Ref<engine::GameObject> cell = std::move(cardTile[k]);
        cardTile[k] = nullptr;
        ASshot(*cell, !anyLeft(cardTile, k + 1));
        if (gameState == gameStateEnum::GameOver) break;
    }
}

// Strikes one target and, on the last one or at the end of the match, stops both scheduled calls
// and empties the list. Callers must not use cardTile entries after that.
void GamePlateauManager::ASshot(engine::GameObject& newTile, bool lastCard) {
    cardAutoPlayin = true;
    cardAttackCase(newTile, lastCard);
    if (lastCard || gameState == gameStateEnum::GameOver) {
        cancelInvoke("launchAirStrike");
        cancelInvoke("dropBomb");
        cardTile.clear();
        cardAutoPlayin = false;
    } else if (gameState == gameStateEnum::Playing) {
        setState(gameStateEnum::Waiting);  // a destroyed unit must not open the turn mid-strike
    }
}

void GamePlateauManager::dropBomb() {
    for (std::size_t k = 0; k < cardTile.size(); ++k) {
        if (!cardTile[k]) continue;
        engine::Ref<engine::GameObject> cell = std::move(cardTile[k]);
        cardTile[k] = nullptr;
        // An ended match makes this strike the last, so that ASshot still cleans up the effect.
        const bool last = !anyLeft(cardTile, k + 1) || gameState == gameStateEnum::GameOver;
        ASshot(*cell, last);
        if (last) return;
    }
}

void GamePlateauManager::playCard911(int cId) {
    cardAutoPlayin = true;
    playedCardGO = card9;
    const std::array<int, 3> values = cardRandom();
    playedCardId = -1;
    const int at = values[0];
    if (at < 0 || at >= static_cast<int>(randUnitSelect.size())) {
        spdlog::warn("Missile position {} is outside the {} candidates", at, randUnitSelect.size());
        endCardEffect();
        return;
    }
    // Two lookups: the drawn position gives a unit index, and that index gives the object. A
    // missing unit leaves caseStr empty, so the call ends in endCardEffect below.
    const auto& object = enemyUnits()[static_cast<std::size_t>(randUnitSelect[static_cast<std::size_t>(at)])];
    const kwUnits* unit = object ? object->getComponent<kwUnits>() : nullptr;
    caseStr.clear();
    if (unit)
        for (const std::string& name : unit->cells())
            if (!name.empty()) caseStr.push_back(name);
    // Only fresh cells are targets: the missile of card 9 takes the unit's first (its anchor
    // while untouched), card 11 all of them, each counting one shot.
    setTargets(caseStr);
    if (cId == 9 && cardTile.size() > 1) {
        // setTargets has already marked these cells, so their markers are released before they
        // leave the list.
        for (std::size_t k = 1; k < cardTile.size(); ++k) ReleaseTile(*cardTile[k]);
        cardTile.resize(1);
        nombreDeCoups = 1;
    }
    if (cardTile.empty()) {
        endCardEffect();
        return;
    }
    sharedData::cardTile = cardTile.front();
    const bool computerTurn = playerTurn == playerTurnEnum::playerTwo;
    launchFlyer(card9, computerTurn ? engine::Vec3{38, 12, -6} : engine::Vec3{-20, -7, -6});
    if (card9)
        if (auto* r = card9->getComponent<engine::SpriteRenderer>()) r->setEnabled(true);
    playSound(&soundManager::missilehum);
    if (!card9) dropBomb();
}

void GamePlateauManager::playCard1215(engine::GameObject& tile, int cId) {
    cardAutoPlayin = true;
    playedCardGO = card12;
    const kwCase* centre = tile.getComponent<kwCase>();
    // Card 15 takes up to nine cells, the other card up to five. A tile that is no cell gives
    // none, and the effect ends at once.
    caseStr = centre ? around(*centre, cId == 15) : std::vector<std::string>{};
    setTargets(caseStr);
    playedCardId = -1;
    if (cardTile.empty()) {
        endCardEffect();
        return;
    }
    sharedData::cardTile = cardTile.front();
    launchFlyer(card12, offsetFrom(tile, 2, 30));
    playSound(&soundManager::bombWistle);
    if (card12) return;
    // Must come before dropBomb, which empties cardTile and would leave no front element to show
    // the blast on.
    BigExplosion(*cardTile.front());
    dropBomb();
}

// The listed cells of the board under fire not fired at yet become the targets, each marked and
// counting one shot.
void GamePlateauManager::setTargets(const std::vector<std::string>& names) {
    // Starts from zero so that the turn's shots equal the number of targets: five cells, two of
    // them already fired at, give three shots.
    nombreDeCoups = 0;
    cardTile.clear();
    for (const std::string& name : names) {
        kwCase* cell = findCell(name);
        if (!cell || cell->Attacked || cell->standCase) continue;
        cardTile.emplace_back(cell->gameObject());
        showTarget(cell->gameObject());
        nombreDeCoups += 1;
    }
}

void GamePlateauManager::launchFlyer(const engine::Ref<engine::GameObject>& flyer, engine::Vec3 at) {
    if (!flyer) return;
    flyer->transform().setPosition(at);
    flyer->setActive(true);
}

// An effect with nothing left to strike: the attack is released and, its shots being spent, the
// turn passes.
void GamePlateauManager::endCardEffect() {
    cardTile.clear();
    cardAutoPlayin = false;
    ReleaseInofenssiveCardTile();
    checkUnitState();
}

void GamePlateauManager::cardAttackCase(engine::GameObject& tile, bool lastCard) {
    // Set before the strike because a shell is launched toward isTile.
    isTile = tile;
    kwCase* cell = tile.getComponent<kwCase>();
    if (!cell || cell->Attacked)
        ReleaseTile(tile);
    else
        strikeCell(tile, *cell);
    // Runs even when the cell itself was skipped as already attacked; otherwise a salvo ending on
    // such a cell would never have its result checked.
    if (lastCard) checkUnitState();
}

// A card's shot counts one whatever it hits.
void GamePlateauManager::strikeCell(engine::GameObject& tile, kwCase& cell) {
    ShotResolver rules = shotResolver();
    // One index goes in, so the front outcome is the one for this cell.
    const std::vector<ShotOutcome> shots = rules.strike(boardOwner(cell), {cellIndex(cell)});
    kwUnits* unit = applyShot(rules, shots.front(), cell);
    CaseUnitHit = false;
    if (shots.front().hit()) {
        const bool computerFires =
            playerTurn == playerTurnEnum::playerTwo && oppoPlayerType == oppoPlayerTypeEnum::machine;
        // Only hits are noted here for the computer, by cell index on the board.
        if (computerFires && IaPlayer::Instance) IaPlayer::Instance->usedTiles.push_back(cellIndex(cell));
        hitUnit(shots.front(), unit);
    } else {
        lastShotIsDestroyed = false;
    }
    // Only the salvo of playCard1 sets shellFire; its cell is released when the shell lands, while
    // the other cards explode on the spot.
    if (shellFire)
        launchShell(tile);
    else
        exploseAndBlastMark();
}
