// The device's mix: every synthesised clip, and a burst of explosions at once over the music,
// stay under full scale; the limiter leaves a lone effect untouched and lets go after a burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/ResampledClip.h"
#include "platform/audio/VoiceMixer.h"
#include "ui/sound/SoundLibrary.h"
#include "ui/sound/soundManager.h"

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr std::size_t kPeriod = 1024;  // frames per device callback
constexpr int kFullScale = 32767;

engine::ResampledClip deviceClip(const std::string& name) { return {SoundLibrary::get(name), kRate}; }

// The clip as the device hears it, interleaved.
std::vector<std::int16_t> samplesOf(const engine::ResampledClip& clip) {
    // Frame by frame, left then right, the same order that render produces, so both can be
    // compared index by index.
    std::vector<std::int16_t> out;
    for (std::size_t f = 0; f < clip.frames(); ++f)
        for (int c = 0; c < kChannels; ++c) out.push_back(clip.sample(f, c));
    return out;
}

double secondsOf(const engine::ResampledClip& clip) { return static_cast<double>(clip.frames()) / kRate; }

// Mixes `seconds` of output period by period, as the device's thread asks for it.
std::vector<std::int16_t> render(engine::VoiceMixer& mixer, double seconds) {
    // The buffer counts samples but mix counts frames, hence the factor kChannels in its size and
    // offsets. The last request is cut to what remains: 0.03 s is 1323 frames, mixed as 1024 and
    // then 299.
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

// The mixer's ceiling is a fraction of full scale; here it becomes an int16 level with one step of
// slack for rounding.
const int kCeiling = static_cast<int>(engine::VoiceMixer::kCeiling * 32768.0f) + 1;

}  // namespace

TEST(SoundMix, EverySynthesisedClipPlaysUnclipped) {
    for (const std::string& name : SoundLibrary::names()) {
        SCOPED_TRACE(name);
        const engine::ResampledClip clip = deviceClip(name);
        // A new mixer for each clip, so that neither a voice nor limiter gain reduction carries
        // over from the one before.
        engine::VoiceMixer mixer(kRate, kChannels);
        ASSERT_TRUE(mixer.play(clip, 1.0f, false, 1));  // louder than any effect or music plays
        const std::vector<std::int16_t> out = render(mixer, secondsOf(clip));
        EXPECT_GT(peakOf(out), kFullScale / 10) << "audible";
        EXPECT_LE(peakOf(out), kCeiling);
    }
}

TEST(SoundMix, ABurstOfSimultaneousExplosionsOverTheMusicStaysUnderFullScale) {
    const engine::ResampledClip hit = deviceClip("exphit");
    const engine::ResampledClip fire = deviceClip("expfire");
    const engine::ResampledClip grass = deviceClip("expongrass");
    const engine::ResampledClip music = deviceClip("music_battle");
    engine::VoiceMixer mixer(kRate, kChannels);
    const float fx = soundManager::kEffectVolume;
    // Counted up before each play, so every voice has its own id, starting with the music as 1.
    int voice = 0;
    ASSERT_TRUE(mixer.play(music, 0.45f, true, ++voice));
    // A salvo: every shot and explosion of a card at once, then a second wave a few frames later.
    for (int wave = 0; wave < 2; ++wave) {
        // Each wave adds 13 voices. The waves are 30 ms apart and the shortest of these clips
        // lasts at least 0.8 s, so with the music all 27 sound at once and the mixer needs room
        // for that many.
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(mixer.play(hit, fx, false, ++voice));
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(mixer.play(fire, fx, false, ++voice));
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(mixer.play(grass, fx, false, ++voice));
        // Rendering is what moves the mixer forward in time: without it both waves would start on
        // the same frame.
        const std::vector<std::int16_t> out = render(mixer, 0.03);
        EXPECT_LE(peakOf(out), kCeiling) << "wave " << wave;
    }
    const std::vector<std::int16_t> rest = render(mixer, 3.0);
    EXPECT_LE(peakOf(rest), kCeiling);
    EXPECT_GT(peakOf(rest), kFullScale / 2) << "still loud: limited, not muted";
}

TEST(SoundMix, ALoneEffectIsOnlyScaledAndFullLevelReturnsAfterABurst) {
    const engine::ResampledClip hit = deviceClip("exphit");
    const std::vector<std::int16_t> heard = samplesOf(hit);
    // Below the limiter's threshold a sample is changed only by the play volume and the mixer's
    // fixed headroom.
    const float gain = soundManager::kEffectVolume * engine::VoiceMixer::kHeadroom;
    // An ASSERT in a lambda leaves only the lambda, so a failure here is recorded but the test
    // carries on with its next step.
    auto expectUntouched = [&](engine::VoiceMixer& mixer, int voice) {
        ASSERT_TRUE(mixer.play(hit, soundManager::kEffectVolume, false, voice));
        const std::vector<std::int16_t> out = render(mixer, secondsOf(hit));
        for (std::size_t i = 0; i < heard.size(); ++i)
            ASSERT_NEAR(out[i], static_cast<float>(heard[i]) * gain, 1.0f) << "sample " << i;
    };
    // One mixer serves the whole test, since the second check is about the state the burst leaves
    // behind.
    engine::VoiceMixer mixer(kRate, kChannels);
    expectUntouched(mixer, 1);

    // Ten copies at full volume start on the same frame, so their peaks add up and drive the
    // limiter hard.
    for (int voice = 2; voice < 12; ++voice) ASSERT_TRUE(mixer.play(hit, 1.0f, false, voice));
    // The output is dropped; only the passing time matters. exphit lasts at most 3.5 s by its
    // duration bound, which leaves at least 2.5 s of silence for recovery.
    render(mixer, 6.0);  // the burst, and time for the limiter to let go
    expectUntouched(mixer, 12);
}

TEST(SoundMix, VoicesEndLoopStopAndAreBounded) {
    engine::AudioClip source;
    source.sampleRate = kRate;
    // 100 samples last about 2.3 ms. The 10 ms rendered below are 441 frames, enough to end the
    // one-shot and take the loop round four times.
    source.samples.assign(100, std::int16_t{1000});
    const engine::ResampledClip shortClip(source, kRate);
    engine::VoiceMixer mixer(kRate, kChannels);
    ASSERT_TRUE(mixer.play(shortClip, 1.0f, false, 1));
    ASSERT_TRUE(mixer.play(shortClip, 1.0f, true, 2));
    render(mixer, 0.01);
    EXPECT_FALSE(mixer.isPlaying(1)) << "ended";
    EXPECT_TRUE(mixer.isPlaying(2)) << "loops";
    mixer.stop(2);
    EXPECT_FALSE(mixer.isPlaying(2));
    EXPECT_EQ(peakOf(render(mixer, 0.01)), 0) << "silence once nothing plays";

    // Ids 1 and 2 can be used again because their voices have ended or been stopped. Looping
    // voices never free a slot by themselves, so the mixer stays full for the refusal below.
    for (int voice = 1; voice <= static_cast<int>(engine::VoiceMixer::kMaxVoices); ++voice)
        ASSERT_TRUE(mixer.play(shortClip, 1.0f, true, voice));
    EXPECT_FALSE(mixer.play(shortClip, 1.0f, true, 99)) << "every voice busy";
    mixer.stopAll();
    EXPECT_FALSE(mixer.isPlaying(1));
    // Tested after stopAll, so the refusal comes from the empty clip and not from a lack of free
    // voices.
    EXPECT_FALSE(mixer.play({}, 1.0f, false, 100)) << "nothing to play";
}

TEST(SoundMix, ClipsAreReadAtTheDeviceRateAndChannelsWithoutACopy) {
    engine::AudioClip mono;
    // At half the device rate each source sample spans two frames, so three samples give six.
    // Frame 1 falls at source position 0.5, halfway between 0 and 1000, and reads 500; frame 5
    // falls at 2.5, where there is no next sample to blend with.
    mono.sampleRate = kRate / 2;
    mono.samples = {0, 1000, 2000};
    const engine::ResampledClip up(mono, kRate);
    ASSERT_EQ(up.frames(), 6u);
    const std::int16_t expected[] = {0, 500, 1000, 1500, 2000, 2000};  // the last frame holds
    for (std::size_t f = 0; f < up.frames(); ++f) {
        EXPECT_EQ(up.sample(f, 0), expected[f]) << f;
        EXPECT_EQ(up.sample(f, 1), expected[f]) << "a mono clip on both channels " << f;
    }

    engine::AudioClip stereo;
    stereo.channels = 2;
    stereo.samples = {100, -100, 200, -200};
    const engine::ResampledClip same(stereo, stereo.sampleRate);
    // Four interleaved samples make two stereo frames; frame 1 is the second pair, 200 and -200.
    ASSERT_EQ(same.frames(), 2u);
    EXPECT_EQ(same.sample(1, 0), 200);
    EXPECT_EQ(same.sample(1, 1), -200);

    // The samples are kept and only the rate is cleared, so the zero frame count is due to the
    // rate alone.
    engine::AudioClip rateless = mono;
    rateless.sampleRate = 0;
    EXPECT_EQ(engine::ResampledClip(rateless, kRate).frames(), 0u);
    EXPECT_EQ(engine::ResampledClip(engine::AudioClip{}, kRate).frames(), 0u);
}
