// Cards in a battle against the computer: the sixteen effects on the computer's board as player
// one plays them, the defences against plain shots and cards, the selection and counting of
// cards, and the refusal of unknown cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/AutoPlayer.h"
#include "battle/IaPlayer.h"
#include "battle/OwnedCardsCodec.h"
#include "battle/cartesManager.h"
#include "game/BattleFixture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/DialogCartes.h"
#include "ui/dialogs/DialogQuitGame.h"

namespace {

using battle_fixture::BattleTest;
using Names = std::set<std::string>;

const char* const kUnits = "TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d|VBL_1d";
const char* const kCells = "R2C2|R2C6|R5C1|R9C3|R6C7|R8C9";
const char* const kOrientations = "1|0|1|0|1|0";

class Cards : public BattleTest {
protected:
    // Player one's layout restored, the battle with cards started, player one about to fire.
    // The player owns every card unless told which.
    void startBattle(int cardsAllowed = 3, const std::vector<int>& owned = allCards()) {
        h.prefs().setInt("rkcoef", cardsAllowed);
        ownedcards::Entries entries;
        for (int id : owned)
            entries[static_cast<std::size_t>(id)] = ownedcards::markerOf(id, cartesManager::kOwnershipMultiplier);
        h.prefs().setString("poca", ownedcards::encode(entries));
        open(2, {.cards = true});
        saveLayout(kUnits, kCells, kOrientations);
        restore();
        manager().demarrer();
        ASSERT_TRUE(h.runUntil([&] { return readyToFire(); }, 20)) << "the battle did not start";
    }
    static std::vector<int> allCards() {
        std::vector<int> ids(ownedcards::kCardCount);
        for (int id = 0; id < ownedcards::kCardCount; ++id) ids[static_cast<std::size_t>(id)] = id;
        return ids;
    }
    bool readyToFire() {
        const plateau& m = manager();
        return m.gameState == gameStateEnum::Playing && m.movingCamIncremt > 12 && m.CaseAttaquee.empty() &&
               !m.cardAutoPlayin;
    }
    // The card's attack from the tap to the end of its effect (its flying object included).
    void play(int cardId, const std::string& cellName) {
        manager().playCardJ1(cardId);
        h.tapAt(cell(cellName).transform().position());
        ASSERT_TRUE(h.runUntil([&] { return effectOver(); }, 8)) << "card " << cardId << " never ended";
    }
    // Nothing in flight, and the side may fire again or has spent its shots (the turn change
    // then starts in the same frame).
    bool effectOver() {
        const plateau& m = manager();
        const bool settled = m.gameState != gameStateEnum::Waiting || m.nombreDeCoupsJoues >= m.nombreDeCoups;
        return !m.cardAutoPlayin && m.CaseAttaquee.empty() && settled && !h.find("obus");
    }
    // Player two (no computer here) spends its shot; player one's next turn starts.
    void passTurnBack() {
        ASSERT_TRUE(h.runUntil([&] { return manager().playerTurn == playerTurnEnum::playerTwo; }, 4));
        ASSERT_TRUE(h.runUntil([&] { return manager().gameState == gameStateEnum::Playing; }, 4));
        manager().nombreDeCoupsJoues = manager().nombreDeCoups;
        ASSERT_TRUE(h.runUntil([&] { return manager().playerTurn == playerTurnEnum::playerOne && readyToFire(); }, 8));
    }
    Names attacked(const engine::OrderedMap<std::string, engine::Ref<kwCase>>& board) {
        Names out;
        for (auto& [name, c] : board)
            if (c->Attacked) out.insert(name);
        return out;
    }
    Names enemyCellsOf(const std::string& unitName) {
        Names out;
        for (const std::string& c : unit(unitName).cells())
            if (!c.empty()) out.insert(c);
        return out;
    }
    std::vector<kwUnits*> enemyUnits() {
        std::vector<kwUnits*> out;
        for (auto& u : manager().AiGameUnitsList) out.push_back(u->getComponent<kwUnits>());
        return out;
    }
    static bool shown(const kwUnits& u) {
        const auto* r = u.getComponent<engine::SpriteRenderer>();
        return r && r->enabled();
    }
    // An enemy cell no unit stands on, other than the ones listed.
    std::string freeEnemyCell(const Names& besides = {}) {
        for (auto& [name, c] : manager().cellsListJ2)
            if (!c->Occupied && !c->Attacked && !besides.count(name)) return name;
        return "";
    }
    int hitsOn(const Names& cells) {
        int n = 0;
        for (const std::string& name : cells) n += cell(name).Occupied ? 1 : 0;
        return n;
    }
};

struct StrikeCase {
    int card;
    const char* tapped;
    std::vector<const char*> struck;
};

class CardStrikes : public Cards, public ::testing::WithParamInterface<StrikeCase> {};

// The strikes on the tapped cell's row or around it: the cells struck, one shot counted for each
// whatever it hits, and the turn passing once they are spent.
TEST_P(CardStrikes, HitTheirCellsAndCountOneShotEach) {
    const StrikeCase& c = GetParam();
    startBattle();
    const Names struck(c.struck.begin(), c.struck.end());
    play(c.card, c.tapped);
    EXPECT_EQ(attacked(manager().cellsListJ2), struck);
    EXPECT_EQ(manager().nombreDeCoups, static_cast<int>(struck.size()));
    EXPECT_EQ(manager().nombreDeCoupsJoues, static_cast<int>(struck.size()));
    int hits = 0;
    for (const kwUnits* u : enemyUnits()) hits += u->nombreDeCasesHit;
    EXPECT_EQ(hits, hitsOn(struck));
    EXPECT_TRUE(h.runUntil([&] { return manager().playerTurn == playerTurnEnum::playerTwo; }, 4));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CardStrikes,
    ::testing::Values(StrikeCase{5, "K4Q8", {"K4Q7", "K4Q5", "K4Q3"}},
                      StrikeCase{7, "K4Q8", {"K4Q9", "K4Q7", "K4Q5", "K4Q3", "K4Q1"}},
                      StrikeCase{13, "K7Q2", {"K7Q1", "K7Q2", "K7Q3", "K7Q4", "K7Q5", "K7Q6", "K7Q7", "K7Q8", "K7Q9"}},
                      StrikeCase{12, "K5Q5", {"K5Q5", "K4Q5", "K6Q5", "K5Q4", "K5Q6"}},
                      StrikeCase{15, "K1Q1", {"K1Q1", "K2Q1", "K1Q2", "K2Q2"}},
                      StrikeCase{15, "K9Q5", {"K9Q5", "K8Q5", "K9Q4", "K9Q6", "K8Q4", "K8Q6"}}));

// Cells fired at already are neither targets nor counted; with none left the turn passes at once.
TEST_F(Cards, StrikesSkipCellsFiredAtAndPassTheTurnWhenNoneIsLeft) {
    startBattle();
    for (const char* name : {"K4Q5", "K4Q3"}) cell(name).Attacked = true;
    play(5, "K4Q8");
    EXPECT_EQ(manager().nombreDeCoups, 1);
    EXPECT_EQ(manager().nombreDeCoupsJoues, 1);
    passTurnBack();
    for (const char* name : {"K4Q7", "K5Q5", "K3Q5", "K4Q4", "K4Q6"}) cell(name).Attacked = true;
    play(12, "K4Q5");  // every cell of the bomb was fired at
    EXPECT_EQ(manager().nombreDeCoups, 0);
    EXPECT_EQ(manager().playedCardId, -1);
    EXPECT_FALSE(h.find("card12")->activeSelf());
    EXPECT_TRUE(h.runUntil([&] { return manager().playerTurn == playerTurnEnum::playerTwo; }, 4));
}

class CardById : public Cards, public ::testing::WithParamInterface<int> {};

// Cards 0 and 4 add shots and fire a plain shot: after a miss the side still has shots.
using ExtraShots = CardById;
TEST_P(ExtraShots, LeaveShotsAfterAMiss) {
    const int card = GetParam();
    startBattle(2);
    const std::string empty = freeEnemyCell();
    play(card, empty);
    EXPECT_EQ(manager().nombreDeCoups, card == 0 ? 2 : 3);
    EXPECT_EQ(manager().nombreDeCoupsJoues, 1);
    EXPECT_TRUE(cell(empty).Attacked);
    EXPECT_EQ(manager().currentCardsLeft, 1);
    EXPECT_EQ(manager().gameState, gameStateEnum::Playing);
    h.seconds(3);
    EXPECT_EQ(manager().playerTurn, playerTurnEnum::playerOne);
}
INSTANTIATE_TEST_SUITE_P(Cards, ExtraShots, ::testing::Values(0, 4));

TEST_F(Cards, SalvoFiresThreeShotsThatEachCountThenEndsTheTurn) {
    startBattle();
    const std::string aUnitCell = *enemyCellsOf("TANK_2d").begin();
    const std::string first = freeEnemyCell(), second = freeEnemyCell({first});
    manager().playCardJ1(1);
    for (const std::string& name : {aUnitCell, first, second}) {
        SCOPED_TRACE(name);
        h.tapAt(cell(name).transform().position());
        ASSERT_TRUE(h.runUntil([&] { return !h.find("obus"); }, 3));
        EXPECT_TRUE(cell(name).Attacked);
    }
    EXPECT_EQ(manager().nombreDeCoupsJoues, 3);  // the hit counted too
    EXPECT_EQ(manager().playedCardId, -1);
    EXPECT_EQ(unit("TANK_2d").nombreDeCasesHit, 1);
    EXPECT_TRUE(h.runUntil([&] { return manager().playerTurn == playerTurnEnum::playerTwo; }, 4));
}

// The drone reveals the tapped cell and its neighbours as it passes: their units are shown,
// nothing is fired at, and the reveal counts one shot.
TEST_F(Cards, DroneRevealsTheCellAndItsNeighbours) {
    startBattle();
    const std::string target = unit("TANK_2d").unitCasePostion;
    play(3, target);
    EXPECT_TRUE(attacked(manager().cellsListJ2).empty());
    EXPECT_EQ(cell(target).renderer()->sprite.name, "revealed_cell");
    EXPECT_TRUE(shown(unit("TANK_2d")));
    EXPECT_EQ(manager().nombreDeCoupsJoues, 1);
}

// Cards 6 and 8 show one and two untouched units; a unit already hit is never picked.
using RandomReveals = CardById;
TEST_P(RandomReveals, ShowUntouchedUnits) {
    const int card = GetParam();
    startBattle();
    const std::string hitUnit = "CANNON_2d";
    cell(*enemyCellsOf(hitUnit).begin()).Attacked = true;
    unit(hitUnit).nombreDeCasesHit = 1;
    play(card, freeEnemyCell());
    int revealed = 0;
    for (const kwUnits* u : enemyUnits()) revealed += shown(*u) ? 1 : 0;
    EXPECT_EQ(revealed, card == 6 ? 1 : 2);
    EXPECT_FALSE(shown(unit(hitUnit)));
    EXPECT_EQ(manager().nombreDeCoupsJoues, 1);
    EXPECT_EQ(attacked(manager().cellsListJ2).size(), 1u);  // only the cell marked above
}
INSTANTIATE_TEST_SUITE_P(Cards, RandomReveals, ::testing::Values(6, 8));

// The missiles pick an untouched unit: card 9 strikes its anchor, card 11 every cell of it.
// Once every unit is hit they pick a standing one and strike only its cells not fired at.
using Missiles = CardById;
TEST_P(Missiles, StrikeAnUntouchedUnitThenAStandingOne) {
    const int card = GetParam();
    startBattle();
    play(card, freeEnemyCell());
    Names struck = attacked(manager().cellsListJ2);
    ASSERT_FALSE(struck.empty());
    kwCase& first = cell(*struck.begin());
    kwUnits& target = unit(first.OccupiedBy);
    if (card == 9)
        EXPECT_EQ(struck, Names{target.unitCasePostion});
    else
        EXPECT_EQ(struck, enemyCellsOf(target.name()));
    EXPECT_EQ(manager().nombreDeCoupsJoues, static_cast<int>(struck.size()));
    EXPECT_EQ(target.IsDestroyed, card == 11);

    // Every unit hit once, on its anchor: the next missile goes to a standing unit's fresh cells.
    for (kwUnits* u : enemyUnits()) {
        if (u->nombreDeCasesHit > 0) continue;
        cell(u->unitCasePostion).Attacked = true;
        u->nombreDeCasesHit = 1;
        if (u->nombreDeCasesHit >= u->nombreDeCasesOcupees) u->IsDestroyed = true;
    }
    passTurnBack();
    const Names before = attacked(manager().cellsListJ2);
    play(card, freeEnemyCell());
    Names fresh;
    for (const std::string& name : attacked(manager().cellsListJ2))
        if (!before.count(name)) fresh.insert(name);
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(manager().nombreDeCoups, static_cast<int>(fresh.size()));  // no shot kept over
    EXPECT_EQ(manager().nombreDeCoupsJoues, manager().nombreDeCoups);
    if (card == 9) {
        EXPECT_EQ(fresh.size(), 1u);
    }
}
INSTANTIATE_TEST_SUITE_P(Cards, Missiles, ::testing::Values(9, 11));

struct DefenceCase {
    int defence;
    int card;  // the computer's card against it, -1 for a plain shot
    bool goesThrough;
};

class Defences : public Cards, public ::testing::WithParamInterface<DefenceCase> {
protected:
    std::string freePlayerOneCell(const Names& besides = {}) {
        for (auto& [name, c] : manager().cellsListJ1)
            if (!c->Occupied && !c->Attacked && !besides.count(name)) return name;
        return "";
    }
    // The computer's attack, as its turn step makes it.
    void computerAttacks(const std::string& target, int card) {
        if (card >= 0) manager().playCardJ2(card);
        manager().AttackCase(cell(target).gameObject());
        ASSERT_TRUE(h.runUntil([&] { return effectOver(); }, 8));
    }
};

// Player one arms a defence with its shell, then the computer's next attack meets it: the dome
// loses any attack, the jammer cancels a card but lets a plain shot through, the decoy sends the
// attack (and its card) to a cell with no unit. Each answers one attack only.
TEST_P(Defences, AnswerTheOpponentsNextAttackOnce) {
    const DefenceCase& c = GetParam();
    startBattle();
    play(c.defence, freeEnemyCell());
    EXPECT_EQ(manager().nombreDeCoupsJoues, 1);
    EXPECT_EQ(manager().P1oppoDefenseCard, c.defence);
    ASSERT_TRUE(h.runUntil([&] { return manager().playerTurn == playerTurnEnum::playerTwo; }, 4));
    ASSERT_TRUE(h.runUntil([&] { return readyToFire(); }, 4));

    const std::string target = freePlayerOneCell();
    computerAttacks(target, c.card);
    const Names struck = attacked(manager().cellsListJ1);
    EXPECT_EQ(manager().P1oppoDefenseCard, -1);
    if (!c.goesThrough) {
        EXPECT_TRUE(struck.empty());
        EXPECT_EQ(manager().nombreDeCoupsJoues, 1);  // the attack is lost
    } else if (c.defence == 10) {
        EXPECT_EQ(struck, Names{target});
    } else {
        ASSERT_FALSE(struck.empty());
        const bool onFreeCell =
            std::any_of(struck.begin(), struck.end(), [&](const std::string& n) { return !cell(n).Occupied; });
        EXPECT_TRUE(onFreeCell);
        if (c.card < 0) {
            EXPECT_EQ(struck.size(), 1u);
            EXPECT_FALSE(cell(*struck.begin()).Occupied);
        }
    }
    // The next attack is plain again.
    manager().nombreDeCoups = manager().nombreDeCoupsJoues + 1;
    manager().setState(gameStateEnum::Playing);
    const std::string next = freePlayerOneCell(struck);
    computerAttacks(next, -1);
    EXPECT_TRUE(cell(next).Attacked);
}

INSTANTIATE_TEST_SUITE_P(Table, Defences,
                         ::testing::Values(DefenceCase{14, -1, false}, DefenceCase{14, 13, false},
                                           DefenceCase{10, -1, true}, DefenceCase{10, 13, false},
                                           DefenceCase{2, -1, true}, DefenceCase{2, 12, true}));

// The computer's jammer cancels player one's card: nothing is struck and the card is spent.
TEST_F(Cards, ACardCancelledByADefenceIsSpent) {
    startBattle(3);
    manager().P2oppoDefenseCard = 10;
    play(5, "K4Q8");
    EXPECT_TRUE(attacked(manager().cellsListJ2).empty());
    EXPECT_EQ(manager().currentCardsLeft, 2);
    EXPECT_FALSE(manager().currentCardsUsed.has_value());
    EXPECT_EQ(manager().nombreDeCoupsJoues, 1);
}

// Player one opens the card list from the card button and picks a card; another pick before
// firing replaces it, and only the card fired is spent. Any tap turns the card buttons off.
TEST_F(Cards, TheCardListSelectsAndTheShotSpends) {
    startBattle(2);
    EXPECT_EQ(h.get("cardsLeftText").getComponent<engine::Text>()->text, "2");
    h.tap("btCarteJ1");
    ASSERT_TRUE(h.find("cardsList")->activeSelf());
    h.tap("cardsObj7");
    EXPECT_EQ(manager().playedCardId, 7);
    h.seconds(0.6);
    EXPECT_FALSE(h.find("cardsList")->activeSelf());
    h.tap("btCarteJ1");
    h.tap("cardsObj5");
    EXPECT_EQ(manager().playedCardId, 5);
    EXPECT_EQ(manager().btCarteJ1Image->sprite, manager().cartesManager_->cardIdImages[5]);
    h.tapAt(cell("K4Q8").transform().position());
    EXPECT_FALSE(manager().peutJouerCarte);
    EXPECT_EQ(manager().currentCardsLeft, 1);
    ASSERT_TRUE(h.runUntil([&] { return effectOver(); }, 8));
    EXPECT_EQ(attacked(manager().cellsListJ2).size(), 3u);
}

// Escape closes the open card list, and only that: the quit question stays closed.
TEST_F(Cards, EscapeClosesTheCardList) {
    startBattle(2);
    h.tap("btCarteJ1");
    ASSERT_TRUE(DialogCartes::Instance->isVisible());
    h.pressKey(engine::Key::Back);
    h.seconds(0.6);
    EXPECT_FALSE(DialogCartes::Instance->isVisible());
    EXPECT_FALSE(h.find("cardsList")->activeSelf());
    EXPECT_FALSE(DialogQuitGame::Instance->isVisible());
}

// Only the cards the player bought are in the list.
TEST_F(Cards, TheListOffersOnlyOwnedCards) {
    startBattle(2, {0, 5});
    h.tap("btCarteJ1");
    for (int id = 0; id < ownedcards::kCardCount; ++id)
        EXPECT_EQ(h.find("cardsObj" + std::to_string(id))->activeSelf(), id == 0 || id == 5) << "card " << id;
}

// An unknown card is refused with a log; the side keeps its shot.
TEST_F(Cards, UnknownCardsAreRefusedAndTheTurnGoesOn) {
    startBattle(2);
    manager().playCardJ1(16);
    manager().playCardJ1(-3);
    EXPECT_EQ(manager().playedCardId, -1);
    EXPECT_FALSE(manager().currentCardsUsed.has_value());
    manager().playedCardId = 42;  // as a damaged network message would give it
    h.tapAt(cell("K4Q8").transform().position());
    h.seconds(0.5);
    EXPECT_EQ(manager().playedCardId, -1);
    EXPECT_EQ(manager().nombreDeCoupsJoues, 0);
    EXPECT_EQ(manager().gameState, gameStateEnum::Playing);
    EXPECT_TRUE(manager().CaseAttaquee.empty());
    const std::string empty = freeEnemyCell();
    h.tapAt(cell(empty).transform().position());
    EXPECT_TRUE(cell(empty).Attacked);
}

class WholeBattle : public ::testing::TestWithParam<int> {};

// A whole battle with cards at each level: player one (auto-played) plays a card from the list,
// the computer plays from its deck, and the battle runs to its end.
TEST_P(WholeBattle, WithCardsRunsToGameOver) {
    // The easy computer tries a card on its first shot only, in half the battles: this seed's is one.
    test::HarnessOptions seeded;
    seeded.seed = 2;
    test::Harness h(seeded);
    h.prefs().setInt("rkcoef", 2);
    ASSERT_TRUE(battle_fixture::open(h, GetParam(), {.computer = true, .cards = true}));
    {
        auto scope = h.enter();
        engine::createGameObject("AutoPlayer").addComponent<AutoPlayer>();
    }
    const std::size_t deck = IaPlayer::Instance->IaDeck.size();
    ASSERT_GT(deck, 0u);
    bool selected = false;
    ASSERT_TRUE(h.runUntil(
        [&] {
            plateau& m = *plateau::Instance;
            if (!selected && m.gameState == gameStateEnum::Playing && m.playerTurn == playerTurnEnum::playerOne) {
                m.playCardJ1(13);
                selected = true;
            }
            return m.gameState == gameStateEnum::GameOver;
        },
        3000));
    EXPECT_LT(IaPlayer::Instance->IaDeck.size(), deck);
    EXPECT_LE(plateau::Instance->currentCardsLeft, 1);  // the card chosen here, perhaps one more
    EXPECT_FALSE(h.prefString("lastWinner").empty());
}
INSTANTIATE_TEST_SUITE_P(Levels, WholeBattle, ::testing::Values(0, 1, 2));

}  // namespace
