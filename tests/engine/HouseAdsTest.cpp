// House advertising as a player meets it: the layer over the game, the countdowns, the close
// button, the question before a reward is lost, and the banner's size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/HouseAdvertising.h"
#include "platform/ads/HouseBanner.h"
#include "platform/ads/HouseFullScreenAd.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"

namespace {

// Scene registration is switched off here, so the fixture supplies its own "Game" scene, and a
// harness built straight from these options loads none.
test::HarnessOptions windowOf(engine::Vec2 screen) {
    test::HarnessOptions options;
    options.screen = screen;
    options.registerGameScenes = false;
    return options;
}

// The game's own reading of the back key, as its screens do.
class BackKeyReader : public engine::Component {
public:
    // Counts frames in which the key-down edge reached this component, so zero after a Back press
    // means the press was taken before the game could read it.
    int presses = 0;
    void update() override {
        if (engine::Input::getKeyDown(engine::Key::Back)) ++presses;
    }
};

// One game button across the whole window, under whatever advertising draws.
void buildGameScreen(engine::Scene&) {
    engine::createGameObject("BackKeyReader").addComponent<BackKeyReader>();
    auto& canvas = engine::createGameObject("GameCanvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::RectTransform>();
    auto& play = engine::createGameObject("GameButton", &canvas);
    // Stretched over the whole window, so a tap that leaks through an advertisement lands on this
    // button and shows up in gameClicks.
    play.addComponent<engine::RectTransform>().stretch();
    play.addComponent<engine::Image>();
    play.addComponent<engine::Button>();
}

// Loads the scene first, then hooks the button's click and initialises advertising, so a test body
// starts with a running game and ads ready to serve. GoogleTest builds a new fixture for each
// test, so the click count and the answers start empty.
class HouseAds : public ::testing::Test {
protected:
    explicit HouseAds(engine::Vec2 screen = {1280, 720}) : h(windowOf(screen)) {
        h.registerScene("Game", buildGameScreen);
        EXPECT_TRUE(h.loadScene("Game"));
        h.component<engine::Button>("GameButton")->onClick.addListener([this] { ++gameClicks; });
        ads().initialize();
    }
    engine::HouseAdvertising& ads() { return h.engine().houseAds(); }
    // Null when no full-screen advertisement is up, which is how the tests tell that one has gone.
    // The guard from enter() lives until the return value has been read.
    engine::HouseFullScreenAd* onScreen() {
        auto in = h.enter();
        return ads().fullScreenAd();
    }
    // Requests a video and runs one frame. The callback adds one entry to answers, such as
    // "completed house", so comparing the whole vector checks the outcome, the advertiser and that
    // the answer came exactly once.
    void showVideo() {
        auto in = h.enter();
        ads().showRewardedVideo([this](bool completed, const std::string& advertiser) {
            answers.push_back((completed ? "completed " : "not completed ") + advertiser);
        });
        h.frame();
    }
    // False both when no object has this name and when it or a parent is inactive, so a false
    // result does not say which of the two holds.
    bool active(const std::string& name) {
        engine::GameObject* o = h.find(name);
        return o && o->activeInHierarchy();
    }

    test::Harness h;
    int gameClicks = 0;
    std::vector<std::string> answers;
};

TEST(HouseBannerSize, FollowsTheAdaptiveRule) {
    struct Case {
        engine::Vec2 window;
        int height;
    };
    // The heights fit width * 50 / 320, capped at 90 and at 15% of the window height, but not
    // below 50. For 360 x 640 that is 56.25, rounded to 56. For 1024 x 400 the 15% cap gives 60,
    // and for 800 x 300 it would give 45, so the floor of 50 applies.
    const Case cases[] = {
        {{320, 480}, 50},  {{360, 640}, 56},   {{414, 896}, 65}, {{720, 1280}, 90},
        {{1280, 720}, 90}, {{1920, 1080}, 90}, {{800, 300}, 50}, {{1024, 400}, 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::HouseBanner::adaptiveHeight(c.window), c.height) << c.window.x << " x " << c.window.y;
}

TEST_F(HouseAds, NothingIsServedBeforeInitialisationOrWhenNoneIsAvailable) {
    // The fixture's constructor has already called initialize(), so the state before it needs a
    // second harness.
    test::Harness fresh(windowOf({1920, 1080}));
    engine::HouseAdvertising& unready = fresh.engine().houseAds();
    EXPECT_FALSE(unready.isInterstitialAvailable());
    EXPECT_FALSE(unready.isRewardedVideoAvailable());
    EXPECT_FALSE(unready.isBannerAvailable());

    EXPECT_TRUE(ads().isInterstitialAvailable());
    // Availability was true just before, so the false results below come from this switch and not
    // from a lack of initialisation.
    ads().setAvailable(false);
    EXPECT_FALSE(ads().isInterstitialAvailable());
    EXPECT_FALSE(ads().isRewardedVideoAvailable());
    EXPECT_FALSE(ads().isBannerAvailable());
    showVideo();
    EXPECT_EQ(onScreen(), nullptr);
    EXPECT_EQ(answers, std::vector<std::string>{"not completed house"}) << "a refused request still answers";
}

TEST_F(HouseAds, AnInterstitialCoversTheGameCountsDownThenClosesOnce) {
    int closed = 0;
    std::string advertiser;
    {
        auto in = h.enter();
        ads().showInterstitial([&](const std::string& name) {
            ++closed;
            advertiser = name;
        });
    }
    h.frame();
    ASSERT_NE(onScreen(), nullptr);
    EXPECT_FALSE(ads().isInterstitialAvailable()) << "no second advertisement over the first";
    EXPECT_FALSE(active("HouseAdClose"));
    EXPECT_EQ(h.component<engine::Text>("HouseAdCountdown")->text, "Close in 5");
    h.tap("GameButton");
    EXPECT_EQ(gameClicks, 0) << "the game under the advertisement takes no taps";

    // The label rounds the time left up: with no more than half a second to go it still reads 1,
    // not 0. The 0.6 seconds that follow carry the clock 0.1 past the end, where the close button
    // appears.
    h.seconds(engine::HouseFullScreenAd::kInterstitialSeconds - 0.5);
    EXPECT_FALSE(active("HouseAdClose"));
    EXPECT_EQ(h.component<engine::Text>("HouseAdCountdown")->text, "Close in 1");
    h.seconds(0.6);
    ASSERT_TRUE(active("HouseAdClose"));
    h.tap("HouseAdClose");
    h.frame();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(advertiser, "house");
    EXPECT_EQ(onScreen(), nullptr);
    EXPECT_TRUE(ads().isInterstitialAvailable());
    // The same tap that was swallowed earlier now counts, which proves the button works and that
    // the advertisement was what stopped it.
    h.tap("GameButton");
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(HouseAds, ARewardedVideoWatchedToItsEndIsCompleted) {
    showVideo();
    ASSERT_NE(onScreen(), nullptr);
    EXPECT_TRUE(active("HouseAdClose")) << "a video can be left at any time";
    // The extra 0.1 seconds puts the clock clearly past the end. From then on the close button
    // skips the question and the tap itself delivers the answer.
    h.seconds(engine::HouseFullScreenAd::kRewardedSeconds + 0.1);
    EXPECT_EQ(h.component<engine::Text>("HouseAdCountdown")->text, "Reward earned!");
    h.tap("HouseAdClose");
    EXPECT_FALSE(active("HouseAdQuestion")) << "nothing is lost any more";
    EXPECT_EQ(answers, std::vector<std::string>{"completed house"});
}

TEST_F(HouseAds, ClosingAVideoEarlyAsksFirstAndThenLosesTheReward) {
    showVideo();
    h.seconds(3);
    h.tap("HouseAdClose");
    ASSERT_TRUE(active("HouseAdQuestion"));
    // Read while the question is up and compared exactly two seconds later: a paused countdown
    // must not move at all, so no tolerance is needed beyond that of a double comparison.
    const double left = onScreen()->secondsLeft();
    h.seconds(2);
    EXPECT_DOUBLE_EQ(onScreen()->secondsLeft(), left) << "the video waits for the answer";
    h.tap("HouseAdResume");
    EXPECT_FALSE(active("HouseAdQuestion"));
    EXPECT_TRUE(answers.empty());

    // Resuming gives no answer and lets the video go on. Closing it again brings the question
    // back, and quitting from there gives the single "not completed" answer.
    h.seconds(1);
    h.tap("HouseAdClose");
    h.tap("HouseAdQuit");
    h.frame();
    EXPECT_EQ(answers, std::vector<std::string>{"not completed house"});
    EXPECT_EQ(onScreen(), nullptr);
}

TEST_F(HouseAds, TheBackKeyIsTheAdvertisementsWhileItIsUp) {
    int closed = 0;
    {
        auto in = h.enter();
        ads().showInterstitial([&](const std::string&) { ++closed; });
    }
    h.frame();
    const auto backPresses = [this] { return h.component<BackKeyReader>("BackKeyReader")->presses; };
    // Pressed during the countdown, Back neither closes the advertisement nor reaches the game.
    // The zero checked further down covers this press as well as the one that closes it.
    h.pressKey(engine::Key::Back);
    EXPECT_NE(onScreen(), nullptr) << "not before the close button shows";
    h.seconds(engine::HouseFullScreenAd::kInterstitialSeconds + 0.1);
    h.pressKey(engine::Key::Back);
    h.frame();
    EXPECT_EQ(onScreen(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(backPresses(), 0) << "the game under it never saw the key";

    showVideo();
    h.pressKey(engine::Key::Back);
    EXPECT_TRUE(active("HouseAdQuestion")) << "a video asks before the reward is lost";
    // A second Back while the question is up neither dismisses it nor counts as an answer; the
    // player has to choose a button.
    h.pressKey(engine::Key::Back);
    EXPECT_TRUE(active("HouseAdQuestion"));
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(backPresses(), 0);

    h.tap("HouseAdQuit");
    h.frame();
    // With the video gone the reader counts this press, so the zeros above were not due to a
    // reader that never works.
    h.pressKey(engine::Key::Back);
    EXPECT_EQ(backPresses(), 1) << "the key is the game's again";
}

class HouseBannerOnScreen : public HouseAds, public ::testing::WithParamInterface<engine::Vec2> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already
    // pick the window size that the harness is built with.
    HouseBannerOnScreen() : HouseAds(GetParam()) {}
};

TEST_P(HouseBannerOnScreen, SpansTheBottomOfTheWindowInTheAdaptiveHeight) {
    {
        auto in = h.enter();
        ads().showBanner();
    }
    h.frame();
    ASSERT_TRUE(ads().bannerShown());
    const engine::Vec2 window = GetParam();
    const engine::Rect rect = [&] {
        auto in = h.enter();
        return h.get("HouseBanner").getComponent<engine::RectTransform>()->screenRect();
    }();
    // Screen y grows downwards here, so the bottom edge is rect.y + rect.h. In a 1280 x 720 window
    // the banner is 90 high and starts at y = 630. Half a pixel of tolerance absorbs layout
    // rounding.
    EXPECT_NEAR(rect.x, 0, 0.5);
    EXPECT_NEAR(rect.w, window.x, 0.5);
    EXPECT_NEAR(rect.h, engine::HouseBanner::adaptiveHeight(window), 0.5);
    EXPECT_NEAR(rect.y + rect.h, window.y, 0.5) << "on the bottom edge";

    {
        auto in = h.enter();
        ads().hideBanner();
    }
    EXPECT_FALSE(ads().bannerShown());
}

INSTANTIATE_TEST_SUITE_P(Windows, HouseBannerOnScreen,
                         ::testing::Values(engine::Vec2{1280, 720}, engine::Vec2{720, 1280}, engine::Vec2{360, 640}));

// recordedConsent() returns 0 both before any choice and after a refusal, so consentRecorded() is
// what separates the two. The stored "adsConsent" value is also read directly, to show that the
// choice reaches the preferences.
TEST(HouseAdsConsent, NotPersonalisedUntilChosenAndKeptOnDisk) {
    test::Harness h(windowOf({1920, 1080}));
    engine::HouseAdvertising& ads = h.engine().houseAds();
    EXPECT_FALSE(ads.consentRecorded());
    EXPECT_EQ(ads.recordedConsent(), 0);
    ads.recordConsent(true);
    EXPECT_TRUE(ads.consentRecorded());
    EXPECT_EQ(ads.recordedConsent(), 1);
    EXPECT_EQ(h.prefInt("adsConsent"), 1);
    ads.recordConsent(false);
    EXPECT_EQ(ads.recordedConsent(), 0);
    EXPECT_TRUE(ads.consentRecorded());
}

}  // namespace
