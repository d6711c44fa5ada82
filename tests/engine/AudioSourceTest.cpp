// An audio source drives the backend's device: volume, mute (which keeps the clip running),
// loops, one-shots, and stopping when its object goes away.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/Backend.h"
#include "platform/engine/Engine.h"
#include "support/TestAssets.h"

namespace {

struct Play {
    int voice;
    float volume;
    bool loop;
};

// Stands in for the sound device and records what it is told. A voice stays in the playing set
// until it is stopped, since no clip here runs out by itself.
class RecordingAudio : public engine::AudioDevice {
public:
    std::vector<Play> plays;
    std::set<int> playing;
    std::vector<std::pair<int, float>> volumes;

    int play(const engine::AudioClip&, float volume, bool loop) override {
        // Voices count from 1 in order of play, so voice n is described by plays[n - 1].
        const int voice = static_cast<int>(plays.size()) + 1;
        plays.push_back({voice, volume, loop});
        playing.insert(voice);
        return voice;
    }
    void stop(int voice) override { playing.erase(voice); }
    bool isPlaying(int voice) const override { return playing.count(voice) != 0; }
    void setVolume(int voice, float volume) override { volumes.emplace_back(voice, volume); }
    void stopAll() override { playing.clear(); }
};

class RecordingBackend : public engine::Backend {
public:
    RecordingAudio sound;
    void pollEvents(std::vector<engine::PointerInput>&, std::vector<engine::KeyInput>&, std::vector<engine::TextEdit>&,
                    bool&) override {}
    engine::Renderer* renderer() override { return nullptr; }
    engine::AudioDevice& audio() override { return sound; }
    engine::Vec2 screenSize() const override { return {800, 600}; }
    double clockSeconds() override { return 0; }
};

class AudioSourceTest : public ::testing::Test {
protected:
    // The order of these members matters: the reference is taken while the pointer still owns the
    // backend, and only then is the pointer moved into the engine. Moving it leaves the object
    // where it is, so the reference stays good.
    std::unique_ptr<RecordingBackend> owned = std::make_unique<RecordingBackend>();
    RecordingBackend& backend = *owned;
    engine::Engine engine{std::move(owned), test::checkoutAssets()};
    engine::AudioClip clip{"beep", 44100, 1, {1, 2, 3}};

    engine::AudioSource& source() {
        auto& o = engine::createGameObject("Speaker");
        auto& s = o.addComponent<engine::AudioSource>();
        s.clip = &clip;
        return s;
    }
    RecordingAudio& audio() { return backend.sound; }
};

TEST_F(AudioSourceTest, PlaysOneClipAtATime) {
    auto& s = source();
    s.volume = 0.5f;
    s.loop = true;
    s.play();
    EXPECT_TRUE(s.isPlaying());
    s.play();  // a second play restarts instead of layering
    ASSERT_EQ(audio().plays.size(), 2u);
    // Voice 1 was stopped and voice 2 took its place, though both plays were recorded.
    EXPECT_EQ(audio().playing, std::set<int>{2});
    EXPECT_FLOAT_EQ(audio().plays[1].volume, 0.5f);
    EXPECT_TRUE(audio().plays[1].loop);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStoppingAndFollowsTheFlag) {
    auto& s = source();
    s.mute = true;
    s.play();
    // A muted clip does start, at volume 0, so that it can be heard from its current point once
    // unmuted.
    EXPECT_FLOAT_EQ(audio().plays[0].volume, 0.0f);
    EXPECT_TRUE(s.isPlaying());
    s.playOneShot(clip);
    // A muted one-shot, by contrast, never reaches the device: the count stays at one.
    EXPECT_EQ(audio().plays.size(), 1u);

    s.mute = false;
    // The flag is a plain field, so the device hears of the change when a frame runs.
    engine.frame(1.0 / 60);
    ASSERT_EQ(audio().volumes.size(), 1u);
    EXPECT_EQ(audio().volumes[0], (std::pair<int, float>{1, 1.0f}));
    engine.frame(1.0 / 60);
    EXPECT_EQ(audio().volumes.size(), 1u);  // unchanged: nothing sent again

    // Unlike the flag, this call reaches the device at once, with no frame between.
    s.setVolume(0.25f);
    EXPECT_EQ(audio().volumes.back(), (std::pair<int, float>{1, 0.25f}));
    s.playOneShot(clip, 0.5f);
    // The one-shot's own volume multiplies the source's: 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(audio().plays.back().volume, 0.125f);
    EXPECT_TRUE(s.isPlaying());  // a one-shot leaves the main clip alone
}

TEST_F(AudioSourceTest, PlaysOnAwakeAndStopsWhenDisabledOrDestroyed) {
    auto& s = source();
    s.playOnAwake = true;
    // The field was set after the component was added, and the clip still starts with the first
    // frame.
    engine.frame(1.0 / 60);
    ASSERT_TRUE(s.isPlaying());
    // Both deactivation and immediate destruction must silence the device before another frame
    // runs.
    s.gameObject().setActive(false);
    EXPECT_TRUE(audio().playing.empty());

    auto& other = source();
    other.play();
    engine::destroyImmediate(other.gameObject());
    EXPECT_TRUE(audio().playing.empty());
}

}  // namespace
