// Whole battles against the computer in "SoloGame", played through taps and drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "battle/plateau.h"
#include "records/PersistentManagerScript.h"
#include "support/Harness.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogPostion.h"
#include "ui/dialogs/DialogWinLose.h"

namespace {

struct Placement {
    std::string unit;
    std::string anchor;
};

// Fits without overlap, all in the right orientation.
const std::vector<Placement> kLayout = {
    {"TANK_1d", "R2C3"},  {"RL_1d", "R4C3"},     {"VTB_1d", "R6C2"},
    {"TRUCK_1d", "R8C2"}, {"CANNON_1d", "R5C7"}, {"VBL_1d", "R9C9"},
};

class SoloBattle : public ::testing::TestWithParam<int> {
protected:
    test::Harness h;

    plateau& manager() { return *plateau::Instance; }

    void start(int level) {
        h.chooseMode({.computerLevel = level});
        ASSERT_TRUE(h.loadScene("SoloGame"));
        h.seconds(0.5);
        // The first battle opens the tutorial over the board; a player closes it.
        if (h.find("tuto1") && h.find("tuto1")->activeInHierarchy()) h.tap("Close");
    }

    engine::Vec3 cellPosition(const std::string& name) { return h.get(name).transform().position(); }

    // Long press, then drag the unit so that it stands on the cell.
    void place(const Placement& p) {
        const engine::Vec3 c = cellPosition(p.anchor);
        h.drag(p.unit, {c.x, c.y + 0.15f, c.z}, 0.3, 0.4);
        h.seconds(0.4);
    }

    void placeAll() {
        for (const auto& p : kLayout)
            if (h.find(p.unit)) place(p);
    }

    bool readyForPlayerOne() {
        auto& m = manager();
        return m.gameState == gameStateEnum::Playing && m.playerTurn == playerTurnEnum::playerOne &&
               m.movingCamIncremt > 12 && !m.treatingAttack && m.CaseAttaquee.empty();
    }

    // Fires at the second board's cells in order, one tap per turn step, until the match ends.
    void playToTheEnd() {
        int next = 0;
        while (manager().gameState != gameStateEnum::GameOver) {
            ASSERT_TRUE(
                h.runUntil([&] { return readyForPlayerOne() || manager().gameState == gameStateEnum::GameOver; }, 120))
                << "the battle stalled";
            if (manager().gameState == gameStateEnum::GameOver) break;
            std::string cell;
            do {
                cell = "K" + std::to_string(next / 9 + 1) + "Q" + std::to_string(next % 9 + 1);
                ++next;
            } while (manager().cellsListJ2[cell]->Attacked && next < 81);
            h.tapAt(cellPosition(cell));
            h.frames(2);
        }
    }
};

TEST_P(SoloBattle, PlacesFiresAndEndsWithAWinnerAndTheDialog) {
    const int level = GetParam();
    start(level);
    const std::size_t units = level <= 1 ? 5u : 6u;
    EXPECT_EQ(manager().gameUnitsList.size(), units);
    placeAll();
    for (const auto& u : manager().gameUnitsList) EXPECT_TRUE(u->getComponent<kwUnits>()->positioned) << u->name();
    h.tap("boutonStart");
    ASSERT_TRUE(h.runUntil([&] { return manager().gameState == gameStateEnum::Playing; }, 30));
    EXPECT_EQ(h.prefInt("kwHQbEG"), 1);
    EXPECT_EQ(h.prefInt("kwHQbEGLvl"), level);

    playToTheEnd();
    const std::string winner = h.prefString("lastWinner");
    EXPECT_TRUE(winner == "Player1" || winner == "oppoPlayer") << winner;
    EXPECT_EQ(h.prefInt("kwHQbEG"), 0);
    ASSERT_TRUE(DialogWinLose::Instance);
    h.seconds(2.4);
    EXPECT_FALSE(DialogWinLose::Instance->isVisible());
    h.seconds(0.2);
    EXPECT_TRUE(DialogWinLose::Instance->isVisible());

    // Its button leads on, with the result's stinger, to the end-of-match screen, and from there home.
    const int plays = h.backend().silentAudio().playCount();
    h.seconds(0.5);
    h.tap("WinLoseOk");
    h.frame();
    EXPECT_TRUE(h.get("endGame").activeInHierarchy());
    EXPECT_GT(h.backend().silentAudio().playCount(), plays);
    h.seconds(1);
    h.tap("home");
    h.frame();
    EXPECT_EQ(h.activeScene(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(Levels, SoloBattle, ::testing::Values(0, 1, 2));

TEST_F(SoloBattle, StartIsRefusedWhileAUnitIsParked) {
    start(2);
    for (std::size_t i = 0; i + 1 < kLayout.size(); ++i) place(kLayout[i]);
    h.tap("boutonStart");
    h.seconds(0.5);
    EXPECT_EQ(manager().gameState, gameStateEnum::Position);
    ASSERT_TRUE(DialogPostion::Instance);
    EXPECT_TRUE(DialogPostion::Instance->isVisible());
    EXPECT_EQ(h.prefInt("kwHQbEG"), 0);
}

TEST_F(SoloBattle, SavedLayoutComesBackInTheNextBattle) {
    start(2);
    placeAll();
    h.tap("boutonSave");
    h.seconds(0.5);
    EXPECT_EQ(h.prefString("dicoUnits"), "TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d|VBL_1d");
    EXPECT_EQ(h.prefString("dicoCells"), "R2C3|R4C3|R6C2|R8C2|R5C7|R9C9");
    EXPECT_EQ(h.prefString("dicoOrientation"), "0|0|0|0|0|0");

    start(2);
    h.tap("boutonRecup");
    h.seconds(1.5);
    for (const auto& p : kLayout) {
        auto* u = h.component<kwUnits>(p.unit);
        ASSERT_NE(u, nullptr);
        EXPECT_TRUE(u->positioned) << p.unit;
        EXPECT_EQ(u->unitCasePostionStable, p.anchor);
    }
    EXPECT_EQ(manager().cellsListJ1["R2C2"]->OccupiedBy, "TANK_1d");
}

}  // namespace

namespace {

// A level of the computer dialog starts the battle, whose start stops the home music that came
// along.
TEST(MenuToBattle, ALevelStartsTheBattleAndTheHomeMusicStops) {
    test::Harness h;
    ASSERT_TRUE(h.loadScene("MainMenu"));
    ASSERT_NE(h.find("musicManager"), nullptr);
    HomeManager::Instance->GotoP1vsAIScene(2);
    HomeManager::Instance->LoadScene("SoloGame");
    // The battle loads behind the loading panel, over a few frames.
    EXPECT_TRUE(h.runUntil([&] { return h.activeScene() == "SoloGame"; }, 1));
    EXPECT_EQ(PersistentManagerScript::get().IA_Level, 2);
    EXPECT_EQ(h.find("musicManager"), nullptr);
    ASSERT_TRUE(plateau::Instance);
    EXPECT_EQ(plateau::Instance->gameUnitsList.size(), 6u);
}

}  // namespace
