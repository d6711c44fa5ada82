/*
 * Checks the sound synthesis functions by measuring what they produce instead of comparing it with
 * stored recordings. Generators return a new Buffer of float samples, while envelopes, filters,
 * gain and mixing change a Buffer in place; toClip turns one into the 16-bit samples of an
 * AudioClip. Three helpers do the measuring: pitch by counting zero crossings, filter response by
 * the level of a sine, and noise colour by the level left after a high-pass. Some tests use a rate
 * of 1000, which makes one sample a millisecond.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "platform/audio/Synth.h"

namespace sy = engine::synth;
using sy::Buffer;
using sy::Wave;

namespace {

constexpr int kRate = 44100;

// Upward zero crossings: one per cycle for any of the four waveforms.
int risingCrossings(const Buffer& b, std::size_t from = 0, std::size_t to = std::numeric_limits<std::size_t>::max()) {
    int count = 0;
    to = std::min(to, b.size());
    // Starts at 1 because b[i - 1] is read. With a later start the pair across the boundary still
    // counts, so two ranges that meet neither lose a crossing nor count it twice.
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i)
        if (b[i - 1] < 0.0f && b[i] >= 0.0f) ++count;
    return count;
}

// Steady-state gain of an in-place filter on a sine of `hz`, ignoring the start-up transient.
template <typename Filter>
float sineGain(float hz, Filter filter) {
    Buffer b = sy::tone(Wave::Sine, hz, 0.5f, kRate);
    filter(b);
    // Keeps only the later half of the 0.5 s, once the filter has settled. A full-scale sine has
    // an RMS of 1/sqrt(2), so dividing by it gives 1 for a filter that changes nothing.
    return sy::rms(Buffer(b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2), b.end())) / (1.0f / std::sqrt(2.0f));
}

// Share of a buffer's energy above about `hz`.
float highShare(const Buffer& b, float hz) {
    Buffer high = b;
    sy::highPass(high, kRate, hz);
    sy::highPass(high, kRate, hz);
    const float total = sy::rms(b);
    // A ratio of RMS levels: a tenth of the level is a hundredth of the power. Silence gives 0
    // instead of a division by zero.
    return total > 0.0f ? sy::rms(high) / total : 0.0f;
}

}  // namespace

// A negative length or a zero rate gives no samples. Notes use MIDI numbers, where 69 is 440 Hz
// and twelve steps double it, so 81 is 880 Hz and 60 is 440 * 2^(-9/12), about 261.626 Hz.
TEST(Synth, SampleCountsAndPitches) {
    EXPECT_EQ(sy::samplesFor(1.0f, kRate), 44100u);
    EXPECT_EQ(sy::samplesFor(0.5f, 22050), 11025u);
    EXPECT_EQ(sy::samplesFor(-1.0f, kRate), 0u);
    EXPECT_EQ(sy::samplesFor(1.0f, 0), 0u);
    EXPECT_FLOAT_EQ(sy::noteHz(69), 440.0f);
    EXPECT_NEAR(sy::noteHz(81), 880.0f, 1e-3);
    EXPECT_NEAR(sy::noteHz(60), 261.626f, 1e-2);
}

TEST(Synth, RandomIsDeterministicInRangeAndSurvivesZeroSeed) {
    std::uint32_t a = 7, b = 7, zero = 0;
    for (int i = 0; i < 1000; ++i) {
        const float x = sy::nextRandom(a);
        EXPECT_EQ(x, sy::nextRandom(b));
        EXPECT_GE(x, 0.0f);
        EXPECT_LT(x, 1.0f);
    }
    const float first = sy::nextRandom(zero);
    // nextRandom advances the state it is given; if that stayed at 0, the second call would only
    // repeat the first.
    EXPECT_NE(zero, 0u);
    EXPECT_NE(first, sy::nextRandom(zero));
}

TEST(Synth, OscillatorsHitTheirFrequencyAndStayInRange) {
    for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
        SCOPED_TRACE(static_cast<int>(w));
        const Buffer b = sy::tone(w, 440.0f, 1.0f, kRate);
        ASSERT_EQ(b.size(), 44100u);
        // The tolerance allows for the ends: a wave that starts at exactly 0 has no negative
        // sample before it, so its first rise isn't counted.
        EXPECT_NEAR(risingCrossings(b), 440, 2);
        // Band-limiting overshoots a little at the edges, never far.
        EXPECT_GT(sy::peak(b), 0.9f);
        EXPECT_LT(sy::peak(b), 1.15f);
        EXPECT_NEAR(std::accumulate(b.begin(), b.end(), 0.0) / static_cast<double>(b.size()), 0.0, 0.01);
    }
}

TEST(Synth, SineAndTriangleStartAtZeroAndRise) {
    for (Wave w : {Wave::Sine, Wave::Triangle}) {
        const Buffer b = sy::tone(w, 100.0f, 0.01f, kRate);
        EXPECT_FLOAT_EQ(b[0], 0.0f);
        EXPECT_GT(b[5], b[0]);
    }
    const Buffer sine = sy::tone(Wave::Sine, 1000.0f, 0.01f, kRate);
    // 6.283185307 is 2 pi. Comparing sample by sample also catches a phase error that builds up
    // over the ten cycles.
    for (std::size_t i = 0; i < sine.size(); ++i)
        ASSERT_NEAR(sine[i], std::sin(6.283185307 * 1000.0 * static_cast<double>(i) / kRate), 1e-5) << i;
}

TEST(Synth, SweepsGlideBetweenEndpoints) {
    for (sy::Sweep sweep : {sy::Sweep::Linear, sy::Sweep::Exponential}) {
        const Buffer curve = sy::sweepCurve(100.0f, 1000.0f, 1.0f, kRate, sweep);
        EXPECT_FLOAT_EQ(curve.front(), 100.0f);
        EXPECT_NEAR(curve.back(), 1000.0f, 0.01f);
        // Halfway, a linear glide is at the mean, (100 + 1000) / 2 = 550, and an exponential one
        // at the geometric mean, sqrt(100 * 1000), about 316.2.
        const float mid = curve[curve.size() / 2];
        EXPECT_NEAR(mid, sweep == sy::Sweep::Linear ? 550.0f : 316.2f, 1.0f);
    }
    // Rising tone: more cycles in the second half; a falling one the reverse.
    const Buffer up = sy::tone(Wave::Sine, 200.0f, 2000.0f, 1.0f, kRate);
    // A linear glide averages 650 Hz in the first half, about 325 cycles, and 1550 Hz in the
    // second, about 775, so the factor of two holds. An exponential glide sets the halves further
    // apart.
    EXPECT_GT(risingCrossings(up, up.size() / 2), 2 * risingCrossings(up, 0, up.size() / 2));
    const Buffer down = sy::tone(Wave::Saw, 2000.0f, 200.0f, 1.0f, kRate);
    EXPECT_LT(risingCrossings(down, down.size() / 2), risingCrossings(down, 0, down.size() / 2) / 2);
}

TEST(Synth, OscillatorFollowsFrequencyCurveAndClampsAboveNyquist) {
    Buffer f(kRate, 300.0f);
    std::fill(f.begin() + kRate / 2, f.end(), 600.0f);
    const Buffer b = sy::oscillator(Wave::Square, f, kRate);
    // 300 Hz for half a second is 150 cycles; 600 Hz for the other half is 300.
    EXPECT_NEAR(risingCrossings(b, 0, kRate / 2), 150, 2);
    EXPECT_NEAR(risingCrossings(b, kRate / 2), 300, 2);

    const Buffer wild = sy::oscillator(Wave::Saw, Buffer(1000, 1e9f), kRate);
    for (float s : wild) ASSERT_TRUE(std::isfinite(s));
}

TEST(Synth, NoiseIsSeededAndColoured) {
    for (auto gen : {sy::whiteNoise, sy::pinkNoise, sy::brownNoise}) {
        const Buffer a = gen(0.5f, kRate, 42);
        EXPECT_EQ(a, gen(0.5f, kRate, 42));
        EXPECT_NE(a, gen(0.5f, kRate, 43));
        EXPECT_EQ(a.size(), sy::samplesFor(0.5f, kRate));
        EXPECT_LE(sy::peak(a), 1.0f);
        EXPECT_GT(sy::peak(a), 0.5f);
        // Pink and brown wander at low frequencies, so their short-term mean strays further.
        EXPECT_NEAR(std::accumulate(a.begin(), a.end(), 0.0) / static_cast<double>(a.size()), 0.0,
                    gen == sy::whiteNoise ? 0.02 : 0.12);
    }
    // Each colour puts less of its energy in the treble than the one before.
    const float white = highShare(sy::whiteNoise(1.0f, kRate, 5), 4000.0f);
    const float pink = highShare(sy::pinkNoise(1.0f, kRate, 5), 4000.0f);
    const float brown = highShare(sy::brownNoise(1.0f, kRate, 5), 4000.0f);
    EXPECT_GT(white, 1.5f * pink);
    EXPECT_GT(pink, 3.0f * brown);
}

TEST(Synth, AdsrShapesAndEndsOnSilence) {
    Buffer b(1000, 1.0f);
    // 100 samples attack, 100 decay to 0.5, release over the last 200.
    sy::applyAdsr(b, 1000, 0.1f, 0.1f, 0.5f, 0.2f);
    // At this rate the release starts at sample 800. Halfway through the decay, sample 150 is at
    // (1 + 0.5) / 2 = 0.75, and halfway through the release, sample 900 is at 0.25.
    EXPECT_FLOAT_EQ(b[0], 0.0f);
    EXPECT_NEAR(b[50], 0.5f, 0.01f);
    EXPECT_NEAR(b[100], 1.0f, 0.01f);
    EXPECT_NEAR(b[150], 0.75f, 0.01f);
    EXPECT_NEAR(b[500], 0.5f, 1e-6);
    EXPECT_NEAR(b[900], 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(b.back(), 0.0f);

    // A note shorter than its attack releases from where it got to, without a jump.
    Buffer shortNote(100, 1.0f);
    sy::applyAdsr(shortNote, 1000, 0.2f, 0.1f, 0.5f, 0.05f);
    // The release takes the last 50 samples and cuts off the attack of 200, so sample 49 has
    // reached 49 / 200 = 0.245.
    EXPECT_NEAR(shortNote[49], 0.245f, 0.01f);
    EXPECT_LT(std::fabs(shortNote[50] - shortNote[49]), 0.02f);
    EXPECT_FLOAT_EQ(shortNote.back(), 0.0f);

    Buffer empty;
    sy::applyAdsr(empty, 1000, 0.1f, 0.1f, 0.5f, 0.2f);
    EXPECT_TRUE(empty.empty());
}

TEST(Synth, ExpDecayAndFades) {
    Buffer b(3000, 1.0f);
    // The attack takes 10 samples and the decay constant is 500, so the level falls by a factor of
    // e between samples 10 and 510, and again by 1010.
    sy::applyExpDecay(b, 1000, 0.01f, 0.5f);
    EXPECT_FLOAT_EQ(b[0], 0.0f);
    EXPECT_FLOAT_EQ(b[10], 1.0f);
    EXPECT_NEAR(b[510], std::exp(-1.0f), 1e-3);
    EXPECT_NEAR(b[1010], std::exp(-2.0f), 1e-3);

    Buffer f(100, 1.0f);
    sy::fadeIn(f, 1000, 0.01f);
    sy::fadeOut(f, 1000, 0.02f);
    EXPECT_FLOAT_EQ(f[0], 0.0f);
    EXPECT_FLOAT_EQ(f[50], 1.0f);
    EXPECT_FLOAT_EQ(f.back(), 0.0f);
    EXPECT_GT(f[98], 0.0f);

    // Fades longer than the buffer must not run off either end.
    Buffer tiny(5, 1.0f);
    sy::fadeOut(tiny, 1000, 1.0f);
    EXPECT_FLOAT_EQ(tiny.back(), 0.0f);
    EXPECT_GT(tiny.front(), 0.0f);
}

TEST(Synth, MultiplySilencesPastTheShorterBuffer) {
    Buffer b(4, 2.0f);
    // Works as if the shorter buffer were padded with zeros.
    sy::multiply(b, Buffer{0.5f, -1.0f});
    EXPECT_EQ(b, (Buffer{1.0f, -2.0f, 0.0f, 0.0f}));
}

TEST(Synth, FiltersPassAndStopTheRightBands) {
    auto lp = [](Buffer& b) { sy::lowPass(b, kRate, 500.0f); };
    auto hp = [](Buffer& b) { sy::highPass(b, kRate, 2000.0f); };
    auto bp = [](Buffer& b) { sy::bandPass(b, kRate, 1000.0f, 4.0f); };
    // A q of 20 makes the band about 1000 / 20 = 50 Hz wide, so 1100 Hz lies outside it.
    auto narrow = [](Buffer& b) { sy::bandPass(b, kRate, 1000.0f, 20.0f); };
    // The gains are measured while the table is built. At the cutoff, the range 0.6 to 0.8
    // brackets 1/sqrt(2), about 0.707, the half-power point.
    struct Case {
        const char* what;
        float gain;
        float lo, hi;
    } cases[] = {
        {"low-pass, far below cutoff", sineGain(50.0f, lp), 0.95f, 1.01f},
        {"low-pass, at cutoff", sineGain(500.0f, lp), 0.6f, 0.8f},
        {"low-pass, far above cutoff", sineGain(10000.0f, lp), 0.0f, 0.1f},
        {"high-pass, far above cutoff", sineGain(15000.0f, hp), 0.85f, 1.01f},
        {"high-pass, far below cutoff", sineGain(100.0f, hp), 0.0f, 0.07f},
        {"band-pass, at centre", sineGain(1000.0f, bp), 0.97f, 1.03f},
        {"band-pass, two octaves off", sineGain(4000.0f, bp), 0.0f, 0.1f},
        {"band-pass, two octaves below", sineGain(250.0f, bp), 0.0f, 0.1f},
        {"narrow band-pass, at centre", sineGain(1000.0f, narrow), 0.97f, 1.03f},
        {"narrow band-pass, 10% off", sineGain(1100.0f, narrow), 0.0f, 0.3f},
    };
    for (const Case& c : cases) {
        EXPECT_GE(c.gain, c.lo) << c.what;
        EXPECT_LE(c.gain, c.hi) << c.what;
    }
}

TEST(Synth, SweptFiltersMoveTheirBand) {
    // A constant 3 kHz tone through a low-pass closing from 10 kHz to 100 Hz: loud early, gone late.
    Buffer b = sy::tone(Wave::Sine, 3000.0f, 1.0f, kRate);
    sy::lowPassSweep(b, kRate, 10000.0f, 100.0f);
    const Buffer early(b.begin() + 2000, b.begin() + 6000);
    const Buffer late(b.end() - 4000, b.end());
    EXPECT_GT(sy::rms(early), 10.0f * sy::rms(late));

    // A band-pass rising from 200 Hz to 5 kHz: a 300 Hz tone passes early only.
    Buffer c = sy::tone(Wave::Sine, 300.0f, 1.0f, kRate);
    sy::bandPassSweep(c, kRate, 200.0f, 5000.0f, 3.0f);
    EXPECT_GT(sy::rms(Buffer(c.begin() + 4000, c.begin() + 8000)), 5.0f * sy::rms(Buffer(c.end() - 4000, c.end())));
}

TEST(Synth, FiltersStayStableAtExtremeSettings) {
    const Buffer noise = sy::whiteNoise(0.2f, kRate, 9);
    for (float hz : {0.0f, 1.0f, 22049.0f, 1e7f}) {
        for (float q : {0.0f, 0.5f, 100.0f}) {
            Buffer b = noise;
            // The three filters run in a chain on one copy, so a NaN from the first still shows at
            // the end. The peak limit also catches output that grows but stays finite.
            sy::bandPass(b, kRate, hz, q);
            sy::lowPass(b, kRate, hz);
            sy::highPass(b, kRate, hz);
            for (float s : b) ASSERT_TRUE(std::isfinite(s)) << hz << " " << q;
            ASSERT_LT(sy::peak(b), 50.0f) << hz << " " << q;
        }
    }
}

TEST(Synth, MixingOffsetsGrowsAndWraps) {
    Buffer target{1.0f, 1.0f};
    sy::mixInto(target, Buffer{1.0f, 2.0f, 3.0f}, 1, 0.5f);
    // The source starts at index 1 at half gain: 1 + 0.5, then 1.0 and 1.5 in the two samples the
    // target grows by.
    EXPECT_EQ(target, (Buffer{1.0f, 1.5f, 1.0f, 1.5f}));

    Buffer loop(4, 0.0f);
    sy::mixLooped(loop, Buffer{1.0f, 2.0f, 3.0f}, 3);
    EXPECT_EQ(loop, (Buffer{2.0f, 3.0f, 0.0f, 1.0f}));
    // Offsets beyond the loop and sources longer than it keep wrapping.
    Buffer small(2, 0.0f);
    sy::mixLooped(small, Buffer{1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, 7);
    // 7 mod 2 is 1, so the five ones fall on 1, 0, 1, 0, 1: three on index 1 and two on index 0.
    EXPECT_EQ(small, (Buffer{2.0f, 3.0f}));

    Buffer none;
    // An empty loop has no index to wrap to, and a modulo by its length would divide by zero.
    sy::mixLooped(none, Buffer{1.0f}, 0);
    EXPECT_TRUE(none.empty());
}

TEST(Synth, GainClipAndNormalize) {
    Buffer b{0.1f, -0.5f, 3.0f, -8.0f};
    sy::softClip(b, 2.0f);
    for (float s : b) EXPECT_LE(std::fabs(s), 1.0f);
    EXPECT_LT(b[3], b[1]);  // order kept
    EXPECT_NEAR(b[0], std::tanh(0.2f), 1e-6);

    Buffer n{0.25f, -0.5f};
    sy::normalize(n, 0.8f);
    EXPECT_FLOAT_EQ(sy::peak(n), 0.8f);
    // The peak of 0.5 is scaled to 0.8, a factor of 1.6, which takes 0.25 to 0.4.
    EXPECT_FLOAT_EQ(n[0], 0.4f);

    Buffer quiet(10, 0.0f);
    sy::normalize(quiet, 1.0f);
    EXPECT_EQ(quiet, Buffer(10, 0.0f));
    EXPECT_FLOAT_EQ(sy::rms(Buffer{}), 0.0f);
    EXPECT_FLOAT_EQ(sy::rms(Buffer{3.0f, -3.0f}), 3.0f);
}

TEST(Synth, ToClipClampsRoundsAndDescribes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const engine::AudioClip clip = sy::toClip(
        "blip", Buffer{0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 0.5f, 0.75f / 32767.0f, -0.25f / 32767.0f, nan}, 22050);
    EXPECT_EQ(clip.name, "blip");
    EXPECT_EQ(clip.sampleRate, 22050);
    EXPECT_EQ(clip.channels, 1);
    // Full scale is 32767 both ways. 0.5 gives 16383.5 and rounds to 16384, 0.75 of a step rounds
    // to 1 and -0.25 of a step to 0. NaN has to become 0, since converting it straight to an
    // integer is undefined.
    EXPECT_EQ(clip.samples, (std::vector<int16_t>{0, 32767, -32767, 32767, -32767, 16384, 1, 0, 0}));
    EXPECT_NEAR(clip.lengthSeconds(), 9.0f / 22050.0f, 1e-9);
}

TEST(AudioClip, LengthCountsFramesNotSamples) {
    engine::AudioClip clip;
    clip.sampleRate = 1000;
    clip.channels = 2;
    clip.samples.resize(3000);
    // 3000 samples over two channels are 1500 frames, or 1.5 s at 1000 per second. A rate of 0
    // gives a length of 0.
    EXPECT_FLOAT_EQ(clip.lengthSeconds(), 1.5f);
    clip.sampleRate = 0;
    EXPECT_FLOAT_EQ(clip.lengthSeconds(), 0.0f);
    EXPECT_FLOAT_EQ(engine::AudioClip{}.lengthSeconds(), 0.0f);
}
