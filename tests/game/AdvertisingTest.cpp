// The game's side of advertising: the interstitial every second battle against the computer and
// never during one, the rewarded video in the shop, the consent panel of the first run and the
// banner, played through the harness against house advertising.
#include <gtest/gtest.h>

#include <string>

#include "battle/plateau.h"
#include "platform/ads/HouseAdvertising.h"
#include "platform/ads/HouseFullScreenAd.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "records/PersistentManagerScript.h"
#include "services/innerShop.h"
#include "services/quillmoorAds.h"
#include "support/Harness.h"
#include "support/LogCapture.h"
#include "ui/dialogs/DialogPseudo.h"
#include "ui/dialogs/DialogQuit.h"

namespace {

// Drives the game's advertising through a harness and judges it by what is on screen, in the
// preferences and in the log. A test first sets the stored counters and the consent, then loads a
// scene, because the components read that state as they start. Time is then run forward and the
// ad's own buttons are tapped, as a player would do. The derived fixtures reuse the same harness
// and helpers, one with a small shop scene and one repeated for each consent button.
constexpr const char* kClosedLog = "Interstitial closed from: house -> Resume Game ";
// Counted in the captured log as the sign that the shop paid: once for a full viewing, not at all
// for an early close.
constexpr const char* kPaidLog = "Rewarded video from house watched to the end: the shop pays it";

class Advertising : public ::testing::Test {
protected:
    // Members are built before this body runs, so the harness is ready, and the setting is in
    // place before a test loads its first scene.
    Advertising() { h.engine().houseAds().setDebug(true); }

    engine::HouseAdvertising& ads() { return h.engine().houseAds(); }
    // Enters the engine by itself, so a test can call it between harness steps.
    bool adOnScreen() {
        auto in = h.enter();
        return ads().fullScreenAd() != nullptr;
    }
    // False both for an object that is switched off and for one that does not exist, so a misspelt
    // name would pass a check for false.
    bool active(const std::string& name) {
        engine::GameObject* o = h.find(name);
        return o && o->activeInHierarchy();
    }
    void closeInterstitial() {
        // The extra tenth of a second carries the clock past the end of the ad before its close
        // button is tapped.
        h.seconds(engine::HouseFullScreenAd::kInterstitialSeconds + 0.1);
        h.tap("HouseAdClose");
        h.frame();
    }
    // A returning player who is past the tutorial, starting a battle.
    void launchBattle() {
        h.returningPlayer();
        h.prefs().setInt("neplg", 1);
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(h.loadScene("SoloGame"));
    }

    test::Harness h;
};

TEST_F(Advertising, AnInterstitialOpensEverySecondBattleBeforeItBegins) {
    test::LogCapture log;
    for (int battle = 1; battle <= 6; ++battle) {
        launchBattle();
        // Launching the battle raises the stored count by one, and that count decides whether an
        // ad is due.
        ASSERT_EQ(h.prefInt("kwNbPL"), battle);
        const bool expected = battle % 2 == 0;
        ASSERT_EQ(adOnScreen(), expected) << "battle " << battle;
        if (!expected) continue;
        EXPECT_EQ(plateau::Instance->gameState, gameStateEnum::Position) << "the battle has not begun";
        closeInterstitial();
        EXPECT_FALSE(adOnScreen());
        // The log covers the whole loop, so the closings add up: 1 after battle 2, 2 after battle
        // 4, 3 after battle 6.
        EXPECT_EQ(log.count(kClosedLog), battle / 2);
    }
}

TEST_F(Advertising, NoInterstitialWhenNoneIsAvailableOrNoConsentStartedTheService) {
    // The next launch makes this 2, a battle that would normally open an ad, so its absence comes
    // from the availability alone.
    h.prefs().setInt("kwNbPL", 1);
    ads().setAvailable(false);
    launchBattle();
    EXPECT_FALSE(adOnScreen());

    // Sets the player's progress by hand instead of calling returningPlayer, and leaves adsConsent
    // unset, so the service never starts even though the battle count is due.
    test::Harness unconsented;
    unconsented.prefs().setInt("nepl", 400);
    unconsented.prefs().setInt("neplg", 1);
    unconsented.prefs().setInt("kwNbPL", 1);
    ASSERT_TRUE(unconsented.loadScene("SoloGame"));
    auto in = unconsented.enter();
    EXPECT_FALSE(unconsented.engine().houseAds().initialized());
    EXPECT_EQ(unconsented.engine().houseAds().fullScreenAd(), nullptr);
}

// A copy of the battle's advertising component starting while the battle is in each state.
TEST_F(Advertising, NoInterstitialCoversABattleUnderWay) {
    struct Case {
        gameStateEnum state;
        bool recordSaysRunning;
        bool shown;
    };
    // The first and last rows differ only in the stored record: a battle it calls running blocks
    // the ad even while the state is still Position.
    const Case cases[] = {
        {gameStateEnum::Position, false, true},
        {gameStateEnum::Playing, false, false},
        {gameStateEnum::Waiting, false, false},
        {gameStateEnum::Position, true, false},
    };
    launchBattle();
    for (const Case& c : cases) {
        plateau::Instance->gameState = c.state;
        PersistentManagerScript::get().isRunning = c.recordSaysRunning;
        // An even count is put back for each case, so the count never stands in the way and only
        // the battle's state decides.
        h.prefs().setInt("kwNbPL", 4);
        {
            auto in = h.enter();
            engine::createGameObject("secondAds").addComponent<quillmoorAds>().isInSoloGame = true;
        }
        h.frame();
        EXPECT_EQ(adOnScreen(), c.shown) << static_cast<int>(c.state) << " " << c.recordSaysRunning;
        // An ad left open would still be on screen in the next case and be taken for a new one.
        if (adOnScreen()) closeInterstitial();
    }
}

// The shop's part, reduced to what the advertising touches: its screen and the video button.
void buildVideoOffer(engine::Scene&) {
    auto& shop = engine::createGameObject("innerShop").addComponent<innerShop>();
    auto& button = engine::createGameObject("videoAdButton").addComponent<engine::Button>();
    auto& ads = engine::createGameObject("quillmoorAds").addComponent<quillmoorAds>();
    ads.isShop.reset(&shop);
    ads.videoAdButton.reset(&button);
    // The listener holds a checked reference rather than the bare pointer, so a press after the
    // component is gone does nothing.
    button.onClick.addListener([ref = engine::Ref<quillmoorAds>(&ads)] {
        if (ref) ref->showRewardedVideo();
    });
}

class RewardedVideo : public Advertising {
protected:
    void openOffer() {
        h.returningPlayer();
        h.registerScene("VideoOffer", buildVideoOffer);
        ASSERT_TRUE(h.loadScene("VideoOffer"));
    }
    // Invokes the click directly instead of tapping, so the listener runs even when the button is
    // not interactable; the test without a video relies on this.
    void pressVideo() {
        auto in = h.enter();
        h.component<engine::Button>("videoAdButton")->onClick.invoke();
        h.frame();
    }
};

TEST_F(RewardedVideo, WatchedToTheEndTheShopPaysItOnce) {
    test::LogCapture log(spdlog::level::debug);
    openOffer();
    EXPECT_TRUE(h.component<engine::Button>("videoAdButton")->interactable);
    pressVideo();
    ASSERT_TRUE(adOnScreen());
    h.seconds(engine::HouseFullScreenAd::kRewardedSeconds + 0.1);
    h.tap("HouseAdClose");
    h.frame();
    EXPECT_EQ(log.count(kPaidLog), 1);
    EXPECT_FALSE(adOnScreen());
}

TEST_F(RewardedVideo, ClosedEarlyPaysNothing) {
    test::LogCapture log(spdlog::level::debug);
    openOffer();
    pressVideo();
    h.seconds(2);
    // Closing before the end takes two taps here: the close button, then HouseAdQuit to leave
    // without the reward.
    h.tap("HouseAdClose");
    h.tap("HouseAdQuit");
    h.frame();
    EXPECT_FALSE(adOnScreen());
    EXPECT_EQ(log.count(kPaidLog), 0);
}

TEST_F(RewardedVideo, WithNoVideoTheButtonIsOffAndAPressOnlyLogs) {
    test::LogCapture log;
    // Must come before the scene loads, so that the button is already off when it is first looked
    // at.
    ads().setAvailable(false);
    openOffer();
    EXPECT_FALSE(h.component<engine::Button>("videoAdButton")->interactable);
    pressVideo();
    EXPECT_FALSE(adOnScreen());
    EXPECT_EQ(log.count("reward Video Is not Available"), 1);
}

class ConsentPanel : public Advertising, public ::testing::WithParamInterface<const char*> {};

TEST_P(ConsentPanel, EitherChoiceIsRecordedStartsTheServiceAndAsksTheNickname) {
    ASSERT_TRUE(h.loadScene("MainMenu"));
    ASSERT_TRUE(active("GDPRCanvas"));
    EXPECT_FALSE(ads().initialized());
    EXPECT_FALSE(DialogPseudo::Instance->isVisible()) << "the nickname waits for the consent";

    // Copied into a string so that the comparison below is by text and not by pointer. The default
    // of -1 keeps an answer that was not recorded apart from a recorded 0.
    const std::string choice = GetParam();
    h.tap(choice);
    EXPECT_FALSE(active("GDPRCanvas"));
    EXPECT_EQ(h.prefInt("adsConsent", -1), choice == "btPersonalised" ? 1 : 0);
    EXPECT_TRUE(ads().initialized());
    EXPECT_TRUE(DialogPseudo::Instance->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Choices, ConsentPanel, ::testing::Values("btPersonalised", "btNotPersonalised"));

TEST_F(Advertising, TheConsentPanelLinksToThePrivacyPolicyAndWaitsForAnAnswer) {
    ASSERT_TRUE(h.loadScene("MainMenu"));
    h.pressKey(engine::Key::Back);
    EXPECT_TRUE(active("GDPRCanvas"));
    EXPECT_FALSE(DialogQuit::Instance->isVisible()) << "the home under it never saw the key";
    h.tap("btPrivacy");
    // Stops the test here if no address was requested, since the next line reads the first one.
    ASSERT_EQ(h.backend().requestedUrls().size(), 1u);
    EXPECT_EQ(h.backend().requestedUrls()[0], "https://quillmoor-games.example/privacy");
    EXPECT_TRUE(active("GDPRCanvas"));
    // Opening the policy is not an answer: nothing is stored and the panel stays.
    EXPECT_FALSE(h.hasPref("adsConsent"));
}

TEST_F(Advertising, AReturningPlayerWhoChoseSeesNoPanelAndTheServiceStarts) {
    h.returningPlayer();
    ASSERT_TRUE(h.loadScene("MainMenu"));
    EXPECT_FALSE(active("GDPRCanvas"));
    EXPECT_FALSE(DialogPseudo::Instance->isVisible());
    EXPECT_TRUE(ads().initialized());
}

// The consent answered, the game left before the nickname was chosen: the next start asks it.
TEST_F(Advertising, ANewPlayerWhoAnsweredIsAskedTheNicknameWithoutThePanel) {
    // Only the consent is stored, so the start skips the panel and goes straight to the nickname.
    h.prefs().setInt("adsConsent", 1);
    ASSERT_TRUE(h.loadScene("MainMenu"));
    EXPECT_FALSE(active("GDPRCanvas"));
    EXPECT_TRUE(DialogPseudo::Instance->isVisible());
}

// A player from before advertising is asked once, and keeps the nickname chosen long ago.
TEST_F(Advertising, AReturningPlayerWhoNeverChoseIsAskedButKeepsTheNickname) {
    // Progress and a nickname but no adsConsent: the panel must open, and answering it must not
    // lead on to the nickname.
    h.prefs().setInt("nepl", 400);
    h.prefs().setString("kWUserNkName", "Ada");
    ASSERT_TRUE(h.loadScene("MainMenu"));
    ASSERT_TRUE(active("GDPRCanvas"));
    h.tap("btNotPersonalised");
    EXPECT_FALSE(DialogPseudo::Instance->isVisible());
    EXPECT_EQ(h.prefString("kWUserNkName"), "Ada");
}

TEST_F(Advertising, TheBannerShowsOnlyWhenServedAndTheHomeHidesIt) {
    h.returningPlayer();
    ASSERT_TRUE(h.loadScene("MainMenu"));
    {
        auto in = h.enter();
        ads().setAvailable(false);
        quillmoorAds::showBanner();
        EXPECT_FALSE(ads().bannerShown());
        ads().setAvailable(true);
        quillmoorAds::showBanner();
        EXPECT_TRUE(ads().bannerShown());
        quillmoorAds::hideBanner();
        EXPECT_FALSE(ads().bannerShown());
        // Switching turns the hidden banner on, and it is left on so that the next load of the
        // home has something to hide.
        quillmoorAds::switchBanner();
        EXPECT_TRUE(ads().bannerShown());
    }
    ASSERT_TRUE(h.loadScene("MainMenu"));
    EXPECT_FALSE(ads().bannerShown()) << "the home hides it";
}

}  // namespace
