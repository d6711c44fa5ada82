// The settings panel: knobs from the stored settings, each switch reaching the keys and the sound
// managers the sound code reads, consent and sign-in through their services, the links, and the
// panel sliding in and out at any window shape.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/OpenUrl.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "records/PersistentManagerScript.h"
#include "scenes/HomeSettings.h"
#include "scenes/SceneData.h"
#include "scenes/SceneKit.h"
#include "scenes/SettingsDefinition.h"
#include "services/GameServicesScript.h"
#include "services/quillmoorAds.h"
#include "support/Harness.h"
#include "support/TempFolder.h"
#include "ui/Config.h"
#include "ui/HomeManager.h"
#include "ui/HomeMusicStart.h"
#include "ui/sound/musicManager.h"
#include "ui/sound/soundManager.h"

namespace {

// The panel alone on a canvas: no sound managers, no home, nothing stored.
void buildPanelOnly(engine::Scene&) { addHomeSettings(kit::canvas("MenuCanvas", 0)); }

// Only the window size is set; the other options keep their defaults. Tests that need stored
// values to outlive a harness add a data folder themselves.
test::HarnessOptions optionsFor(engine::Vec2 screen = {1280, 720}) {
    test::HarnessOptions o;
    o.screen = screen;
    return o;
}

// What the home's gear button does.
void openPanel(test::Harness& h) {
    // These checks are fatal only to this helper: a failure returns from openPanel() and the
    // calling test carries on. Sound, services and knobs checked afterwards may then fail as a
    // consequence, so read the first failure first.
    ASSERT_TRUE(HomeManager::Instance && HomeManager::Instance->configAnim);
    // The last argument is where the slide starts: 0.25 begins it part way in, while the test of
    // the turning window plays it from 0 to catch the panel fully outside.
    HomeManager::Instance->configAnim->play(Config::kOpenState, 0, 0.25f);
    // Long enough for the slide to finish, so taps and measurements that follow meet a panel at
    // rest.
    h.seconds(0.4);
    ASSERT_TRUE(Config::Instance->isOpen());
}

// A knob has no state of its own to ask for; its picture tells whether it is on, so the result is
// compared with kOn or kOff.
std::string knob(test::Harness& h, const std::string& name) { return h.component<engine::Image>(name)->sprite.name; }

// Opens the database file a second time beside the running game, so a value found here has really
// been written and is not just held in memory. "absent" keeps a missing key apart from a stored 0.
std::string onDisk(test::Harness& h, const std::string& key) {
    const auto store = engine::PreferencesStore::open((h.dataDir() / "prefs.sqlite").string());
    return store->hasKey(key) ? std::to_string(store->getInt(key, -1)) : "absent";
}

// Both helpers dereference the managers without a check, so they may be called only once a scene
// that has them is loaded. The panel-only scene has none.
engine::AudioSource& musicSource() { return *musicManager::Instance->musicAudioSource; }
engine::AudioSource& effectsSource() { return *soundManager::Instance->EffectsSource(); }

constexpr const char* kOn = "settings_knob_on";
constexpr const char* kOff = "settings_knob_off";

}  // namespace

// The home music starts once its clip is made, at most this long after the home screen opens.
constexpr double kMusicMade = HomeMusicStart::kMaxWait + 0.1;

TEST(Settings, KnobsShowTheStoredSettingsAndTheFirstRunTurnsSoundOn) {
    {
        // In this scene nothing fills in first-run values, so every knob falls back to off. The
        // inner block ends this harness before the next one starts.
        test::Harness h;
        h.registerScene("PanelOnly", buildPanelOnly);
        ASSERT_TRUE(h.loadScene("PanelOnly"));
        for (const char* name : {"oMus", "oSFx", "oAds", "oGpg"}) EXPECT_EQ(knob(h, name), kOff) << name;
        EXPECT_TRUE(h.find("sysAndroid")->activeSelf());
        EXPECT_TRUE(h.find("sysLeaderBAndroid")->activeSelf());
    }
    test::Harness h;
    ASSERT_TRUE(h.loadScene("MainMenu"));
    // The home screen turns music and effects on at a first run, but leaves consent and sign-in
    // off: those need an act of the player.
    EXPECT_EQ(knob(h, "oMus"), kOn);
    EXPECT_EQ(knob(h, "oSFx"), kOn);
    EXPECT_EQ(knob(h, "oAds"), kOff);
    EXPECT_EQ(knob(h, "oGpg"), kOff);
}

TEST(Settings, SoundSwitchesReachTheSoundManagersAndTheNextRun) {
    test::TempFolder folder("kw-settings");
    test::HarnessOptions options = optionsFor();
    // Both harnesses below use this folder, which is how the second one finds what the first one
    // stored.
    options.dataDir = folder.path();
    {
        // The block closes the first run before the second opens the same preferences.
        test::Harness h(options);
        h.returningPlayer();
        ASSERT_TRUE(h.loadScene("MainMenu"));
        h.seconds(kMusicMade);
        // Without this check the later "not playing" could be true simply because the music had
        // never started.
        ASSERT_TRUE(musicSource().isPlaying());
        openPanel(h);
        h.tap("oMus");
        h.tap("oSFx");
        // The two switches work differently: music stops playing, while the effects source is
        // muted.
        EXPECT_FALSE(musicSource().isPlaying());
        EXPECT_TRUE(effectsSource().mute);
        EXPECT_EQ(knob(h, "oMus"), kOff);
        EXPECT_EQ(knob(h, "oSFx"), kOff);
        // Read straight after the taps: the setting must be on disk at once, not when the game
        // closes.
        EXPECT_EQ(onDisk(h, "mainMusic"), "0");
        EXPECT_EQ(onDisk(h, "mainSFx"), "0");
        // The count is taken first because earlier actions may have played sounds; only the
        // difference made by tick matters.
        const int plays = h.backend().silentAudio().playCount();
        soundManager::play(&soundManager::tick);
        EXPECT_EQ(h.backend().silentAudio().playCount(), plays) << "effects switched off play nothing";
    }
    test::Harness h(options);
    h.returningPlayer();
    ASSERT_TRUE(h.loadScene("MainMenu"));
    // The music needs this long to start, so checking sooner would pass even if the stored setting
    // were ignored.
    h.seconds(kMusicMade);
    EXPECT_FALSE(musicSource().isPlaying());
    EXPECT_TRUE(effectsSource().mute);
    EXPECT_EQ(knob(h, "oMus"), kOff);
    EXPECT_EQ(knob(h, "oSFx"), kOff);

    openPanel(h);
    h.tap("oMus");
    // Switching on starts the music at once, in a run that opened with it off.
    EXPECT_TRUE(musicSource().isPlaying());
    EXPECT_EQ(h.prefInt("mainMusic"), 1);
    EXPECT_EQ(knob(h, "oMus"), kOn);
}

// The effects switch plays the win sound once as a sample, and neither switch undoes the quick
// mute (the sample is then silent): the two sources stay in step, so the next quick-mute press
// sounds both again.
TEST(Settings, SwitchingSoundOnPlaysTheWinSampleOnceAndKeepsTheQuickMute) {
    for (const std::string quickMute : {"on", "off"}) {
        SCOPED_TRACE("quick mute " + quickMute);
        test::Harness h(optionsFor());
        // The keys are set before the scene loads, so the managers start with both switches off
        // and the quick mute as given.
        h.prefs().setInt("mainMusic", 0);
        h.prefs().setInt("mainSFx", 0);
        h.prefs().setString("setsound", quickMute);
        h.returningPlayer();
        ASSERT_TRUE(h.loadScene("MainMenu"));
        h.seconds(kMusicMade);
        openPanel(h);
        h.tap("oSFx");
        h.tap("oMus");
        // The stored word describes the sound, not the mute: "off" means muted. With "off" the win
        // sample is expected 0 times, with "on" once.
        const bool muted = quickMute == "off";
        EXPECT_EQ(h.backend().silentAudio().playsOf("youWin"), muted ? 0 : 1);
        EXPECT_EQ(h.prefInt("mainSFx"), 1);
        // Playing and muted are separate: after its switch is turned on the music runs even under
        // the quick mute, just unheard.
        EXPECT_TRUE(musicSource().isPlaying());
        EXPECT_EQ(effectsSource().mute, muted);
        EXPECT_EQ(musicSource().mute, muted);

        // Each call flips its own source. Both start from the same state, so one press of each
        // takes them from muted to sounding or the reverse together; had a switch changed one of
        // them, they would now be opposite.
        musicManager::Instance->MuteMusic();
        soundManager::Instance->MuteSFx();
        EXPECT_EQ(effectsSource().mute, !muted);
        EXPECT_EQ(musicSource().mute, !muted);
    }
}

TEST(Settings, SignInKnobTurnsOnAtOnceThoughTheSignInFails) {
    test::Harness h(optionsFor());
    h.returningPlayer();
    ASSERT_TRUE(h.loadScene("MainMenu"));
    ASSERT_TRUE(GameServicesScript::Instance);
    openPanel(h);
    h.tap("oGpg");
    // The knob answers the tap before the outcome is known, so for a while it shows on although
    // isAuthed is false and the stored value is still 0.
    EXPECT_EQ(knob(h, "oGpg"), kOn);
    EXPECT_FALSE(GameServicesScript::Instance->isAuthed);
    EXPECT_EQ(h.prefInt("GPGpref"), 0);
    // The player gives up on the sign-in sheet: the sign-in fails.
    h.tap("ServicesSignInCancel");
    // The cancellation is given two frames to come back from the sign-in sheet.
    h.frames(2);
    EXPECT_FALSE(GameServicesScript::Instance->isAuthed);

    // Opened again, the knob tells the truth: nobody is signed in.
    Config::Instance->close();
    h.seconds(0.4);
    openPanel(h);
    EXPECT_EQ(knob(h, "oGpg"), kOff);

    // Calls the callback directly to stand for a successful sign-in. It is the callback that
    // stores the 1, not the tap.
    GameServicesScript::Instance->SignInCallback(true);
    EXPECT_EQ(h.prefInt("GPGpref"), 1);
    // The knobs are not redrawn by the sign-in here; CheckBtns() brings them in line with the
    // current state without closing the panel.
    Config::Instance->CheckBtns();
    EXPECT_EQ(knob(h, "oGpg"), kOn);
    // On a signed-in player the same knob signs out, and the stored value, the service and the
    // picture must all follow.
    h.tap("oGpg");
    EXPECT_EQ(knob(h, "oGpg"), kOff);
    EXPECT_EQ(onDisk(h, "GPGpref"), "0");
    EXPECT_FALSE(GameServicesScript::Instance->isAuthed);
}

TEST(Settings, ConsentIsRecordedThroughTheServiceAndReadBack) {
    test::Harness h(optionsFor());
    h.returningPlayer();
    ASSERT_TRUE(h.loadScene("MainMenu"));
    // 0 is also the answer when nothing was ever recorded, so it cannot tell a refusal from an
    // unasked question. consentRecorded() makes that difference.
    EXPECT_EQ(quillmoorAds::recordedConsent(), 0);

    openPanel(h);
    h.tap("oAds");
    EXPECT_EQ(quillmoorAds::recordedConsent(), 1);
    EXPECT_EQ(onDisk(h, quillmoorAds::kConsentKey), "1");
    EXPECT_EQ(knob(h, "oAds"), kOn);
    // The second tap records a refusal as a stored 0; it does not remove the key, and so
    // consentRecorded() stays true.
    h.tap("oAds");
    EXPECT_TRUE(quillmoorAds::consentRecorded());
    EXPECT_EQ(quillmoorAds::recordedConsent(), 0);
    EXPECT_EQ(onDisk(h, quillmoorAds::kConsentKey), "0");
    EXPECT_EQ(knob(h, "oAds"), kOff);

    h.prefs().setInt(quillmoorAds::kConsentKey, 7);
    // A stored number other than a plain yes must count as no consent: here 7 reads back as 0.
    EXPECT_EQ(quillmoorAds::recordedConsent(), 0) << "a damaged value is not a consent";
}

TEST(Settings, SwitchesWorkInAScreenWithoutSoundManagersOrHome) {
    test::Harness h;
    h.registerScene("PanelOnly", buildPanelOnly);
    ASSERT_TRUE(h.loadScene("PanelOnly"));
    Config& config = *Config::Instance;
    // Each of the four handlers runs twice, once with a knob object and once with null, so it must
    // cope with both. The cast is needed because a bare nullptr and a GameObject pointer give the
    // list no common type.
    for (auto handler : {&Config::MusicBtn, &Config::SFxBtn, &Config::AdsBtn, &Config::GpgBtn})
        for (engine::GameObject* bouton : {config.oMus.get(), static_cast<engine::GameObject*>(nullptr)})
            (config.*handler)(bouton);
    // Two calls flip the value twice, from the unset 0 to 1 and back to 0.
    EXPECT_EQ(h.prefInt("mainMusic"), 0) << "switched on, then off";
    EXPECT_EQ(h.prefInt("mainSFx"), 0);
}

// At every window shape the open panel lies at the right edge inside the window, its switches
// inside it; upright windows give it the full width.
TEST(Settings, PanelSlidesInFromTheRightEdgeAtEveryWindowShape) {
    for (const engine::Vec2 screen : {engine::Vec2{480, 480}, engine::Vec2{1280, 720}, engine::Vec2{720, 1280},
                                      engine::Vec2{3840, 2160}, engine::Vec2{2160, 3840}}) {
        SCOPED_TRACE(::testing::PrintToString(screen.x) + "x" + ::testing::PrintToString(screen.y));
        test::Harness h(optionsFor(screen));
        h.returningPlayer();
        ASSERT_TRUE(h.loadScene("MainMenu"));
        EXPECT_FALSE(Config::Instance->isOpen());
        EXPECT_FALSE(h.find("ConfigPanel")->activeSelf());
        openPanel(h);
        const engine::Rect panel = h.get("ConfigPanel").getComponent<engine::RectTransform>()->screenRect();
        // The right edge is x plus width, so this pins the panel to that side whatever its width.
        // At 1280x720 an x of 700 needs a width of 580.
        EXPECT_NEAR(panel.x + panel.w, screen.x, 1.0f);
        EXPECT_NEAR(panel.y, 0, 1.0f);
        EXPECT_NEAR(panel.h, screen.y, 1.0f);
        // The square window counts as not upright, since 480 is not greater than 480: its panel
        // must stay below 336 wide.
        if (screen.y > screen.x)
            EXPECT_NEAR(panel.w, screen.x, 1.0f);
        else
            EXPECT_LT(panel.w, screen.x * 0.7f);
        for (const char* name :
             {"ConfigCloseButton", "oMus", "oGpg", "sysLeaderBAndroid", "linkPrivacy", "linkStore"}) {
            const engine::Rect r = h.get(name).getComponent<engine::RectTransform>()->screenRect();
            // The sides are checked against the panel and the top and bottom against the window,
            // which the panel fills in height. Half a pixel is allowed for rounding.
            EXPECT_TRUE(r.x >= panel.x - 0.5f && r.x + r.w <= panel.x + panel.w + 0.5f && r.y >= -0.5f &&
                        r.y + r.h <= screen.y + 0.5f)
                << name;
        }

        h.tap("ConfigCloseButton");
        // isOpen() turns false with the tap itself, while the objects are expected to be inactive
        // only after the slide out has had time to end.
        EXPECT_FALSE(Config::Instance->isOpen());
        h.seconds(0.4);
        EXPECT_FALSE(h.find("ConfigPanel")->activeSelf());
        // The shade covers the home screen and takes its taps, so it has to go along with the
        // panel.
        EXPECT_FALSE(h.find("ConfigShade")->activeSelf());
    }
}

TEST(Settings, OpenPanelFollowsTheWindowWhenItTurnsUpright) {
    test::Harness h(optionsFor({1280, 720}));
    h.returningPlayer();
    ASSERT_TRUE(h.loadScene("MainMenu"));
    openPanel(h);
    h.backend().setScreenSize({720, 1280});
    // The open panel takes up the new shape on the next frame, without being closed and opened
    // again.
    h.frame();
    const engine::Rect panel = h.get("ConfigPanel").getComponent<engine::RectTransform>()->screenRect();
    EXPECT_NEAR(panel.x, 0, 1.0f);
    EXPECT_NEAR(panel.w, 720, 1.0f);
    EXPECT_NEAR(panel.h, 1280, 1.0f);
    Config::Instance->close();
    h.seconds(0.4);
    // The next opening starts wholly outside the new window, not part way in.
    HomeManager::Instance->configAnim->play(Config::kOpenState, 0, 0.0f);
    // Measured with no frame in between, so play() itself has to put the panel at its starting
    // place. A position left over from the old window would show here.
    const engine::Rect entering = h.get("ConfigPanel").getComponent<engine::RectTransform>()->screenRect();
    // At 720 the panel's left edge just touches the right side of the window, and one pixel is
    // allowed. A start computed for another width could leave part of it visible.
    EXPECT_GE(entering.x, 719.0f);
}

TEST(Settings, TappingTheDimmedHomeClosesThePanelAndCloseIsHarmlessWhenClosed) {
    test::Harness h(optionsFor());
    h.returningPlayer();
    ASSERT_TRUE(h.loadScene("MainMenu"));
    // Closing before the panel was ever opened must change nothing, and must not spoil the opening
    // that follows.
    Config::Instance->close();
    h.seconds(0.4);
    EXPECT_FALSE(h.find("ConfigPanel")->activeSelf());
    openPanel(h);
    // The panel takes less than 0.7 of a 1280 wide window, so it begins to the right of x = 384. A
    // tap at x = 100 therefore lands on the dimmed home.
    h.tapScreen({100, 360});
    h.seconds(0.4);
    EXPECT_FALSE(h.find("ConfigPanel")->activeSelf());
    openPanel(h);
    EXPECT_TRUE(h.find("ConfigPanel")->activeSelf()) << "opens again after a close";
}

TEST(Settings, LinksOpenTheirConfiguredPagesAndOnlyWebAddressesLeaveTheGame) {
    test::Harness h(optionsFor());
    h.returningPlayer();
    ASSERT_TRUE(h.loadScene("MainMenu"));
    openPanel(h);
    h.tap("linkPrivacy");
    h.tap("linkStore");
    h.tap("sysLeaderBAndroid");
    const SettingsDefinition shipped = SettingsDefinition::load();
    // Fatal, because both links are indexed in the next line.
    ASSERT_EQ(shipped.links.size(), 2U);
    // Three taps but two addresses: the leaderboard button opens no page. The order must match the
    // taps as well.
    EXPECT_EQ(h.backend().requestedUrls(), (std::vector<std::string>{shipped.links[0].url, shipped.links[1].url}));

    for (const char* refused : {"", "https://", "file:///etc/passwd", "javascript:alert(1)", "https://exa mple.org",
                                "https://a.org/\n", "HTTPS//a.org", "ftp://a.org"}) {
        EXPECT_FALSE(engine::isWebAddress(refused)) << refused;
        EXPECT_FALSE(engine::openUrl(refused));
    }
    // These ask whether the address is acceptable but do not open it, so the count of requests
    // below stays at 2.
    EXPECT_TRUE(engine::isWebAddress("http://a.org"));
    EXPECT_TRUE(engine::isWebAddress("https://a.org/page?x=1#y"));
    EXPECT_EQ(h.backend().requestedUrls().size(), 2U) << "refused addresses never reach the browser";
}

TEST(Settings, DataThatIsNotUsableNamesTheKey) {
    // The key is put in front of the message, so the checks can compare just the start and leave
    // the wording free. The return type is written out because the branches return a std::string
    // and a literal.
    const auto failure = [](const std::string& text) -> std::string {
        try {
            scenedata::parseText<SettingsDefinition>(text, "settings.json");
        } catch (const scenedata::SceneDataError& e) {
            return e.key() + ": " + e.what();
        }
        return "accepted";
    };
    // A usable text first: without it a reader that refused everything would pass the checks that
    // follow, which differ from this text by one fault each.
    EXPECT_EQ(failure(R"({"links": [{"name": "a", "phrase": "p", "url": "https://a.org"}]})"), "accepted");
    // The lengths match the expected starts: "links: " has 7 characters and "links[0].url:" has
    // 13.
    EXPECT_EQ(failure(R"({"links": []})").substr(0, 7), "links: ");
    EXPECT_EQ(failure(R"({"links": [{"name": "a", "phrase": "p"}]})").substr(0, 13), "links[0].url:");
    // The address is present but not a web address, and it is refused under the same key as a
    // missing one. The reader thus checks the value itself, before any tap could try to open it.
    EXPECT_EQ(failure(R"({"links": [{"name": "a", "phrase": "p", "url": "file:///x"}]})").substr(0, 13),
              "links[0].url:");
}
