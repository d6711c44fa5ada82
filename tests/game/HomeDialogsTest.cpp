// The home dialogs as built on "MainMenu": which of them keep the home screen's controls off,
// their buttons closing them with a tick, the half-second end of close, the weekly chests'
// ranges, the MP dialog of the shop coming to the front, the nickname refusal, the profile, and
// every panel inside the window from 480 x 480 to 4K.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/UiTestObjects.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "records/PersistentManagerScript.h"
#include "scenes/HomeDialogs.h"
#include "services/WeeklyRewardManager.h"
#include "support/Harness.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogAddMp.h"
#include "ui/dialogs/DialogGPGSaveload.h"
#include "ui/dialogs/DialogGPGloadError.h"
#include "ui/dialogs/DialogHebdo.h"
#include "ui/dialogs/DialogIA.h"
#include "ui/dialogs/DialogInfoGold.h"
#include "ui/dialogs/DialogInfoMP.h"
#include "ui/dialogs/DialogInfoXP.h"
#include "ui/dialogs/DialogLocalMulti.h"
#include "ui/dialogs/DialogNoMp.h"
#include "ui/dialogs/DialogProfil.h"
#include "ui/dialogs/DialogPseudo.h"
#include "ui/dialogs/DialogRanks.h"
#include "ui/dialogs/DialogWatchVideoAd.h"

namespace {

// One home dialog reached through its class's Instance, and the button of its own that closes it.
struct Entry {
    // Shown in a failure's trace, and compared in the pressed-button test to pick out
    // DialogWatchVideoAd and DialogAddMp, so a renamed entry changes what that test expects.
    std::string name;
    // Name of the object handed to `h.tap`. Empty means there is no button to tap, and the dialog
    // is closed from code instead.
    std::string closeButton;
    // True when the home controls must ignore raycasts for as long as the dialog is open.
    bool blocksHomeInput;
    std::function<void()> show;
    std::function<bool()> visible;
    // Differs from `visible` after a close: `visible` turns false at once, while the box stays
    // active until the fade has ended.
    std::function<bool()> boxActive;
};

// D needs a static Instance with Show, isVisible and DialogBox. The lambdas capture nothing and
// read D::Instance at each call, so an entry holds no pointer to a dialog of a scene that has
// gone.
template <class D>
Entry entry(const std::string& name, const std::string& closeButton, bool blocksHomeInput) {
    return {name,
            closeButton,
            blocksHomeInput,
            [] { D::Instance->Show(); },
            [] { return D::Instance->isVisible(); },
            [] { return D::Instance->DialogBox->activeSelf(); }};
}

// Eight entries hold the home input and four leave it alone. DialogPseudo is absent because it has
// no closing button listed here; the reopening test adds it by hand.
std::vector<Entry> homeDialogs() {
    return {entry<DialogIA>("DialogIA", "iaClose", true),
            entry<DialogLocalMulti>("DialogLocalMulti", "lmClose", true),
            entry<DialogRanks>("DialogRanks", "ranksClose", true),
            entry<DialogInfoXP>("DialogInfoXP", "DialogInfoXPOk", true),
            entry<DialogInfoGold>("DialogInfoGold", "DialogInfoGoldClose", true),
            entry<DialogInfoMP>("DialogInfoMP", "DialogInfoMPOk", true),
            entry<DialogHebdo>("DialogHebdo", "hebdoOk", true),
            entry<DialogWatchVideoAd>("DialogWatchVideoAd", "videoNo", true),
            entry<DialogAddMp>("DialogAddMp", "addMpClose", false),
            entry<DialogGPGSaveload>("DialogGPGSaveload", "cloudKeepDevice", false),
            entry<DialogGPGloadError>("DialogGPGloadError", "cloudErrorOk", false),
            entry<DialogProfil>("DialogProfil", "profilClose", false)};
}

// Each test gets its own harness with the home scene loaded, and a group whose `blocksRaycasts`
// tells whether the home screen takes input.
struct HomeDialogsTest : ::testing::Test {
    test::Harness h;
    engine::CanvasGroup* homeControls = nullptr;

    // The home screen's group is its whole canvas, the dialogs' parent: the harder case.
    void SetUp() override {
        h.returningPlayer();
        ASSERT_TRUE(h.loadScene("MainMenu"));
        auto scope = h.enter();
        homeControls = &h.get("MenuCanvas").addComponent<engine::CanvasGroup>();
        // Dialogs switch this group through the home manager. As it is also their ancestor,
        // tapping a close button while the group is blocked shows that a dialog still takes input
        // under it.
        HomeManager::Instance->inputGroup = homeControls;
    }
    // Counts since the harness started, so a test compares the number before and after a tap, not
    // an absolute value.
    int ticks() { return h.backend().silentAudio().playsOf("tick"); }
};

// All entries run in one scene, so each round must end with its dialog closed and the home
// controls on again, or the next round starts from a wrong state.
TEST_F(HomeDialogsTest, ButtonsCloseWithATickAndOnlyTheModalOnesHoldTheHomeInput) {
    for (const Entry& d : homeDialogs()) {
        SCOPED_TRACE(d.name);
        d.show();
        h.seconds(0.4);
        EXPECT_TRUE(d.visible());
        // The two flags are opposites: DialogIA has true and expects blocked controls (false),
        // DialogProfil has false and expects them still on (true).
        EXPECT_EQ(homeControls->blocksRaycasts, !d.blocksHomeInput);
        const int before = ticks();
        h.tap(d.closeButton);
        EXPECT_FALSE(d.visible());
        // Checked straight after the tap, with no time passed: the input returns at the start of
        // the fade, not at its end.
        EXPECT_TRUE(homeControls->blocksRaycasts) << "closing gives the home screen back";
        EXPECT_EQ(ticks(), before + 1);
        EXPECT_TRUE(d.boxActive()) << "the panel fades out first";
        // Longer than the half second a close takes, so the box must be off by now.
        h.seconds(0.6);
        EXPECT_FALSE(d.boxActive());
    }
}

// Guards against the end of an earlier close switching off a dialog that has been shown again
// meanwhile.
TEST_F(HomeDialogsTest, AShowWithinHalfASecondOfACloseKeepsTheDialogOpen) {
    std::vector<Entry> all = homeDialogs();
    // The empty button name sends this entry to the direct `Close()` below. That branch names
    // DialogPseudo itself, so no other entry may have an empty name.
    all.push_back({"DialogPseudo", "", false, [] { DialogPseudo::Instance->Show(); },
                   [] { return DialogPseudo::Instance->isVisible(); },
                   [] { return DialogPseudo::Instance->DialogBox->activeSelf(); }});
    for (const Entry& d : all) {
        SCOPED_TRACE(d.name);
        d.show();
        h.seconds(0.4);
        if (d.closeButton.empty())
            DialogPseudo::Instance->Close();
        else
            h.tap(d.closeButton);
        // Reopens 0.3 s into the close, whose end is due at 0.5 s, so 0.2 s after the second Show.
        // The full second that follows passes that moment, and a leftover end would show as an
        // inactive box.
        h.seconds(0.3);
        d.show();
        h.seconds(1.0);
        EXPECT_TRUE(d.visible());
        EXPECT_TRUE(d.boxActive());
    }
}

TEST_F(HomeDialogsTest, EveryPanelStandsInsideTheWindowWhateverItsShape) {
    // Frames are measured without any dialog being shown, so their rectangles must be right while
    // the dialogs are still closed.
    const char* panels[] = {"DialogIAFrame",          "DialogLocalMultiFrame",   "DialogAddMpFrame",
                            "DialogRanksFrame",       "DialogInfoXPFrame",       "DialogInfoGoldFrame",
                            "DialogInfoMPFrame",      "DialogHebdoFrame",        "DialogPseudoFrame",
                            "DialogProfilFrame",      "DialogWatchVideoAdFrame", "DialogGPGSaveloadFrame",
                            "DialogGPGloadErrorFrame"};
    for (const engine::Vec2 screen : {engine::Vec2{480, 480}, engine::Vec2{720, 1280}, engine::Vec2{1280, 720},
                                      engine::Vec2{2560, 1080}, engine::Vec2{3840, 2160}}) {
        // The size is an option of the harness, so each shape gets a new one and the scene is
        // built at that size rather than resized.
        test::HarnessOptions options;
        options.screen = screen;
        test::Harness sized(options);
        sized.returningPlayer();
        ASSERT_TRUE(sized.loadScene("MainMenu"));
        for (const char* name : panels) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(screen.x) + " x " + std::to_string(screen.y));
            const engine::Rect r = sized.get(name).getComponent<engine::RectTransform>()->screenRect();
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, screen.x);
            EXPECT_LE(r.y + r.h, screen.y);
            // Keeps a panel from passing merely by being tiny: at 480 wide it must exceed 160
            // pixels, at 3840 wide 1280.
            EXPECT_GT(r.w, screen.x / 3) << "shrunk no more than the window asks";
        }
    }
}

// The tests named  need the home screen's own operations (turnOffBt, showInfo,
// ApplyNickName, GotoP1vsAIScene..., LoadScene), still empty on this branch: enable them once
// those land.
TEST_F(HomeDialogsTest, ShowingOneInformationPanelClosesTheOtherTwo) {
    // The order XP, gold, MP matches the values 1, 2, 3 of `showInfo`, which lets `info - 1` serve
    // as the index below.
    auto visible = [] {
        return std::vector<bool>{DialogInfoXP::Instance->isVisible(), DialogInfoGold::Instance->isVisible(),
                                 DialogInfoMP::Instance->isVisible()};
    };
    HomeManager& home = *HomeManager::Instance;
    // Each value differs from the one before, so every step after the first has an open panel to
    // close.
    for (int info : {1, 2, 3, 1, 3, 2}) {
        SCOPED_TRACE(info);
        home.showInfo(info);
        h.seconds(0.2);
        std::vector<bool> expected(3, false);
        // For info 2 the expected vector is {false, true, false}. Comparing all three catches both
        // a panel that did not open and one that stayed open.
        expected[static_cast<std::size_t>(info - 1)] = true;
        EXPECT_EQ(visible(), expected);
    }
    // The loop ended on 2, so the gold panel is the one open and must stay so.
    home.showInfo(4);
    EXPECT_TRUE(DialogInfoGold::Instance->isVisible()) << "other values do nothing";
}

TEST_F(HomeDialogsTest, OkWithARefusedNicknameStoresNothingAndSaysWhyInTheOpenDialog) {
    DialogPseudo::Instance->Show();
    h.seconds(0.4);
    // The angle brackets are what gets this name refused; the dialog stays open, so the second try
    // below needs no new Show.
    h.component<engine::InputField>("InputNickname")->setText("<script>");
    h.tap("pseudoOk");
    EXPECT_TRUE(DialogPseudo::Instance->isVisible());
    EXPECT_FALSE(h.hasPref("kWUserNkName"));
    EXPECT_EQ(h.component<engine::Text>("pseudoRefusal")->text, "A nickname cannot contain < or >.");

    // The outer spaces are dropped before storing, and the accented letter is kept as typed.
    h.component<engine::InputField>("InputNickname")->setText("  Zoë  ");
    h.tap("pseudoOk");
    EXPECT_EQ(h.prefString("kWUserNkName"), "Zoë");
    EXPECT_FALSE(DialogPseudo::Instance->isVisible());
}

// The look is read right after the tap, so the button must change as the close starts, without
// waiting for the fade.
TEST_F(HomeDialogsTest, ClosingGivesThePressedModeButtonItsNormalLookExceptAfterTheVideoOffer) {
    HomeManager& home = *HomeManager::Instance;
    auto scope = h.enter();
    engine::Image& pressed = test::makeImage(h.get("MenuCanvas"), "btPressed", {960, 100}, {200, 80});
    home.boutonOn = engine::SpriteLibrary::get("button_green");
    home.boutonOFF = engine::SpriteLibrary::get("button_grey");
    home.whatBtIsOn = &pressed.gameObject();
    for (const Entry& d : homeDialogs()) {
        SCOPED_TRACE(d.name);
        // Set again each round, since the previous close may have left the button grey and the
        // check would then prove nothing.
        pressed.sprite = home.boutonOn;
        d.show();
        h.seconds(0.4);
        h.tap(d.closeButton);
        // Of the dialogs that hold the input, all but the video offer reset the button; of the
        // others, only DialogAddMp does. DialogProfil, for one, must leave it green.
        const bool resets = d.blocksHomeInput ? d.name != "DialogWatchVideoAd" : d.name == "DialogAddMp";
        EXPECT_EQ(pressed.sprite == home.boutonOFF, resets);
        // Lets this dialog finish closing before the next one opens.
        h.seconds(0.6);
    }
}

// `cards` is the value `playWithCards` must have after the tap; `level` is the one expected in
// `IA_Level`.
struct LevelCase {
    const char* button;
    int level;
    bool cards;
};

TEST(HomeDialogsLevels, EachOfTheSixButtonsWritesItsChoiceAndLoadsTheSoloBattle) {
    const LevelCase cases[] = {{"iaPlain0", 0, false}, {"iaPlain1", 1, false}, {"iaPlain2", 2, false},
                               {"iaCards0", 0, true},  {"iaCards1", 1, true},  {"iaCards2", 2, true}};
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.button);
        // A harness per case, because a tap leaves the home scene for the battle.
        test::Harness h;
        h.returningPlayer();
        ASSERT_TRUE(h.loadScene("MainMenu"));
        // Starts from the opposite of the expected value, so the check below passes only if the
        // button really wrote it.
        PersistentManagerScript::get().playWithCards = !c.cards;
        DialogIA::Instance->Show();
        h.seconds(0.4);
        h.tap(c.button);
        // Read before the wait for the scene: the choice must be stored by the time the tap
        // returns.
        EXPECT_EQ(PersistentManagerScript::get().IA_Level, c.level);
        EXPECT_EQ(PersistentManagerScript::get().playWithCards, c.cards);
        EXPECT_TRUE(h.runUntil([&] { return h.activeScene() == "SoloGame"; }, 10));
    }
}

// The builders run before the home manager registers: they must find it in the scene.
TEST_F(HomeDialogsTest, HandsTheHomeScreenTheFieldAndTheLabelsItFills) {
    const HomeManager& home = *HomeManager::Instance;
    // Compares addresses: the manager must hold the very component in the scene, not another one
    // of the same kind.
    EXPECT_EQ(home.InputNickname.get(), h.component<engine::InputField>("InputNickname"));
    // The manager's own array sets the count, so a label named rankReward plus the index must
    // exist for each slot, from 0.
    for (std::size_t rank = 0; rank < home.rewardTxt.size(); ++rank)
        EXPECT_EQ(home.rewardTxt[rank].get(), h.component<engine::Text>("rankReward" + std::to_string(rank)));
}

TEST_F(HomeDialogsTest, NicknameRefusalShowsInTheOpenDialogAndGoesWhenItOpensAgain) {
    DialogPseudo& pseudo = *DialogPseudo::Instance;
    pseudo.Show();
    pseudo.refuse("nickTooLong");
    // A reference, not a copy, so the later checks read the label's current text without looking
    // it up again.
    const std::string& shown = h.component<engine::Text>("pseudoRefusal")->text;
    EXPECT_EQ(shown, "A nickname has at most 16 characters.");
    EXPECT_TRUE(pseudo.isVisible());
    h.component<engine::InputField>("InputNickname")->setText("Shorter");
    EXPECT_TRUE(shown.empty()) << "editing the name takes the refusal away";
    // Editing has just emptied the label, so a second refusal is needed for the reopening to have
    // something to clear.
    pseudo.refuse("nickMarkup");
    pseudo.Close();
    h.seconds(0.6);
    pseudo.Show();
    EXPECT_TRUE(shown.empty());
}

TEST(HomeDialogsProfile, ShowsTheCountsOfEachModeTheirSumTheRankAndTheNickname) {
    test::Harness h;
    // Stored before the scene loads. The four counts differ, so a label showing the wrong one is
    // noticed, and they add up to 3 + 2 + 1 + 4 = 10 games.
    h.prefs().setInt("vctr", 3);
    h.prefs().setInt("dfts", 2);
    h.prefs().setInt("vctrlm", 1);
    h.prefs().setInt("dftsom", 4);
    h.prefs().setString("kWUserNkName", "Ñandú");
    h.returningPlayer();
    ASSERT_TRUE(h.loadScene("MainMenu"));
    DialogProfil::Instance->Show();
    auto shown = [&](const char* label) { return h.component<engine::Text>(label)->text; };
    EXPECT_EQ(shown("profilComputerWins"), "3");
    EXPECT_EQ(shown("profilComputerLosses"), "2");
    EXPECT_EQ(shown("profilLocalWins"), "1");
    EXPECT_EQ(shown("profilOnlineLosses"), "4");
    EXPECT_EQ(shown("PartiesJouees"), "10");
    EXPECT_EQ(shown("GradeActuel"), "Second lieutenant");
    EXPECT_EQ(shown("profilNickname"), "Ñandú");
}

// A scene with the weekly rewards and the home dialogs, as the home screen has them.
void buildWeeklyScene(engine::Scene&) {
    auto& weekly = engine::createGameObject("WeeklyRewardManager").addComponent<WeeklyRewardManager>();
    // Base bounds only. The test asks the manager for each chest's range, so these figures can
    // change without touching its expectations, provided chests 0 and 2 still differ.
    weekly.coins_minRewardValue = 100;
    weekly.coins_maxRewardValue = 300;
    weekly.xp_minRewardValue = 20;
    weekly.xp_maxRewardValue = 40;
    addHomeDialogs(test::makeCanvas("MenuCanvas"));
}

// Must match the dialog's format to the space: `range(100, 300)` gives "100 - 300".
std::string range(int minimum, int maximum) { return std::to_string(minimum) + " - " + std::to_string(maximum); }

// The five ranges are three of coins and two of XP; chest 0 has no XP label checked.
TEST(HomeDialogsWeekly, FillsTheFiveRangesFromTheWeeklyTablesAndShowsEachChestsKeys) {
    test::Harness h;
    h.registerScene("weekly", buildWeeklyScene);
    ASSERT_TRUE(h.loadScene("weekly"));
    const WeeklyRewardManager& weekly = *h.component<WeeklyRewardManager>("WeeklyRewardManager");
    DialogHebdo::Instance->Show();
    auto shown = [&](const char* label) { return h.component<engine::Text>(label)->text; };
    EXPECT_EQ(shown("hebdoCoins0"), range(weekly.GetMinCoinHebdoReward(0), weekly.GetMaxCoinHebdoReward(0)));
    EXPECT_EQ(shown("hebdoCoins1"), range(weekly.GetMinCoinHebdoReward(1), weekly.GetMaxCoinHebdoReward(1)));
    EXPECT_EQ(shown("hebdoCoins2"), range(weekly.GetMinCoinHebdoReward(2), weekly.GetMaxCoinHebdoReward(2)));
    EXPECT_EQ(shown("hebdoXp1"), range(weekly.GetMinXPHebdoReward(1), weekly.GetMaxXPHebdoReward(1)));
    EXPECT_EQ(shown("hebdoXp2"), range(weekly.GetMinXPHebdoReward(2), weekly.GetMaxXPHebdoReward(2)));
    EXPECT_NE(shown("hebdoCoins0"), shown("hebdoCoins2")) << "each chest its own range";
    // The labels count chests from 0 and the manager's fields from 1, so hebdoKeys0 goes with
    // `coffre1` and hebdoKeys2 with `coffre3`.
    EXPECT_EQ(shown("hebdoKeys0"), std::to_string(weekly.coffre1));
    EXPECT_EQ(shown("hebdoKeys2"), std::to_string(weekly.coffre3));
}

// The shop's own panels lie above the MP dialog until it opens.
void buildShopLike(engine::Scene&) {
    auto& canvas = test::makeCanvas("ShopCanvas");
    // Added before the panel to get the lower sibling index; the other way round, the test's first
    // check would fail.
    addNoMpDialog(canvas);
    test::makeImage(canvas, "shopPanel", {960, 540}, {1920, 1080});
}

TEST(HomeDialogsNoMp, ComesToTheFrontOfTheShopsPanelsAsItOpens) {
    test::Harness h;
    h.registerScene("shopLike", buildShopLike);
    ASSERT_TRUE(h.loadScene("shopLike"));
    engine::GameObject& dialog = h.get("DialogNoMp");
    EXPECT_LT(dialog.siblingIndex(), h.get("shopPanel").siblingIndex());
    DialogNoMp::Instance->Show();
    // No frame runs in between, so Show itself must move the dialog.
    EXPECT_GT(dialog.siblingIndex(), h.get("shopPanel").siblingIndex());
    h.seconds(0.4);
    h.tap("noMpOk");
    EXPECT_FALSE(DialogNoMp::Instance->isVisible());
}

}  // namespace
