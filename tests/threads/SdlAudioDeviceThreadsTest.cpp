// The SDL sound device is found on a thread of its own: plays asked for meanwhile start once it
// is open, a stopped one never starts, and the device can go before the search has ended.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "support/ScopedEnv.h"

namespace {

engine::AudioClip tone() {
    engine::AudioClip clip;
    clip.name = "tone";
    clip.sampleRate = 22050;
    clip.samples.assign(2205, std::int16_t{1000});
    return clip;
}

class SdlAudioThreads : public ::testing::Test {
protected:
    test::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    engine::AudioClip clip = tone();

    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
};

TEST_F(SdlAudioThreads, PlaysAskedForWhileTheDeviceIsFoundStartOnceItIsOpen) {
    engine::SdlAudioDevice device;
    const int music = device.play(clip, 0.5f, true);
    const int stopped = device.play(clip, 1.0f, true);
    ASSERT_GT(music, 0);
    ASSERT_GT(stopped, 0);
    EXPECT_NE(music, stopped);
    EXPECT_TRUE(device.isPlaying(music));
    device.setVolume(music, 0.25f);
    device.stop(stopped);
    EXPECT_FALSE(device.isPlaying(stopped));

    ASSERT_TRUE(device.opened());
    EXPECT_TRUE(device.isPlaying(music));
    EXPECT_FALSE(device.isPlaying(stopped));
    const int later = device.play(clip, 1.0f, true);
    EXPECT_GT(later, music);
    EXPECT_TRUE(device.isPlaying(later));
    device.stopAll();
    EXPECT_FALSE(device.isPlaying(music));
    EXPECT_FALSE(device.isPlaying(later));
}

TEST_F(SdlAudioThreads, GoesAwayCleanlyWhileStillSearchingOrLeftOpenAtExit) {
    { engine::SdlAudioDevice device; }
    {
        engine::SdlAudioDevice device;
        device.play(clip, 1.0f, true);
        device.stopAll();
    }
    {
        engine::SdlAudioDevice device;
        device.play(clip, 1.0f, true);
        ASSERT_TRUE(device.opened());
        device.leaveOpenAtExit();
    }
    EXPECT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "left for the system to close";
    EXPECT_EQ(Mix_Playing(-1), 0);
    Mix_CloseAudio();
}

// Quitting does not wait for a search still under way: the device is left to it, and what it finds
// is never used (no mix hooked, no waiting play started), as the process is ending.
TEST_F(SdlAudioThreads, ASearchStillUnderWayAtExitIsLeftAndWhatItFindsGoesUnused) {
    auto device = std::make_unique<engine::SdlAudioDevice>();
    device->play(clip, 1.0f, true);
    EXPECT_FALSE(device->abandonIfProbing()) << "only at the process's end";
    device->leaveOpenAtExit();
    if (!device->abandonIfProbing()) GTEST_SKIP() << "the device was found before the test could leave it";
    EXPECT_FALSE(device->opened()) << "the search ended without handing a device over";
    EXPECT_EQ(Mix_Playing(-1), 0);
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) Mix_CloseAudio();
}

TEST_F(SdlAudioThreads, AnEmptyClipNeverPlays) {
    engine::SdlAudioDevice device;
    ASSERT_TRUE(device.opened());
    EXPECT_EQ(device.play(engine::AudioClip{}, 1.0f, false), -1);
}

}  // namespace
