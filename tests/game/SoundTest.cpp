// Sound effects and music: the settings and the quick mute at start, the effects switch, the
// quick-mute toggles and where they store their state, and the one music manager of a run.
#include <gtest/gtest.h>

#include <string>

#include "engine/UiTestObjects.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/ActiveComponents.h"
#include "records/PersistentManagerScript.h"
#include "support/Harness.h"
#include "ui/sound/SoundLibrary.h"
#include "ui/sound/controleButtonSon.h"
#include "ui/sound/musicManager.h"
#include "ui/sound/soundManager.h"
#include "ui/sound/soundOnOffImage.h"

using engine::AudioSource;
using engine::GameObject;

namespace {

// The tests tell pictures apart by name, so a sprite needs nothing else.
engine::Sprite sprite(const std::string& name) {
    engine::Sprite s;
    s.name = name;
    return s;
}

// A scene with the music manager and the effects manager, each on its own source.
void buildSoundScene(engine::Scene& scene) {
    GameObject& music = scene.createObject("Music");
    auto& musicSource = music.addComponent<AudioSource>();
    // The source holds a pointer, so it is given the library's cached clip, which stays at the
    // same address.
    musicSource.clip = &SoundLibrary::get("music_battle");
    musicSource.loop = true;
    musicSource.playOnAwake = true;
    music.addComponent<musicManager>();

    GameObject& effects = scene.createObject("Effects");
    effects.addComponent<AudioSource>();
    // Fills the manager's sound fields, which the tests later resolve to clips by name.
    effects.addComponent<soundManager>().loadDefaultClips();
}

// The test framework builds a new fixture for each test, so every test starts with its own
// harness, preferences and play count.
struct SoundTest : ::testing::Test {
    // The lambda runs on the spot to set an option before the harness is built. Only the two
    // scenes registered below are needed, so the game's own are left out.
    test::Harness h{[] {
        test::HarnessOptions o;
        o.registerGameScenes = false;
        return o;
    }()};

    SoundTest() {
        // Both names use the same builder: loading the second after the first brings in a second
        // copy of each manager.
        h.registerScene("SoundA", buildSoundScene);
        h.registerScene("SoundB", buildSoundScene);
    }
    // Changes the preferences in memory only; a test that compares with the disk calls save
    // itself. Call it before loading a scene when the test is about how the scene starts.
    void setSettings(int music, int effects, const std::string& quickMute) {
        h.prefs().setInt("mainMusic", music);
        h.prefs().setInt("mainSFx", effects);
        h.prefs().setString("setsound", quickMute);
    }
    // Valid only once a scene is loaded. The instance is looked up on each call, so after another
    // load effectsSource gives the new scene's source.
    AudioSource& musicSource() { return *musicManager::Instance->musicAudioSource; }
    AudioSource& effectsSource() { return *soundManager::Instance->EffectsSource(); }
    // Counts every play since the harness started, music included, so tests of single effects
    // compare the count before and after.
    int plays() { return h.backend().silentAudio().playCount(); }
    // The setting as another process would read it from disk right now.
    std::string storedOnDisk(const std::string& key) {
        // Opens a second store on the same file, which sees only what has been saved. A missing
        // key reads as "absent".
        return engine::PreferencesStore::open((h.dataDir() / "prefs.sqlite").string())->getString(key, "absent");
    }
};

// Two settings and the quick mute go in, three expected results come out. "on" means sounding. The
// music source is muted only when its setting is on and the quick mute is "off"; the effects
// source is muted unless its setting is 1 and the quick mute is "on".
struct StartCase {
    const char* name;
    int music;
    int effects;
    const char* quickMute;
    bool musicStarts;
    bool musicMuted;
    bool effectsMuted;
};

// Makes the test framework print a case by its name instead of its raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class SoundStartTest : public SoundTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SoundStartTest, SettingsAndQuickMuteDecideHowTheRunStarts) {
    const StartCase& c = GetParam();
    setSettings(c.music, c.effects, c.quickMute);
    h.loadScene("SoundA");
    // Loading a scene plays no effect, so a count of one is the music. The track starts even when
    // quick-muted, silently, so that unmuting has something to bring back.
    EXPECT_EQ(plays() == 1, c.musicStarts) << "the music track starts only when switched on";
    EXPECT_EQ(musicSource().mute, c.musicMuted);
    EXPECT_EQ(effectsSource().mute, c.effectsMuted);
    EXPECT_EQ(PersistentManagerScript::get().muteState, c.quickMute);
}

// The name of each case becomes part of its test's name, so it has to be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, SoundStartTest,
                         ::testing::Values(StartCase{"BothOnQuickMuted", 1, 1, "off", true, true, true},
                                           StartCase{"BothOnSounding", 1, 1, "on", true, false, false},
                                           StartCase{"BothOffQuickMuted", 0, 0, "off", false, false, true},
                                           StartCase{"MusicOnlySounding", 1, 0, "on", true, false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SoundTest, FreshStoreStartsSilentUntilTheFirstRunDefaults) {
    h.loadScene("SoundA");
    EXPECT_EQ(plays(), 0);
    // With nothing stored, the effects count as switched off.
    EXPECT_TRUE(effectsSource().mute);

    soundManager::ensureFirstRunDefaults();
    EXPECT_EQ(h.prefInt("mainMusic"), 1);
    EXPECT_EQ(h.prefInt("mainSFx"), 1);
    EXPECT_EQ(h.prefString("setsound"), "on");
    // A second load brings a new effects manager, which starts from the values just stored.
    h.loadScene("SoundB");
    EXPECT_FALSE(effectsSource().mute);
}

TEST_F(SoundTest, FirstRunDefaultsKeepStoredChoices) {
    setSettings(0, 0, "off");
    soundManager::ensureFirstRunDefaults();
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(h.prefInt("mainMusic", -1), 0);
    EXPECT_EQ(h.prefInt("mainSFx", -1), 0);
    EXPECT_EQ(h.prefString("setsound"), "off");
}

TEST_F(SoundTest, EffectsPlayOnlyWhileTheEffectsSettingIsExactlyOne) {
    setSettings(1, 1, "on");
    h.loadScene("SoundA");
    soundManager& sm = *soundManager::Instance;
    EXPECT_EQ(sm.expfire.resolve()->name, "expfire");
    EXPECT_EQ(sm.bombWistle.resolve()->name, "bombWistle");
    EXPECT_EQ(sm.rankDowngrade.resolve()->name, "rankDowngrade");

    // The setting, then the plays expected per call. The 2 shows that a non-zero value is not
    // enough.
    const std::pair<int, int> settingAndPlays[] = {{1, 1}, {0, 0}, {2, 0}};
    for (const auto& [setting, expected] : settingAndPlays) {
        SCOPED_TRACE(setting);
        // Changed while the scene is running, so the setting has to be read at each play and not
        // just at start.
        h.prefs().setInt("mainSFx", setting);
        ASSERT_FALSE(effectsSource().mute) << "the quick mute is on: only the setting may drop the effect";
        const int before = plays();
        // One effect goes through the manager's own field and one is handed over as a clip. Both
        // must obey the setting, hence twice the expected count.
        sm.playFXSound(sm.tick);
        sm.playDirectFXSound(SoundLibrary::get("coins"));
        EXPECT_EQ(plays() - before, 2 * expected);
    }
    sm.playFXSound(soundManager::Sound{});  // an effect the scene gave no clip stays silent
}

TEST_F(SoundTest, HeadlessRunRecordsWhatIsPlayedAndWhatStillSounds) {
    setSettings(1, 1, "on");
    h.loadScene("SoundA");
    // A reference to the live record, so later plays show up in it without fetching it again.
    const auto& recorded = h.backend().silentAudio();
    ASSERT_EQ(recorded.playCount(), 1);
    EXPECT_EQ(recorded.plays()[0].clip, "music_battle");
    EXPECT_TRUE(recorded.plays()[0].loop);
    EXPECT_TRUE(musicSource().isPlaying());

    soundManager::Instance->playFXSound(soundManager::Instance->expfire);
    ASSERT_EQ(recorded.playCount(), 2);
    const int shot = recorded.playCount();  // the voice id of the last play
    EXPECT_EQ(recorded.plays().back().clip, "expfire");
    EXPECT_EQ(recorded.playsOf("expfire"), 1);
    EXPECT_FALSE(recorded.plays().back().loop);
    EXPECT_FLOAT_EQ(recorded.plays().back().volume, soundManager::kEffectVolume);
    EXPECT_TRUE(recorded.isPlaying(shot));

    // Runs the harness just past the clip's length; the extra tenth of a second keeps the check
    // clear of the exact end.
    h.seconds(SoundLibrary::get("expfire").lengthSeconds() + 0.1);
    EXPECT_FALSE(recorded.isPlaying(shot)) << "a one-shot ends with its clip";
    EXPECT_TRUE(musicSource().isPlaying()) << "a loop plays until stopped";
    musicSource().stop();
    EXPECT_FALSE(musicSource().isPlaying());
}

TEST_F(SoundTest, QuickMuteFromHomeFlipsBothAndWritesTheStoreAtOnce) {
    setSettings(1, 1, "on");
    // Puts "on" on disk first, so the "off" read below can only have been written by the toggle.
    h.prefs().save();
    h.loadScene("SoundA");
    GameObject& icon = test::makeImage(test::makeCanvas(), "SoundIcon", {100, 100}, {50, 50}).gameObject();
    auto& follower = icon.addComponent<soundOnOffImage>();
    follower.offSound = sprite("off");
    follower.onSound = sprite("on");

    // The two calls together make one toggle: the shared state must end at "off", not flip twice
    // and return to "on".
    musicManager::Instance->MuteMusic();
    soundManager::Instance->MuteSFx();
    // The icon follows the shared state by itself and needs a frame to pick it up.
    h.frame();
    EXPECT_TRUE(musicSource().mute);
    EXPECT_TRUE(effectsSource().mute);
    EXPECT_EQ(PersistentManagerScript::get().muteState, "off");
    // The test does not save after the toggle, so the toggle itself must have written the file.
    EXPECT_EQ(storedOnDisk("setsound"), "off");
    EXPECT_EQ(icon.getComponent<engine::Image>()->sprite.name, "off");

    musicManager::Instance->MuteMusic();
    soundManager::Instance->MuteSFx();
    h.frame();
    EXPECT_FALSE(effectsSource().mute);
    EXPECT_EQ(storedOnDisk("setsound"), "on");
    EXPECT_EQ(icon.getComponent<engine::Image>()->sprite.name, "on");
}

struct ButtonCase {
    int music;
    int effects;
};

// A screen's own sound button: shows the state a quarter second after start, flips only the
// sources whose setting is on, and stores the state without writing the store to disk.
TEST_F(SoundTest, SoundButtonTogglesTheSwitchedOnSourcesAndStoresWithoutWriting) {
    const ButtonCase cases[] = {{1, 1}, {1, 0}, {0, 1}};
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + "/" + std::to_string(c.effects));
        // Each round starts again from "off". The shared state still holds "on" from the round
        // before and no scene load resets it here, so it is set by hand as well.
        setSettings(c.music, c.effects, "off");
        h.prefs().save();
        PersistentManagerScript::get().muteState = "off";
        GameObject& screen = engine::createGameObject("Screen");
        auto& music = screen.addComponent<AudioSource>();
        // The effects source hangs under the screen object, so destroying the screen at the end of
        // the round removes both sources.
        auto& effects = engine::createGameObject("ScreenFx", &screen).addComponent<AudioSource>();
        GameObject& buttonObject =
            test::makeImage(test::makeCanvas(), "SoundButton", {100, 100}, {50, 50}).gameObject();
        auto& button = buttonObject.addComponent<controleButtonSon>();
        button.offSound = sprite("off");
        button.onSound = sprite("on");
        button.musicAudio = &music;
        button.SfxAudio = &effects;
        // Just past the quarter second after which the button shows its state.
        h.seconds(0.3);
        EXPECT_FALSE(button.OnButtonState);
        EXPECT_EQ(buttonObject.getComponent<engine::Image>()->sprite.name, "off");

        button.OnClick();
        EXPECT_TRUE(button.OnButtonState);
        EXPECT_EQ(buttonObject.getComponent<engine::Image>()->sprite.name, "on");
        // The click inverts the mute of each source whose setting is on, whatever the stored state
        // says. Both sources start unmuted here, so a switched-on one ends up muted and the other
        // stays as it was.
        EXPECT_EQ(music.mute, c.music == 1);
        EXPECT_EQ(effects.mute, c.effects == 1);
        EXPECT_EQ(buttonObject.transform().localScale().x, controleButtonSon::kHoverScale);
        EXPECT_EQ(PersistentManagerScript::get().muteState, "on");
        EXPECT_EQ(h.prefString("setsound"), "on");
        // The preference already says "on" in memory while the file keeps the "off" saved at the
        // start of the round.
        EXPECT_EQ(storedOnDisk("setsound"), "off");
        button.OnExit();
        EXPECT_EQ(buttonObject.transform().localScale().x, 1.0f);
        engine::destroyImmediate(screen);
        // The button's parent is its canvas; removing that takes the button along and leaves
        // nothing behind for the next round.
        engine::destroyImmediate(*buttonObject.parent());
    }
}

TEST_F(SoundTest, MusicManagerSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    setSettings(1, 1, "on");
    h.loadScene("SoundA");
    musicManager* first = musicManager::Instance.get();
    // Unlike the raw pointer above, which is only compared by address, this reference turns false
    // once its object is destroyed.
    engine::Ref<soundManager> firstEffects = soundManager::Instance;
    ASSERT_NE(first, nullptr);

    h.loadScene("SoundB");
    // Gives the second music manager a frame to disappear before the active ones are counted.
    h.frame();
    EXPECT_EQ(musicManager::Instance.get(), first);
    EXPECT_EQ(engine::activeComponents<musicManager>(h.engine().scenes()).size(), 1u);
    // The persistent scene is not replaced by a load, which is what keeps the manager alive.
    EXPECT_EQ(&first->gameObject().scene(), &h.engine().scenes().persistentScene());
    EXPECT_FALSE(firstEffects) << "the effects manager belongs to each scene";
    EXPECT_TRUE(soundManager::Instance);
    // The second scene's music source is also set to play on awake, so a copy removed too late
    // would raise the count to 2.
    EXPECT_EQ(plays(), 1) << "the copy's source must not start a second music track";
}

}  // namespace
