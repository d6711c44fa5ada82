// The computer opponent's choice of targets and cards, on fixed boards with a fixed seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/IaPlayer.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "battle/plateau.h"
#include "battle/sharedData.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "records/PersistentManagerScript.h"
#include "support/Harness.h"

using engine::GameObject;

namespace {

std::string cellName(int index) { return "R" + std::to_string(index / 9 + 1) + "C" + std::to_string(index % 9 + 1); }

// Player one's board answering the computer's shots as the battle manager does for it: the cell
// is marked, hits and destructions are reported, and the turn is handed back at once.
class ScriptedBoard : public plateau {
public:
    std::vector<std::string> shots;

    void awake() override {}
    void start() override {}
    void update() override {}

    void AttackCase(GameObject& tile) override {
        shots.push_back(tile.name());
        gameState = gameStateEnum::Playing;
        auto* cell = tile.getComponent<kwCase>();
        if (!cell || cell->Attacked) return;
        cell->Attacked = true;
        lastShotIsDestroyed = false;
        kwUnits* unit = cell->Occupied ? unitNamed(cell->OccupiedBy) : nullptr;
        if (!unit) return;
        IaPlayer& ia = *IaPlayer::Instance;
        ia.unitHit = unit;
        ia.IaLastHitList.set(unit, unit);
        ia.lastShotHitInt = plateauTilesKeys.at(tile.name());
        if (++unit->nombreDeCasesHit < unit->nombreDeCasesOcupees) return;
        unit->IsDestroyed = true;
        lastShotIsDestroyed = true;
        ia.resetDestroyedUnits(*unit);
    }

    kwUnits* unitNamed(const std::string& name) const {
        for (const auto& unit : gameUnitsList)
            if (unit && unit->name() == name) return unit->getComponent<kwUnits>();
        return nullptr;
    }
};

struct IaPlayerTest : ::testing::Test {
    test::Harness h{test::withoutGameScenes()};
    ScriptedBoard* board = nullptr;
    IaPlayer* ia = nullptr;

    void SetUp() override {
        h.registerScene("AiBoard", [this](engine::Scene& s) { build(s); });
        ASSERT_TRUE(h.loadScene("AiBoard"));
        board->gameState = gameStateEnum::Playing;
    }

    void build(engine::Scene& s) {
        GameObject& manager = s.createObject("Board");
        board = &manager.addComponent<ScriptedBoard>();
        plateau::Instance = board;
        s.createObject("sharedData").addComponent<sharedData>().gameManager = board;
        GameObject& container = s.createObject("Joueur1");
        for (int index = 0; index < 81; ++index) {
            GameObject& cell = s.createObject(cellName(index), &container);
            auto& square = cell.addComponent<kwCase>();
            square.ROW = index / 9 + 1;
            square.COL = index % 9 + 1;
            board->plateauTiles.push_back(cell.name());
            board->plateauTilesKeys[cell.name()] = index;
            board->cellsListJ1.set(cell.name(), &square);
        }
        ia = &s.createObject("IaPlayer").addComponent<IaPlayer>();
        ia->gear = &s.createObject("gear");
        ia->gear->setActive(false);
    }

    kwCase& cell(const std::string& name) { return **board->cellsListJ1.find(name); }

    // A unit of player one standing on `cells`: the anchor, before, after, before-left, before-right.
    kwUnits& place(const std::string& name, const std::vector<std::string>& cells, int size) {
        GameObject& object = engine::createGameObject(name);
        auto& unit = object.addComponent<kwUnits>();
        unit.nombreDeCasesOcupees = size;
        const auto roles = unit.currentCells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            *roles[i] = cells[i];
            cell(cells[i]).Occupied = true;
            cell(cells[i]).OccupiedBy = name;
        }
        board->gameUnitsList.emplace_back(&object);
        return unit;
    }

    // The computer has fired at `name` (a choice it made earlier) and heard the result.
    void firedAt(const std::string& name) {
        ia->usedTiles.push_back(board->plateauTilesKeys.at(name));
        ia->lastShot = name;
        ia->last2Shots[1] = ia->last2Shots[0];
        ia->last2Shots[0] = name;
        board->AttackCase(cell(name).gameObject());
    }

    // One step of the computer's turn, up to its shot.
    std::string step() {
        const std::size_t before = board->shots.size();
        ia->playTurn();
        if (!h.runUntil([&] { return board->shots.size() > before; }, 5.0)) return "";
        return board->shots.back();
    }

    std::vector<std::string> steps(int count) {
        std::vector<std::string> out;
        out.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) out.push_back(step());
        return out;
    }
};

// The cells whose (row + column) is a multiple of 3 (0-based) break every line of three.
std::vector<int> brokenLines(int fromIndex) {
    std::vector<int> used;
    for (int index = fromIndex; index < 81; ++index)
        if ((index / 9 + index % 9) % 3 == 0) used.push_back(index);
    return used;
}
// Leaving row 1 out of the pattern keeps these 15 cells in lines of three.
const std::set<int> kShortList{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 18, 21, 24};

TEST_F(IaPlayerTest, RandomChoiceFollowsTheCandidateList) {
    const std::vector<int> shortList = brokenLines(9);  // 24 entries
    std::vector<int> noList = brokenLines(0);           // 27 entries
    noList.resize(38, -1);                              // usedTiles may hold -1
    std::vector<int> noList39 = noList;
    noList39.push_back(-1);

    enum class Expect { FromShortList, Chequerboard, WholeBoard };
    struct Case {
        const char* name;
        std::vector<int> used;
        bool onlyVblLeft;
        Expect expect;
    };
    const Case cases[] = {
        {"untouched board", {}, false, Expect::Chequerboard},
        {"short candidate list", shortList, false, Expect::FromShortList},
        {"only the 1-cell unit left", shortList, true, Expect::Chequerboard},
        {"38 shots recorded", noList, false, Expect::Chequerboard},
        {"39 shots recorded", noList39, false, Expect::WholeBoard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ia->cannonUnit = ia->tankUnit = ia->rlUnit = ia->vtbUnit = ia->truckUnit = c.onlyVblLeft;
        std::set<int> seen;
        for (int draw = 0; draw < 40; ++draw) {
            ia->usedTiles = c.used;
            const std::string name = ia->returnsRandomCase();
            const int index = board->plateauTilesKeys.at(name);
            ASSERT_EQ(ia->usedTiles.back(), index);
            EXPECT_EQ(std::count(c.used.begin(), c.used.end(), index), 0);
            seen.insert(index);
        }
        const bool inList = std::includes(kShortList.begin(), kShortList.end(), seen.begin(), seen.end());
        const bool allEven = std::all_of(seen.begin(), seen.end(), [](int i) { return i % 2 == 0; });
        switch (c.expect) {
        case Expect::FromShortList: EXPECT_TRUE(inList); break;
        case Expect::Chequerboard:
            EXPECT_TRUE(allEven);
            EXPECT_FALSE(inList);
            break;
        case Expect::WholeBoard: EXPECT_FALSE(allEven); break;
        }
    }
}

TEST_F(IaPlayerTest, RandomChoiceOnAFullBoardTakesACellStillOpen) {
    for (int index = 0; index < 81; ++index) {
        ia->usedTiles.push_back(index);
        cell(cellName(index)).Attacked = index != 50;  // one shot there was lost to a defence
    }
    ia->usedTiles.resize(81 + 10, 7);
    EXPECT_EQ(ia->returnsRandomCase(), cellName(50));
}

TEST_F(IaPlayerTest, NormalLevelSearchesAlongTheRowThenTheColumn) {
    ia->IaLevel = 1;
    place("TANK_1d", {"R4C4", "R4C5"}, 3);  // its third cell stays out of the search
    firedAt("R4C4");                        // index 30
    EXPECT_EQ(step(), "R4C5");              // 31, right of the hit: a second hit
    // 32 to its right; 29, two cells left of 31 since 30 came first; then below and above 31.
    EXPECT_EQ(steps(4), (std::vector<std::string>{"R4C6", "R4C3", "R5C5", "R3C5"}));
}

TEST_F(IaPlayerTest, HardLevelFinishesAUnitItHasFound) {
    struct Case {
        const char* name;
        std::vector<std::string> cells;
        int size;
        std::string firstHit;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"TANK_1d", {"R5C5", "R4C5", "R6C5"}, 3, "R4C5", {"R5C5", "R6C5"}},
        // Right orientation: stem along row 5, crossbar down column 7.
        {"CANNON_1d", {"R5C8", "R5C7", "R5C9", "R6C7", "R4C7"}, 5, "R4C7", {"R5C7", "R6C7", "R5C8", "R5C9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ia->IaLevel = IaPlayer::kHard;
        kwUnits& unit = place(c.name, c.cells, c.size);
        firedAt(c.firstHit);
        EXPECT_EQ(steps(static_cast<int>(c.expected.size())), c.expected);
        EXPECT_TRUE(unit.IsDestroyed);
        EXPECT_TRUE(ia->IaLastHitList.empty());
    }
    EXPECT_TRUE(ia->tankUnit);
    EXPECT_TRUE(ia->cannonUnit);
}

// Every cell of the unit chosen but one lost to a defence: the search must still give a cell.
TEST_F(IaPlayerTest, SearchAroundAUnitWithNoCellLeftStillChoosesACell) {
    ia->IaLevel = 1;
    kwUnits& tank = place("TANK_1d", {"R5C5", "R5C4", "R5C6"}, 3);
    for (const char* name : {"R5C4", "R5C5", "R5C6", "R6C5"}) ia->usedTiles.push_back(board->plateauTilesKeys.at(name));
    ia->unitHit = &tank;
    ia->IaLastHitList.set(&tank, &tank);
    ia->uniteToucheeEnCours = {39, 40, 41};
    ia->lastUnitWasCannon = true;
    ia->lastSuccessHitInt = 40;
    // Back to the row search around 40: 41 and 39 are taken, so two cells to the left.
    EXPECT_EQ(ia->searchForTile(), "R5C3");
}

TEST_F(IaPlayerTest, SearchNeverLeavesTheBoard) {
    // Hits at 80 then 79: two cells right of 80 would be 82.
    ia->uniteToucheeEnCours = {80, 79};
    ia->usedTiles = {80, 79, 71};
    ia->lastSuccessHitInt = 80;
    const std::string chosen = ia->searchForTile();
    EXPECT_EQ(ia->memeLigne(), -1);
    EXPECT_TRUE(board->plateauTilesKeys.count(chosen)) << chosen;  // nothing around: a random cell
}

TEST_F(IaPlayerTest, DestroyingAUnitKeepsSearchingAroundHitsOnStandingOnes) {
    kwUnits& truck = place("TRUCK_1d", {"R2C2", "R2C3"}, 2);
    place("TANK_1d", {"R2C5", "R1C5", "R3C5"}, 3);
    firedAt("R2C5");
    firedAt("R2C2");
    firedAt("R2C3");
    EXPECT_TRUE(truck.IsDestroyed);
    EXPECT_TRUE(ia->truckUnit);
    EXPECT_FALSE(ia->tankUnit);
    EXPECT_EQ(ia->uniteToucheeEnCours, (std::vector<int>{13}));
    EXPECT_EQ(ia->IaLastHitList.size(), 1u);
}

TEST_F(IaPlayerTest, DeckDependsOnTheLevel) {
    ia->IaDeck1 = {1};
    ia->IaDeck2 = {2};
    ia->IaDeck3 = {3};
    ia->IaDeck4 = {4};
    struct Case {
        int level;
        bool cards;
        std::set<int> decks;
    };
    for (const Case& c : {Case{0, true, {3, 4}}, Case{1, true, {3, 4}}, Case{2, true, {1, 2}}, Case{2, false, {}}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.cards ? " with cards" : " without cards"));
        PersistentManagerScript::get().IA_Level = c.level;
        PersistentManagerScript::get().playWithCards = c.cards;
        std::set<int> seen;
        for (int battle = 0; battle < 20; ++battle) {
            ia->IaDeck.clear();
            ia->start();
            if (!ia->IaDeck.empty()) seen.insert(ia->IaDeck.front());
        }
        EXPECT_EQ(ia->IaLevel, c.level);
        EXPECT_EQ(seen, c.decks);
    }
}

TEST_F(IaPlayerTest, RowStrikeAimsAtARowWithOpenCells) {
    struct Case {
        int card;
        std::vector<std::string> open;
        std::string expected;  // "" for any random cell
    };
    const Case cases[] = {
        {5, {"R6C3", "R6C5", "R6C7", "R2C5"}, "R6C3"},
        {5, {"R6C5", "R6C7", "R2C3"}, "R6C5"},
        {7, {"R2C3", "R2C5", "R2C7", "R8C1", "R8C9"}, "R2C3"},
        {7, {"R2C1", "R2C5", "R2C9"}, "R2C1"},
        {7, {"R2C5", "R2C7", "R2C9"}, "R2C5"},
        // Any three open columns qualify a row, these two triples included.
        {7, {"R3C1", "R3C7", "R3C9"}, "R3C1"},
        {7, {"R5C3", "R5C7", "R5C9"}, "R5C3"},
        {7, {"R4C4"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << c.card << " aiming at '" << c.expected << "'");
        for (const auto& [name, square] : board->cellsListJ1)
            square->Attacked = std::find(c.open.begin(), c.open.end(), name) == c.open.end();
        ia->IaDeck = {c.card};
        ia->usedTiles.clear();
        const std::string aim = ia->getCaseForCard();
        EXPECT_TRUE(ia->IaDeck.empty());
        if (c.expected.empty())
            EXPECT_TRUE(board->plateauTilesKeys.count(aim)) << aim;
        else
            EXPECT_EQ(aim, c.expected);
    }
}

// A card goes with the first shot of a turn only: once the card buttons are off, none is played.
TEST_F(IaPlayerTest, CardsOnlyWhileTheCardButtonsAreOn) {
    ia->IaLevel = 1;
    ia->lastShot = "R9C9";
    for (bool buttonsOn : {false, true}) {
        SCOPED_TRACE(buttonsOn ? "buttons on" : "buttons off");
        ia->IaDeck = {0, 0, 0, 0, 0, 0};
        for (int turn = 0; turn < 6; ++turn) {
            board->peutJouerCarte = buttonsOn;
            step();
        }
        EXPECT_EQ(ia->IaDeck.size() < 6, buttonsOn);
    }
}

TEST_F(IaPlayerTest, TurnStepShowsTheGearAndWaitsForThePlayingState) {
    board->gameState = gameStateEnum::Waiting;
    ia->playTurn();
    EXPECT_TRUE(ia->gear->activeSelf());
    h.seconds(3);
    EXPECT_TRUE(board->shots.empty());

    board->gameState = gameStateEnum::Playing;
    ia->playTurn();
    EXPECT_EQ(board->gameState, gameStateEnum::Waiting);
    ia->playTurn();  // a step is under way: no second one
    h.seconds(2.4);
    EXPECT_TRUE(board->shots.empty());
    h.seconds(0.2);
    ASSERT_EQ(board->shots.size(), 1u);
    EXPECT_EQ(board->shots[0], ia->lastShot);
    EXPECT_EQ(board->plateauTilesKeys.at(ia->lastShot) % 2, 0);
}

}  // namespace
