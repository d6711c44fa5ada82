// The end-of-match screen after a battle played through the battle scene: the banner and title,
// the recaps of both boards, the rewards counted up step by step and the player's counters
// moving from their values before the match.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/BattleFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/GameInterfaceManager.h"
#include "progression/scoreManager.h"
#include "records/PersistentManagerScript.h"
#include "support/LogCapture.h"
#include "ui/dialogs/DialogWinLose.h"

namespace {

using battle_fixture::BattleTest;

// The three strings are parallel lists split by a bar: entry n of one belongs with entry n of the
// others, so RL_1d stands at R2C6 with orientation 0. Adding a unit means adding an entry to all
// three.
const char* const kUnits = "TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d";
const char* const kCells = "R2C2|R2C6|R5C1|R9C3|R6C7";
const char* const kOrientations = "1|0|1|0|1";

// The amounts the player store hands the screen when it credits a match, and the counters before it.
struct Credit {
    // The zero defaults let a test name just the amounts it cares about. They matter to the loss
    // test, which leaves the coins at zero and expects the coin label to stay unwritten.
    int xprc = 0, ud_xprc = 0, tune = 0, ud_tune = 0, clefs = 0;
    int expBefore = 0, coinsBefore = 0;
};

// The tests play a battle with winBattle(), overwrite the amounts to show with credit(), then
// close the dialog and read the screen. That order counts: credit() copies the destroyed units
// from the finished battle, and its values must be in place before Close() starts the count.
class EndScreen : public BattleTest {
protected:
    GameInterfaceManager& gim() { return *GameInterfaceManager::Instance; }
    std::string text(const std::string& label) { return h.component<engine::Text>(label)->text; }

    // The layout is saved before restore() so that the battle starts from these units. Level 0 is
    // the one the screen later names Easy. The helper returns void because the ASSERT macros leave
    // a function without a value.
    void startBattle() {
        open(0);
        saveLayout(kUnits, kCells, kOrientations);
        restore();
        manager().demarrer();
        ASSERT_TRUE(h.runUntil([&] { return ready(); }, 20)) << "the battle did not start";
    }
    // A shot may start once the match is being played, the turn is player one's, movingCamIncremt
    // is past 12 and no cell is still under attack. An empty CaseAttaquee is also how attack()
    // knows that the shell has landed.
    bool ready() {
        const plateau& m = manager();
        return m.gameState == gameStateEnum::Playing && m.playerTurn == playerTurnEnum::playerOne &&
               m.movingCamIncremt > 12 && m.CaseAttaquee.empty();
    }
    void attack(const std::string& name) {
        manager().AttackCase(cell(name).gameObject());
        ASSERT_TRUE(h.runUntil([&] { return manager().CaseAttaquee.empty(); }, 3)) << "the shell never landed";
    }
    // The computer's turn misses one cell of the first board; then player one destroys every
    // enemy unit: the recaps hold every kind of tile.
    void winBattle() {
        startBattle();
        // The turn is handed over by hand, so the shot at R1C1 counts as the computer's. None of
        // the units in the layout is placed at that cell, which gives the first recap its attacked
        // but empty tile.
        manager().playerTurn = playerTurnEnum::playerTwo;
        attack("R1C1");
        ASSERT_TRUE(h.runUntil([&] { return ready(); }, 10)) << "the turn never came back";
        // The loop walks a copy of the list, so a unit leaving the list when it is destroyed
        // cannot upset the iteration. Empty cell names are skipped, and the shots follow one
        // another without waiting for ready().
        for (const auto& object : std::vector<engine::Ref<engine::GameObject>>(manager().AiGameUnitsList))
            for (const std::string* c : unit(object->name()).stableCells())
                if (!c->empty()) attack(*c);
        ASSERT_EQ(manager().gameState, gameStateEnum::GameOver);
        ASSERT_TRUE(h.runUntil([] { return DialogWinLose::Instance->isVisible(); }, 3));
    }
    void credit(const Credit& c) {
        gim().xprc = c.xprc;
        gim().ud_xprc = c.ud_xprc;
        gim().tune = c.tune;
        gim().ud_tune = c.ud_tune;
        gim().clefs = c.clefs;
        gim().nbrDestroyedUnit = manager().nbrDestroyedUnit;
        PersistentManagerScript::get().animExpr = c.expBefore;
        PersistentManagerScript::get().animCoin = c.coinsBefore;
    }
    // Every distinct text the labels show, frame by frame, until the counts are over.
    std::map<std::string, std::vector<std::string>> closeAndWatch(const std::vector<std::string>& labels) {
        // Samples are taken before each frame, so the text set by Close() itself comes first.
        // Repeats in a row collapse: 100, 100, 106 gives two entries. A label that stays empty
        // gets no key at all, which lets a test check its absence with count().
        std::map<std::string, std::vector<std::string>> seen;
        DialogWinLose::Instance->Close();
        for (int f = 0; f < 60 * 8; ++f) {
            for (const std::string& l : labels) {
                const std::string& t = text(l);
                if (!t.empty() && (seen[l].empty() || seen[l].back() != t)) seen[l].push_back(t);
            }
            h.frame();
        }
        return seen;
    }
    // The value in an experience text, without the slash and bound.
    static std::string valueOf(const std::string& experience) { return experience.substr(0, experience.find('/')); }
};

// The two flags of a cell give four outcomes, but just three come from a shot or a unit being
// there; a cell that was not found is expected to look like an untouched empty one.
std::string expectedTile(const kwCase* cell) {
    if (!cell) return "recap_tile";
    if (cell->Attacked) return cell->Occupied ? "recap_hit" : "recap_attacked";
    return cell->Occupied ? "recap_occupied" : "recap_tile";
}

TEST_F(EndScreen, RecapsShowEveryCellOfBothBoardsAsItEnded) {
    winBattle();
    DialogWinLose::Instance->Close();
    h.frame();
    EXPECT_TRUE(h.get("endGame").activeInHierarchy());
    // The default of -1 makes the check fail if the key was not stored at all, so a pass means
    // that the value 0 was really written.
    EXPECT_EQ(h.prefInt("kwHQbEG", -1), 0);
    std::set<std::string> kinds;
    for (const char* recap : {"recap1", "recap2"}) {
        const std::vector<engine::GameObject*> tiles = h.get(recap).children();
        ASSERT_EQ(tiles.size(), 81u) << recap;
        const bool second = std::string(recap) == "recap2";
        for (int i = 0; i < 9; ++i) {
            for (int j = 0; j < 9; ++j) {
                const std::string row = std::to_string(i + 1), column = std::to_string(j + 1);
                const std::string name = second ? "K" + row + "Q" + column : "R" + row + "C" + column;
                // The tiles are children in row order, nine to a row. For R3C5, i is 2 and j is 4:
                // the index is 22 and the position is -60, 0. The row moves the tile along x and
                // the column along y, both from -120 to 120.
                const engine::GameObject& tile = *tiles[static_cast<std::size_t>(i) * 9 + static_cast<std::size_t>(j)];
                EXPECT_EQ(tile.getComponent<engine::Image>()->sprite.name, expectedTile(manager().findCell(name)))
                    << name;
                const engine::Vec2 at = tile.getComponent<engine::RectTransform>()->anchoredPosition;
                EXPECT_EQ(at, (engine::Vec2{30.0f * static_cast<float>(i) - 120, 30.0f * static_cast<float>(j) - 120}))
                    << name;
                kinds.insert(tile.getComponent<engine::Image>()->sprite.name);
            }
        }
    }
    // Without this, a battle that left the boards nearly untouched could pass the comparison above
    // while some sprites were never checked.
    EXPECT_EQ(kinds.size(), 4u) << "the battle left every kind of tile";
    // Closing the dialog again draws nothing twice.
    DialogWinLose::Instance->Close();
    h.frame();
    EXPECT_EQ(h.get("recap1").children().size(), 81u);
}

TEST_F(EndScreen, AWinCountsTheRewardsUpInStepsAndEndsOnTheNewCounters) {
    winBattle();
    credit({.xprc = 10, .ud_xprc = 3, .tune = 2, .ud_tune = 6, .clefs = 1, .expBefore = 40, .coinsBefore = 100});
    const auto seen = closeAndWatch(
        {"aiExpInt", "udExpInt", "aiMoneyInt", "udMoneyInt", "TotExpInt", "TotMoneyInt", "tunBarTxt", "expBarTxt"});
    EXPECT_EQ(text("endGameTitle"), "You win!");
    EXPECT_TRUE(h.get("bandeauWin").activeSelf());
    EXPECT_FALSE(h.get("bandeauLose").activeSelf());
    EXPECT_EQ(text("aiLevelText"), "Easy");
    EXPECT_EQ(text("unitDestroyedInt"), "5");
    EXPECT_EQ(text("keyIntField"), "1");
    using V = std::vector<std::string>;
    EXPECT_EQ(seen.at("aiMoneyInt"), (V{"+1", "+2"}));
    // The amount of 2 counts by ones, while 6 and 8 advance by five and show the last multiple of
    // five they contain. The counter below still moves by the full 8, from 100 to 108.
    EXPECT_EQ(seen.at("udMoneyInt"), (V{"+5"})) << "6 coins count in fives";
    EXPECT_EQ(seen.at("TotMoneyInt"), (V{"+5"})) << "8 coins count in fives";
    EXPECT_EQ(seen.at("udExpInt"), (V{"+1", "+2", "+3"}));
    EXPECT_EQ(seen.at("TotExpInt").front(), "+1");
    EXPECT_EQ(seen.at("TotExpInt").back(), "+13");
    // The coin counter leaps while far from its end, then ticks by one.
    EXPECT_EQ(seen.at("tunBarTxt"), (V{"100", "106", "107", "108"}));
    EXPECT_EQ(h.component<engine::Text>("tunBarTxt")->color, (engine::Color{255, 255, 255, 255}));
    std::vector<std::string> counted;
    for (const std::string& t : seen.at("expBarTxt")) counted.push_back(valueOf(t));
    // The gain is 10 + 3, so 40 heads for 53: two leaps of 6 reach 52 and a single step ends it.
    // Just the first four values are compared, because the bar then goes on to the store's own
    // experience, checked below.
    const V expected{"40", "46", "52", "53"};
    ASSERT_GE(counted.size(), expected.size());
    EXPECT_EQ(V(counted.begin(), counted.begin() + 4), expected);
    // The count ends on the experience the store holds.
    EXPECT_EQ(valueOf(text("expBarTxt")), std::to_string(scoreManager::Instance->Exper()));
}

TEST_F(EndScreen, ALossCountsTheExperienceDownAndNeverBelowZero) {
    struct Case {
        int before;
        std::vector<std::string> bar;
    };
    // The change is -20 + 2 = -18. From 50 it ends on 32, with leaps while far away and a step of
    // one at the end. From 5 it would reach -13, so the bar steps down by ones and stops at 0.
    for (const Case& c : {Case{50, {"50", "45", "39", "33", "32"}}, Case{5, {"5", "4", "3", "2", "1", "0"}}}) {
        winBattle();
        // The battle was won, so the stored winner is replaced after it ends and before the dialog
        // closes. The screen takes its verdict from this key, not from the board.
        h.prefs().setString("lastWinner", "oppoPlayer");
        credit({.xprc = -20, .ud_xprc = 2, .expBefore = c.before});
        const auto seen = closeAndWatch({"aiExpInt", "TotExpInt", "expBarTxt", "aiMoneyInt"});
        EXPECT_EQ(text("endGameTitle"), "You lose!");
        EXPECT_TRUE(h.get("bandeauLose").activeSelf());
        EXPECT_EQ(seen.at("aiExpInt").back(), "-20");
        EXPECT_EQ(seen.at("TotExpInt").back(), "-18");
        EXPECT_EQ(seen.count("aiMoneyInt"), 0u) << "no coins: the label stays as the scene set it";
        std::vector<std::string> counted;
        for (const std::string& t : seen.at("expBarTxt")) counted.push_back(valueOf(t));
        ASSERT_GE(counted.size(), c.bar.size()) << c.before;
        EXPECT_EQ(std::vector<std::string>(counted.begin(), counted.begin() + static_cast<long>(c.bar.size())), c.bar)
            << c.before;
    }
}

TEST_F(EndScreen, WithNoWinnerStoredTheScreenShowsTheLoss) {
    open(1);
    EXPECT_EQ(h.prefInt("kwNbPL"), 1) << "one more battle launched";
    EXPECT_FALSE(h.get("boutonsTest").activeSelf()) << "the scene keeps the test buttons hidden";
    // With the key gone, the screen has to fall back on a verdict of its own. No shot is fired
    // here, so the boards cannot supply one.
    h.prefs().deleteKey("lastWinner");
    DialogWinLose::Instance->Close();
    h.frame();
    EXPECT_EQ(text("endGameTitle"), "You lose!");
    EXPECT_TRUE(h.get("bandeauLose").activeSelf());
    EXPECT_FALSE(h.get("bandeauWin").activeSelf());
    EXPECT_EQ(text("aiLevelText"), "Normal");
}

// The rank before the match comes from the store's record of it, so a credit that crosses a
// bound shows the popup when the count ends.
TEST_F(EndScreen, ARankChangeAtTheEndOfTheCountOpensThePopup) {
    const std::array<int, scoreManager::kRankCount> minVal{0, 100, 200, 300, 400, 500};
    const std::array<int, scoreManager::kRankCount> maxVal{99, 199, 299, 399, 499, 599};
    struct Case {
        int before, credit;
        const char* logged;
    };
    // The bound between the first two ranks lies at 100. 95 + 10 = 105 crosses it upward, 105 - 10
    // = 95 crosses it downward, and 50 + 10 = 60 stays in the first rank and must log neither
    // message.
    for (const Case& c : {Case{95, 10, "rank upgrade"}, Case{105, -10, "rank downgrade"}, Case{50, 10, nullptr}}) {
        open(2);
        scoreManager& s = *scoreManager::Instance;
        s.expMinVal = minVal;
        s.expMaxVal = maxVal;
        s.expMaxDisplay = 1000;
        // The store is emptied, then filled with the total after the match, while animRankCoef
        // keeps the rank from before it. The gap between the two is what the end of the count has
        // to notice.
        s.RemoveExper(s.Exper());
        s.AddExper(c.before + c.credit);
        PersistentManagerScript::get().animRankCoef = c.before >= 100 ? 1 : 0;
        credit({.xprc = c.credit, .expBefore = c.before});
        // The capture begins after the store has been set up, so messages logged by that
        // preparation are not counted. The empty label list below makes closeAndWatch() simply run
        // the frames.
        test::LogCapture log;
        closeAndWatch({});
        const std::string logged = c.logged ? c.logged : "";
        EXPECT_EQ(log.count("rank upgrade"), logged == "rank upgrade" ? 1 : 0) << c.before;
        EXPECT_EQ(log.count("rank downgrade"), logged == "rank downgrade" ? 1 : 0) << c.before;
        EXPECT_EQ(text("expBarTxt"), std::to_string(c.before + c.credit) + "/" +
                                         std::to_string(maxVal[c.before + c.credit >= 100 ? 1 : 0]));
    }
}

}  // namespace
