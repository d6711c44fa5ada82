// The home screen as a player meets it: the first run and the nickname, each button leading where
// it should, the back key, the multiplayer buttons following the connection, and the counters
// running up and down when the player is credited or debited.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "battle/cartesManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "progression/RankChange.h"
#include "progression/scoreManager.h"
#include "records/PersistentManagerScript.h"
#include "services/DailyRewardManager.h"
#include "services/RewardController.h"
#include "support/Harness.h"
#include "support/LogCapture.h"
#include "ui/Config.h"
#include "ui/HomeManager.h"
#include "ui/SimpleSceneLoad.h"
#include "ui/dialogs/DialogAddMp.h"
#include "ui/dialogs/DialogCartesDetails.h"
#include "ui/dialogs/DialogIA.h"
#include "ui/dialogs/DialogInfoGold.h"
#include "ui/dialogs/DialogInfoMP.h"
#include "ui/dialogs/DialogInfoXP.h"
#include "ui/dialogs/DialogLocalMulti.h"
#include "ui/dialogs/DialogProfil.h"
#include "ui/dialogs/DialogPseudo.h"
#include "ui/dialogs/DialogQuit.h"
#include "ui/dialogs/DialogRanks.h"

namespace {

// Drives the real home scene through a test harness: a test prepares preferences or the
// connection, calls open(), then taps buttons, presses keys and lets game time pass before reading
// labels, dialogs, preferences or the active scene. GoogleTest builds a new fixture for each test,
// so each has its own harness. Order matters: whatever the scene reads while starting must be set
// before open(), and timed effects show after h.frame() or h.seconds() has run.
class HomeScreen : public ::testing::Test {
protected:
    test::Harness h;

    // Read through Instance at each call, so a test that loads the scene again is not left holding
    // a reference to an earlier manager.
    HomeManager& home() { return *HomeManager::Instance; }
    // A player who has played before, unless `newPlayer`.
    void open(bool newPlayer = false) {
        // Has to come before the load, since the first-run behaviour shows as soon as the scene is
        // up. The function returns void because ASSERT_TRUE needs that.
        if (!newPlayer) h.returningPlayer();
        ASSERT_TRUE(h.loadScene("MainMenu"));
    }
    std::string text(const std::string& name) { return h.component<engine::Text>(name)->text; }
    scoreManager& store() { return *h.component<scoreManager>("scoreManager"); }
    // Changes what the connection reports and nothing else: the buttons follow at their next
    // periodic test, so the caller must let time pass before checking them.
    void setReachability(engine::NetworkReachability state) {
        auto scope = h.enter();
        engine::setReachabilityOverride(state);
    }
    // What `read` gives over `seconds` from now, each value once in a row.
    template <class T>
    std::vector<T> watch(const std::function<T()>& read, double seconds) {
        // The first reading is taken before any frame runs, so a change made within the preceding
        // call already counts, and seen.back() below is valid from the start.
        std::vector<T> seen{read()};
        const double end = h.time() + seconds;
        // Whole frames run until game time reaches the end; with zero or negative seconds the
        // result is the first reading alone.
        while (h.time() < end) {
            h.frame();
            const T now = read();
            // Compares with the last entry, not with the whole list, so a value that comes back is
            // listed again: white, green, white gives three entries. A change undone within one
            // frame goes unseen.
            if (seen.back() != now) seen.push_back(now);
        }
        return seen;
    }
    std::vector<std::string> watchText(const std::string& label, double seconds) {
        return watch<std::string>([this, label] { return text(label); }, seconds);
    }
};

TEST_F(HomeScreen, AFirstRunGivesFiftyCoinsOnceAndAsksForTheNickname) {
    open(true);
    h.tap("btNotPersonalised");  // the advertising consent comes first
    EXPECT_TRUE(DialogPseudo::Instance->isVisible());
    EXPECT_TRUE(home().InputNickname->isFocused());
    EXPECT_EQ(text("tunBarTxt"), "50");
    // The label and the stored balance are checked apart, as the counter is a display that could
    // differ from the store.
    EXPECT_EQ(store().Coins(), 50);
    EXPECT_EQ(h.prefInt("mainMusic"), 1);
    EXPECT_EQ(h.prefInt("mainSFx"), 1);
    EXPECT_EQ(h.prefString("setsound"), "on");

    home().InputNickname->setText("Ada Lovelace");
    h.pressKey(engine::Key::Return);
    EXPECT_EQ(h.prefString("kWUserNkName"), "Ada Lovelace");
    // Both bounds are included and no exact value is expected, so nothing here depends on the
    // number chosen.
    EXPECT_GE(h.prefInt("nepl"), 15);
    EXPECT_LE(h.prefInt("nepl"), 1350);
    EXPECT_EQ(text("nickNameAffiche"), "Ada Lovelace");
    EXPECT_FALSE(DialogPseudo::Instance->isVisible());

    // A second load under the same harness keeps the preferences, which makes it a return visit by
    // the same player.
    ASSERT_TRUE(h.loadScene("MainMenu"));
    EXPECT_FALSE(DialogPseudo::Instance->isVisible()) << "asked once";
    EXPECT_EQ(store().Coins(), 50) << "the first-run coins are credited once";
    EXPECT_EQ(text("nickNameAffiche"), "Ada Lovelace");
}

TEST_F(HomeScreen, AnEmptyNicknameIsNamedAfterTheClock) {
    // Set before the scene opens, because the fallback name is built from this clock.
    h.wallClock().setLocal(engine::DateTime::fromCivil(2025, 3, 7, 9, 5, 4));
    open(true);
    home().ApplyNickName();
    // The digits run from the smallest unit up, two each: second 04, minute 05, hour 09, day 07,
    // month 03, year 25.
    EXPECT_EQ(h.prefString("kWUserNkName"), "KW-040509070325");
    EXPECT_TRUE(std::regex_match(text("nickNameAffiche"), std::regex("KW-[0-9]{12}")));
}

// A player who switched the music off before choosing a nickname keeps it off.
TEST_F(HomeScreen, AnUnfinishedFirstRunKeepsTheSoundChosenMeanwhile) {
    // Stored before the scene opens, so the first run meets an explicit 0. A missing key ends as
    // 1, as the first-run test shows, so the two must be told apart.
    h.prefs().setInt("mainMusic", 0);
    open(true);
    // The same wait after which the next test finds the music playing, so zero plays is a real
    // result and not an early look.
    h.seconds(2);
    EXPECT_EQ(h.prefInt("mainMusic"), 0);
    EXPECT_EQ(h.backend().silentAudio().playsOf("music_home"), 0);
}

// The music is made after the first frame, and plays once however often the player comes home.
TEST_F(HomeScreen, TheHomeMusicStartsOnceMadeAndOnlyOnce) {
    open();
    h.seconds(2);
    EXPECT_EQ(h.backend().silentAudio().playsOf("music_home"), 1);
    ASSERT_TRUE(h.loadScene("MainMenu"));
    h.seconds(2);
    // The backend's count runs over the whole test, so a total still at 1 means the second visit
    // started nothing.
    EXPECT_EQ(h.backend().silentAudio().playsOf("music_home"), 1);
}

TEST_F(HomeScreen, TheModeButtonsOpenTheirDialogsAndKeepThePressedLook) {
    setReachability(engine::NetworkReachability::ViaLocalAreaNetwork);
    open();
    h.seconds(0.6);
    h.tap("btIA");
    EXPECT_TRUE(DialogIA::Instance->isVisible());
    EXPECT_EQ(h.component<engine::Image>("btIA")->sprite.name, home().boutonOn.name);
    // The pressed sprite outlasts the tap and stays until this call puts the other one back.
    home().turnOffBt();
    EXPECT_EQ(h.component<engine::Image>("btIA")->sprite.name, home().boutonOFF.name);
    DialogIA::Instance->Close();
    h.seconds(0.6);  // the closing panel goes

    h.tap("btML");
    EXPECT_TRUE(DialogLocalMulti::Instance->isVisible());
    // The argument decides who hosts: 1 makes this player the host, 0 below does not.
    home().GotoLocalP1vsP2Scene(1);
    EXPECT_TRUE(PersistentManagerScript::get().startGameAsHost);
    EXPECT_TRUE(PersistentManagerScript::get().playWithCards);
    home().GotoLocalP1vsP2Scene(0);
    EXPECT_FALSE(PersistentManagerScript::get().startGameAsHost);
}

TEST_F(HomeScreen, OnlineNeedsTwoMp) {
    setReachability(engine::NetworkReachability::ViaLocalAreaNetwork);
    open();
    // One short of the price, so the tap must end in the dialog offering more instead of the
    // matchmaking scene.
    store().AddMPs(1);
    h.seconds(0.6);
    h.tap("btMO");
    EXPECT_TRUE(DialogAddMp::Instance->isVisible());
    EXPECT_TRUE(PersistentManagerScript::get().playWithCards);
    DialogAddMp::Instance->Close();
    h.seconds(0.6);

    store().AddMPs(1);
    h.tap("btMO");
    h.seconds(2);
    EXPECT_EQ(h.activeScene(), "prematch") << "the matchmaking scene is asked of the loader";
}

TEST_F(HomeScreen, AComputerLevelLeadsThroughTheLoaderIntoTheBattle) {
    h.prefs().setInt("neplg", 1);  // no tutorial
    open();
    // Two choices in a row, to show that the later one wins: level 2 without cards replaces level
    // 1 with cards, as the checks on the persistent settings confirm.
    home().GotoP1vsAISceneWcards(1);
    home().GotoP1vsAIScene(2);
    home().LoadScene("SoloGame");
    // The loading screen is up at once while the scene itself changes later, hence the wait with a
    // limit of 2 s.
    EXPECT_TRUE(h.get("loadingUI").activeInHierarchy());
    EXPECT_TRUE(h.runUntil([&] { return h.activeScene() == "SoloGame"; }, 2));
    EXPECT_EQ(PersistentManagerScript::get().IA_Level, 2);
    EXPECT_FALSE(PersistentManagerScript::get().playWithCards);

    // Back home, the loader kept from the first visit serves the second one's requests.
    SimpleSceneLoad::instance->LoadLevel("MainMenu");
    EXPECT_TRUE(h.runUntil([&] { return h.activeScene() == "MainMenu"; }, 2));
    h.frame();
    EXPECT_FALSE(home().SmScLd) << "the second visit's own loader removed itself";
    home().LoadScene("SoloGame");
    EXPECT_TRUE(h.runUntil([&] { return h.activeScene() == "SoloGame"; }, 2));
}

TEST_F(HomeScreen, TheButtonsLeadWhereTheySay) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case c : {Case{"BoutonCartes", "Cartes"}, Case{"BoutonShop", "Shop"}}) {
        SCOPED_TRACE(c.button);
        // Opened anew for each case, since the tap before it has left the home scene and its
        // buttons.
        open();
        h.tap(c.button);
        h.frame();
        EXPECT_EQ(h.activeScene(), c.scene) << "at once, without the loader";
    }
    open();
    h.tap("BoutonRateUs");
    EXPECT_EQ(h.backend().requestedUrls(), std::vector<std::string>{home().storePage});
    // Keeps the check above meaningful: a request for an empty address would otherwise match an
    // empty storePage.
    EXPECT_FALSE(home().storePage.empty());

    h.tap("BoutonsDeControleSon");
    EXPECT_EQ(h.prefString("setsound"), "off");
    EXPECT_EQ(h.component<engine::Image>("BoutonsDeControleSon")->sprite.name, "icon_sound_off");
    h.tap("BoutonsDeControleSon");
    EXPECT_EQ(h.prefString("setsound"), "on");

    auto& settings = engine::createGameObject("settingsPanel", &h.get("MenuCanvas")).addComponent<engine::Animator>();
    settings.addState("ConfigOpen", {engine::TweenKind::SlideInRight, 1.0f});
    // The test's own animator takes the place of the scene's before the tap, so the state the
    // button plays can be read from it.
    home().configAnim = &settings;
    h.tap("BoutonsDeConfig");
    EXPECT_EQ(settings.currentState(), "ConfigOpen");
    // A lower bound just after the tap: the slide must already be a quarter through, however many
    // frames the tap itself took.
    EXPECT_GE(settings.normalizedTime(), 0.25f);
    // Counted over every tap since the harness was made, hence a minimum and not an exact number.
    EXPECT_GE(h.backend().silentAudio().playsOf("tick"), 3);
}

TEST_F(HomeScreen, TheInformationAndRankDialogs) {
    open();
    h.tap("infoGold");
    EXPECT_TRUE(DialogInfoGold::Instance->isVisible());
    // The number picks the panel: 1 is XP, 2 gold (used in the back key test) and 3 MP.
    home().showInfo(3);
    EXPECT_FALSE(DialogInfoGold::Instance->isVisible()) << "one information panel at a time";
    EXPECT_TRUE(DialogInfoMP::Instance->isVisible());
    home().showInfo(1);
    EXPECT_FALSE(DialogInfoMP::Instance->isVisible());
    EXPECT_TRUE(DialogInfoXP::Instance->isVisible());
    // 4 stands for none of the three panels, so the one already open must stay.
    home().showInfo(4);
    EXPECT_TRUE(DialogInfoXP::Instance->isVisible());
    DialogInfoXP::Instance->Close();
    h.seconds(0.6);

    h.tap("BoutonProfil");
    EXPECT_TRUE(DialogProfil::Instance->isVisible());
    DialogProfil::Instance->Close();
    h.seconds(0.6);
    auto& clock = engine::createGameObject("rewardClock").addComponent<QuillmoorGames::DailyRewardManager>();
    // Assigned before the ranks dialog opens, as its texts are filled from this object's ranges.
    home().tdmi = &clock;
    for (std::size_t k = 0; k < home().rewardTxt.size(); ++k)
        home().rewardTxt[k] = &engine::createGameObject("range" + std::to_string(k)).addComponent<engine::Text>();
    h.tap("BoutonRangs");
    EXPECT_TRUE(DialogRanks::Instance->isVisible());
    // The expected text comes from GetMinMaxReward itself, so new reward amounts need no change
    // here; the format "low - high" does.
    for (int k = 0; k < 6; ++k) {
        const auto [low, high] = clock.GetMinMaxReward(k);
        EXPECT_EQ(text("range" + std::to_string(k)), std::to_string(low) + " - " + std::to_string(high));
    }
    EXPECT_NE(text("range0"), text("range5")) << "each rank its own range";
}

TEST_F(HomeScreen, TheBackKeyClosesTheOpenPanelThenAsksThenQuits) {
    open();
    home().showInfo(2);
    h.pressKey(engine::Key::Back);
    EXPECT_FALSE(DialogInfoGold::Instance->isVisible());
    EXPECT_FALSE(DialogQuit::Instance->isVisible()) << "only the open panel closes";

    h.seconds(0.6);
    h.pressKey(engine::Key::Back);
    ASSERT_TRUE(DialogQuit::Instance->isVisible());
    EXPECT_FALSE(h.engine().quitRequested());
    h.seconds(0.5);
    h.tap("QuitNo");
    h.seconds(0.5);
    EXPECT_FALSE(DialogQuit::Instance->isVisible());
    EXPECT_FALSE(h.engine().quitRequested());

    // After a refusal the sequence starts over: the first press asks again, and the second, with
    // the question open, quits.
    h.pressKey(engine::Key::Back);
    h.pressKey(engine::Key::Back);
    EXPECT_TRUE(h.engine().quitRequested());
}

// The panels over the home take the back key themselves: one press closes the panel and asks nothing.
TEST_F(HomeScreen, TheBackKeyClosesTheSettingsOrTheRewardPanelAlone) {
    open();
    h.tap("BoutonsDeConfig");
    h.seconds(1);
    // Asserted, because with the settings closed the back key would open the quit question and the
    // checks below would mislead.
    ASSERT_TRUE(Config::Instance->isOpen());
    h.pressKey(engine::Key::Back);
    h.seconds(1);
    EXPECT_FALSE(Config::Instance->isOpen());
    EXPECT_FALSE(DialogQuit::Instance->isVisible());

    {
        // Held while the test touches scene objects directly; the braces release it before
        // h.seconds() runs frames.
        auto scope = h.enter();
        h.get("rewardedUI").setActive(true);
        h.component<RewardController>("rewardedUI")->StartCoinReward(10);
    }
    h.seconds(2);
    h.pressKey(engine::Key::Back);
    EXPECT_FALSE(h.get("rewardedUI").activeInHierarchy());
    EXPECT_FALSE(DialogQuit::Instance->isVisible());
    h.pressKey(engine::Key::Back);
    EXPECT_TRUE(DialogQuit::Instance->isVisible()) << "with nothing open the next press asks";
}

TEST_F(HomeScreen, TheShopCarriesTheCountersAndLeadsHome) {
    open();
    store().AddCoins(70);
    h.tap("BoutonShop");
    h.frame();
    ASSERT_EQ(h.activeScene(), "Shop");
    // The credit was made in the home scene, so 70 here shows the balance surviving the change of
    // scene.
    EXPECT_EQ(text("tunBarTxt"), "70");
    EXPECT_NE(h.find("bt1"), nullptr);
    EXPECT_EQ(text("expBarTxt"), "0/499");
    h.pressKey(engine::Key::Back);
    h.frame();
    EXPECT_EQ(h.activeScene(), "MainMenu");

    h.tap("BoutonShop");
    h.frame();
    h.tap("BoutonsDeControleHome");
    h.frame();
    EXPECT_EQ(h.activeScene(), "MainMenu");
}

TEST_F(HomeScreen, InTheCardCollectionTheBackKeyClosesTheDetailsThenGoesHome) {
    open();
    h.tap("BoutonCartes");
    h.frame();
    ASSERT_EQ(h.activeScene(), "Cartes");
    h.component<cartesManager>("cartesManager")->showCardDetail(0);
    h.seconds(0.3);
    ASSERT_TRUE(DialogCartesDetails::Instance->isVisible());
    h.pressKey(engine::Key::Back);
    h.frame();
    // The first press is used up by the details panel, so the scene must not change with it.
    EXPECT_FALSE(DialogCartesDetails::Instance->isVisible());
    EXPECT_EQ(h.activeScene(), "Cartes");
    h.seconds(0.6);
    h.pressKey(engine::Key::Back);
    h.frame();
    EXPECT_EQ(h.activeScene(), "MainMenu");
}

TEST_F(HomeScreen, TheMultiplayerButtonsFollowTheConnection) {
    setReachability(engine::NetworkReachability::NotReachable);
    open();
    engine::Button& local = *h.component<engine::Button>("btML");
    engine::Button& online = *h.component<engine::Button>("btMO");
    h.seconds(0.4);
    EXPECT_TRUE(local.interactable) << "the first test is 0.5 s after the start";
    h.seconds(0.2);
    EXPECT_FALSE(local.interactable);
    EXPECT_FALSE(online.interactable);

    struct Case {
        engine::NetworkReachability state;
        bool local, online;
    };
    // The order matters: each case differs from the state before it in at least one flag, (no, no)
    // to (no, yes) to (yes, yes) to (no, no). The "not before the next test" check would fail on
    // two equal neighbours. Local play needs the local network, online play takes either
    // connection.
    for (const Case c : {Case{engine::NetworkReachability::ViaCarrierDataNetwork, false, true},
                         Case{engine::NetworkReachability::ViaLocalAreaNetwork, true, true},
                         Case{engine::NetworkReachability::NotReachable, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        setReachability(c.state);
        // The windows straddle tests 2 s apart: the first is at 0.5 s and the loop starts near 0.6
        // s, so 1.8 s leads to about 2.4 s, just before 2.5 s, and the last 0.2 s crosses it.
        // Longer waits in the loop would shift later cases past their test.
        h.seconds(1.8);
        EXPECT_NE(std::make_pair(local.interactable, online.interactable), std::make_pair(c.local, c.online))
            << "not before the next test";
        h.seconds(0.2);
        EXPECT_EQ(local.interactable, c.local);
        EXPECT_EQ(online.interactable, c.online);
        // Gives the mark one frame to follow the button's new state.
        h.frame();
        EXPECT_EQ(h.get("btML").findChild("offlineMark")->activeSelf(), !c.local) << "a mark, not only a tint";
    }
}

TEST_F(HomeScreen, CountersStepAsTheyNearTheirEndAndFlash) {
    open();
    using Colours = std::vector<engine::Color>;
    const engine::Color white = engine::Color::white(), green{135, 255, 0, 255}, red{255, 0, 0, 255};
    engine::Text& coins = *h.component<engine::Text>("tunBarTxt");
    // The second argument is the amount shown before the change: 100 + 12 ends at 112. The first
    // step falls within the call, so the watch opens on 106 and not on 100.
    home().addCoins(12, 100);
    EXPECT_EQ(watchText("tunBarTxt", 0.5), (std::vector<std::string>{"106", "107", "108", "109", "110", "111", "112"}));
    home().addCoins(1, 112);
    // A change of 1 leaves the flash to be seen: four turns to green, beginning and ending in
    // white, which makes nine entries within the second watched.
    EXPECT_EQ(watch<engine::Color>([&] { return coins.color; }, 1),
              (Colours{white, green, white, green, white, green, white, green, white}));

    engine::Text& mps = *h.component<engine::Text>("mpBarTxt");
    // Counting down from 112 to 100 takes other steps than counting up: 107 is already shown when
    // the call returns, then 101, then 100.
    home().remMPs(12, 112);
    EXPECT_EQ(watchText("mpBarTxt", 0.5), (std::vector<std::string>{"107", "101", "100"}));
    home().remMPs(1, 100);
    EXPECT_EQ(watch<engine::Color>([&] { return mps.color; }, 1),
              (Colours{white, red, white, red, white, red, white, red, white}));

    // Large amounts leap, and two counters run side by side.
    home().addCoins(123456, 0);
    home().addMPs(30, 5);
    h.seconds(5);
    EXPECT_EQ(text("tunBarTxt"), "123456");
    EXPECT_EQ(text("mpBarTxt"), "35");
    // 20 - 500 would be -480; the label stops at 0.
    home().remCoins(500, 20);
    h.seconds(1);
    EXPECT_EQ(text("tunBarTxt"), "0") << "a balance is never shown below 0";
}

TEST_F(HomeScreen, AnExperienceChangeMovesTheBarAndTellsARankChange) {
    open();
    auto& popup = engine::createGameObject("RankChange").addComponent<RankChange>();
    store().AddExper(480);
    // Moves the balance as well as the display: 480 + 10 = 490, and the next call counts on from
    // 490.
    store().animAdd(10, "expr");
    h.seconds(1);
    EXPECT_EQ(text("expBarTxt"), "490/499");
    EXPECT_EQ(popup.ShowAnimation, rankAnimationEnum::None) << "the same rank: no popup";

    store().animAdd(30, "expr");
    // Read with no frame in between: the first step has gone from 490 to 496, while the limit
    // stays 499 until the count is over.
    EXPECT_EQ(text("expBarTxt"), "496/499") << "counting against the old limit";
    h.seconds(2);
    // 490 + 30 = 520 passes 499, so the next rank's limit applies, and the bar now starts at 500
    // instead of 0.
    EXPECT_EQ(text("expBarTxt"), "520/1999");
    EXPECT_EQ(popup.ShowAnimation, rankAnimationEnum::rankUpgrade);
    EXPECT_EQ(home().rankLevel->sprite.name, "rank_1");
    EXPECT_FLOAT_EQ(home().expBar->minValue, 500);
    EXPECT_FLOAT_EQ(home().expBar->value(), 520);

    // 520 - 40 = 480 falls back under 500, so the old limit and rank picture return and the popup
    // reports a downgrade.
    store().animRem(40, "expr");
    h.seconds(2);
    EXPECT_EQ(text("expBarTxt"), "480/499");
    EXPECT_EQ(popup.ShowAnimation, rankAnimationEnum::rankDowngrade);
    EXPECT_EQ(home().rankLevel->sprite.name, "rank_0");
}

}  // namespace
