// The device's mix: every synthesised clip, and a burst of explosions at once over the music,
// stay under full scale; the limiter leaves a lone effect untouched and lets go after a burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/PcmResample.h"
#include "platform/audio/VoiceMixer.h"
#include "ui/sound/SoundLibrary.h"
#include "ui/sound/soundManager.h"

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr std::size_t kPeriod = 1024;  // frames per device callback
constexpr int kFullScale = 32767;

std::vector<std::int16_t> devicePcm(const std::string& name) {
    return engine::resamplePcm(SoundLibrary::get(name), kRate, kChannels);
}

// Mixes `seconds` of output period by period, as the device's thread asks for it.
std::vector<std::int16_t> render(engine::VoiceMixer& mixer, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<std::int16_t> out(frames * kChannels);
    for (std::size_t f = 0; f < frames; f += kPeriod)
        mixer.mix(out.data() + f * kChannels, std::min(kPeriod, frames - f));
    return out;
}

int peakOf(const std::vector<std::int16_t>& pcm) {
    int peak = 0;
    for (std::int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

const int kCeiling = static_cast<int>(engine::VoiceMixer::kCeiling * 32768.0f) + 1;

}  // namespace

TEST(SoundMix, EverySynthesisedClipPlaysUnclipped) {
    for (const std::string& name : SoundLibrary::names()) {
        SCOPED_TRACE(name);
        const std::vector<std::int16_t> pcm = devicePcm(name);
        engine::VoiceMixer mixer(kRate, kChannels);
        ASSERT_TRUE(mixer.play(pcm, 1.0f, false, 1));  // louder than any effect or music plays
        const std::vector<std::int16_t> out = render(mixer, static_cast<double>(pcm.size()) / kChannels / kRate);
        EXPECT_GT(peakOf(out), kFullScale / 10) << "audible";
        EXPECT_LE(peakOf(out), kCeiling);
    }
}

TEST(SoundMix, ABurstOfSimultaneousExplosionsOverTheMusicStaysUnderFullScale) {
    const std::vector<std::int16_t> hit = devicePcm("exphit");
    const std::vector<std::int16_t> fire = devicePcm("expfire");
    const std::vector<std::int16_t> grass = devicePcm("expongrass");
    const std::vector<std::int16_t> music = devicePcm("music_battle");
    engine::VoiceMixer mixer(kRate, kChannels);
    const float fx = soundManager::kEffectVolume;
    int voice = 0;
    ASSERT_TRUE(mixer.play(music, 0.45f, true, ++voice));
    // A salvo: every shot and explosion of a card at once, then a second wave a few frames later.
    for (int wave = 0; wave < 2; ++wave) {
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(mixer.play(hit, fx, false, ++voice));
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(mixer.play(fire, fx, false, ++voice));
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(mixer.play(grass, fx, false, ++voice));
        const std::vector<std::int16_t> out = render(mixer, 0.03);
        EXPECT_LE(peakOf(out), kCeiling) << "wave " << wave;
    }
    const std::vector<std::int16_t> rest = render(mixer, 3.0);
    EXPECT_LE(peakOf(rest), kCeiling);
    EXPECT_GT(peakOf(rest), kFullScale / 2) << "still loud: limited, not muted";
}

TEST(SoundMix, ALoneEffectIsOnlyScaledAndFullLevelReturnsAfterABurst) {
    const std::vector<std::int16_t> hit = devicePcm("exphit");
    const float gain = soundManager::kEffectVolume * engine::VoiceMixer::kHeadroom;
    auto expectUntouched = [&](engine::VoiceMixer& mixer, int voice) {
        ASSERT_TRUE(mixer.play(hit, soundManager::kEffectVolume, false, voice));
        const std::vector<std::int16_t> out = render(mixer, static_cast<double>(hit.size()) / kChannels / kRate);
        for (std::size_t i = 0; i < hit.size(); ++i)
            ASSERT_NEAR(out[i], static_cast<float>(hit[i]) * gain, 1.0f) << "sample " << i;
    };
    engine::VoiceMixer mixer(kRate, kChannels);
    expectUntouched(mixer, 1);

    for (int voice = 2; voice < 12; ++voice) ASSERT_TRUE(mixer.play(hit, 1.0f, false, voice));
    render(mixer, 6.0);  // the burst, and time for the limiter to let go
    expectUntouched(mixer, 12);
}

TEST(SoundMix, VoicesEndLoopStopAndAreBounded) {
    const std::vector<std::int16_t> shortClip(200, std::int16_t{1000});
    engine::VoiceMixer mixer(kRate, kChannels);
    ASSERT_TRUE(mixer.play(shortClip, 1.0f, false, 1));
    ASSERT_TRUE(mixer.play(shortClip, 1.0f, true, 2));
    render(mixer, 0.01);
    EXPECT_FALSE(mixer.isPlaying(1)) << "ended";
    EXPECT_TRUE(mixer.isPlaying(2)) << "loops";
    mixer.stop(2);
    EXPECT_FALSE(mixer.isPlaying(2));
    EXPECT_EQ(peakOf(render(mixer, 0.01)), 0) << "silence once nothing plays";

    for (int voice = 1; voice <= static_cast<int>(engine::VoiceMixer::kMaxVoices); ++voice)
        ASSERT_TRUE(mixer.play(shortClip, 1.0f, true, voice));
    EXPECT_FALSE(mixer.play(shortClip, 1.0f, true, 99)) << "every voice busy";
    mixer.stopUsing(shortClip);
    EXPECT_FALSE(mixer.isPlaying(1));
    EXPECT_FALSE(mixer.play({}, 1.0f, false, 100)) << "nothing to play";
}
