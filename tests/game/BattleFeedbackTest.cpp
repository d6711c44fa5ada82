// What a player hears and what the keys do in a battle: a sound for each placement gesture and
// every button, Escape as the back key, and the window's fullscreen key.
#include <gtest/gtest.h>

#include <string>

#include "game/BattleFixture.h"
#include "platform/headless/RecordingAudioDevice.h"
#include "ui/dialogs/DialogIAplacing.h"
#include "ui/dialogs/DialogPostion.h"
#include "ui/dialogs/DialogQuitGame.h"

namespace {

using battle_fixture::BattleTest;

// Plays battles against the computer through the harness and checks the feedback by counting clips
// on a silent audio device and by looking at dialogs, the active scene and the window. Each test
// begins with the units parked. A match can start only once they stand on cells, so the helpers
// store a layout, restore it and then press the start button. Waits after the taps let dialogs
// finish their animation before the next step.
const char* const kUnits = "TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d|VBL_1d";
const char* const kCells = "R2C2|R2C6|R5C1|R9C3|R6C7|R8C9";
// The three lists go together by position: TANK_1d belongs to R2C2 with orientation 1, VBL_1d to
// R8C9 with 0.
const char* const kOrientations = "1|0|1|0|1|0";

class BattleFeedback : public BattleTest {
protected:
    void SetUp() override {
        // An empty scene is enough for the home, since the tests only check that it becomes the
        // active one.
        h.registerScene("MainMenu", [](engine::Scene&) {});
        open(2, {.computer = true});
    }
    // Counts from the start of the test and is never reset, so each expected number includes the
    // earlier plays.
    int plays(const std::string& clip) { return h.backend().silentAudio().playsOf(clip); }
    // A tap, then time for the dialog it opens or closes to finish its animation.
    void tapAndWait(const std::string& name) {
        h.tap(name);
        h.seconds(0.5);
    }
    void restoreLayout() {
        saveLayout(kUnits, kCells, kOrientations);
        restore();
        h.seconds(0.5);
    }
    void startMatch() {
        restoreLayout();
        h.tap("boutonStart");
        // The computer places its units first, so the match is awaited with a limit rather than
        // expected at once.
        ASSERT_TRUE(h.runUntil([&] { return manager().gameState == gameStateEnum::Playing; }, 20));
        h.seconds(0.5);  // the computer's placing dialog fades out
    }
};

TEST_F(BattleFeedback, EachPlacementGestureHasItsSound) {
    h.press("TANK_1d");
    h.seconds(0.3);
    EXPECT_EQ(plays("unitLift"), 1) << "at once, before the drag";
    h.release();
    h.seconds(0.4);

    // Placing begins with a long press of its own, hence the second lift. The single drop shows
    // that the earlier release without a drag made no drop sound.
    place("TANK_1d", "R5C5");
    EXPECT_EQ(plays("unitLift"), 2);
    EXPECT_EQ(plays("unitDrop"), 1);
    EXPECT_EQ(plays("unitRefused"), 0);

    shortTap("TANK_1d");
    EXPECT_EQ(plays("unitTurn"), 1);
    shortTap("RL_1d");
    EXPECT_EQ(plays("unitTurn"), 1) << "a parked unit does not turn";

    place("RL_1d", "R5C5");  // onto the tank
    // A refused placement plays its own sound in place of the drop, whose count stays at 1.
    EXPECT_EQ(plays("unitRefused"), 1);
    EXPECT_EQ(plays("unitDrop"), 1);
}

TEST_F(BattleFeedback, TheComputersPlacementIsSilentAndEveryButtonClicks) {
    tapAndWait("boutonSave");  // refused: the units are parked
    ASSERT_TRUE(DialogPostion::Instance->isVisible());
    tapAndWait("PostionOk");
    tapAndWait("boutonRecup");
    // One click each for boutonSave, PostionOk and boutonRecup; the refused save clicks too.
    EXPECT_EQ(plays("buttonClick"), 3);

    startMatch();
    // Only boutonStart adds a click, because startMatch restores the layout by calling the
    // manager, not through a button.
    EXPECT_EQ(plays("buttonClick"), 4);
    EXPECT_EQ(plays("unitDrop") + plays("unitRefused"), 0) << "the computer's units drop without a sound";
    tapAndWait("boutonRetour");
    ASSERT_TRUE(DialogQuitGame::Instance->isVisible());
    tapAndWait("QuitNo");
    EXPECT_EQ(plays("buttonClick"), 6);
}

TEST_F(BattleFeedback, EscapeDuringAMatchAsksAndASecondEscapeStays) {
    startMatch();
    h.pressKey(engine::Key::Back);
    EXPECT_TRUE(DialogQuitGame::Instance->isVisible());
    h.pressKey(engine::Key::Back);
    h.seconds(0.5);
    EXPECT_FALSE(DialogQuitGame::Instance->isVisible());
    EXPECT_EQ(h.activeScene(), "BattleFixture");
}

TEST_F(BattleFeedback, EscapeClosesAnOpenDialogAndOutsideAMatchGoesHome) {
    tapAndWait("boutonStart");  // refused: the units are parked
    ASSERT_TRUE(DialogPostion::Instance->isVisible());
    h.pressKey(engine::Key::Back);
    h.seconds(0.5);
    EXPECT_FALSE(DialogPostion::Instance->isVisible());
    EXPECT_EQ(h.activeScene(), "BattleFixture") << "one press closes the dialog only";

    // With no dialog open and no match running, the same key now leaves for the home without
    // asking.
    h.pressKey(engine::Key::Back);
    h.frame();
    EXPECT_EQ(h.activeScene(), "MainMenu");
}

TEST_F(BattleFeedback, EscapeWaitsWhileTheComputerPlacesItsUnits) {
    restoreLayout();
    h.tap("boutonStart");
    // Checked without any wait, while the computer is still placing, so the key arrives in that
    // phase and must neither ask nor leave.
    ASSERT_TRUE(DialogIAplacing::Instance->isVisible());
    h.pressKey(engine::Key::Back);
    EXPECT_FALSE(DialogQuitGame::Instance->isVisible());
    EXPECT_EQ(h.activeScene(), "BattleFixture");
}

TEST_F(BattleFeedback, TheFullscreenKeyTogglesTheWindow) {
    h.pressKey(engine::Key::Fullscreen);
    EXPECT_TRUE(h.backend().fullscreen());
    h.pressKey(engine::Key::Fullscreen);
    EXPECT_FALSE(h.backend().fullscreen());
}

}  // namespace
