/*
 * Renders sound effects and two music loops from oscillators, noise and filters, then hands them
 * out as cached clips. A builder function fills a buffer of samples: effects layer their parts and
 * finish in master, while the music places notes on a step grid with wrap-around and finishes in
 * masterLoop. The catalogue ties a clip name to its builder and sample rate, and a second table
 * maps aliases onto catalogue names. A lookup through get resolves the name, takes that name's
 * slot and synthesises under the slot's lock if nobody has done so yet. Noise and random choices
 * start from fixed seeds.
 */
#include "ui/sound/SoundLibrary.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "platform/audio/Synth.h"

namespace {

namespace sy = engine::synth;
using sy::Buffer;
using sy::Wave;

// The rate travels beside a buffer, not inside it, so a sound has to be rendered, filtered and
// mixed at one and the same rate. Helpers default to the effect rate; music code must pass kMu
// explicitly.
constexpr int kFx = SoundLibrary::kEffectRate;
constexpr int kMu = SoundLibrary::kMusicRate;
constexpr double kTwoPi = 6.283185307179586;

// ---- shared helpers -------------------------------------------------------------------------

std::size_t at(float seconds, int rate = kFx) { return sy::samplesFor(seconds, rate); }

// Layers are brought to unit peak first so the mix gains below read as relative levels, and
// faded at their end so a layer stopping early inside the effect does not click.
void addLayer(Buffer& out, Buffer layer, float atSeconds, float gain, int rate = kFx) {
    // The layer is a by-value copy, so levelling and fading it leave the caller's buffer
    // untouched. The echo in rewardedMp depends on this when it adds the same note twice.
    sy::normalize(layer, 1.0f);
    sy::fadeOut(layer, rate, 0.003f);
    sy::mixInto(out, layer, at(atSeconds, rate), gain);
}

// Takes and returns the buffer by value so that shaping a layer can sit inside the addLayer call;
// callers move the buffer in to avoid a copy.
Buffer decayed(Buffer b, float attack, float tau, int rate = kFx) {
    sy::applyExpDecay(b, rate, attack, tau);
    return b;
}

// Fixes an effect's peak level; the short fade guarantees it ends on silence.
Buffer master(Buffer b, float drive, float level) {
    // Saturation depends on the input level, so the sum of the layers is brought to unit peak
    // before the drive is applied. Clipping and fading can both change the peak, which is why the
    // final level is set last. A drive of 0 skips saturation.
    sy::normalize(b, 1.0f);
    if (drive > 0.0f) sy::softClip(b, drive);
    sy::fadeOut(b, kFx, 0.012f);
    sy::normalize(b, level);
    return b;
}

// Constant pitch with a vibrato that fades in after `delay` seconds.
Buffer vibratoCurve(float hz, float seconds, float lfoHz, float depth, float delay, int rate) {
    // The buffer starts as the vibrato's sine and is overwritten in place with a pitch in hertz
    // for each sample. With hz 440 and depth 0.005 the pitch swings by 2.2 Hz either way; with a
    // delay of 0.25 s the swing starts there and is full at 0.5 s.
    Buffer f = sy::tone(Wave::Sine, lfoHz, seconds, rate);
    for (std::size_t i = 0; i < f.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double ramp = std::clamp((t - delay) / 0.25, 0.0, 1.0);
        f[i] = static_cast<float>(hz * (1.0 + depth * ramp * f[i]));
    }
    return f;
}

// Pitch that falls quickly from `fromHz` to `toHz` with time constant `tau` (drums).
Buffer dropCurve(float fromHz, float toHz, float tau, float seconds, int rate) {
    // The result is a frequency curve to feed to an oscillator, not sound. Falling from 130 to 40
    // Hz with tau 0.06, the pitch is 40 + 90 * 0.368, about 73 Hz, after 0.06 s.
    Buffer f(sy::samplesFor(seconds, rate));
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = static_cast<float>(toHz + (fromHz - toHz) *
                                             std::exp(-static_cast<double>(i) / (tau * static_cast<double>(rate))));
    return f;
}

// Inharmonic struck-metal partials; the higher ones die faster, as in a real bar or plate.
Buffer metalPing(float hz, float seconds, float tau, int rate = kFx) {
    static constexpr float kRatios[] = {1.0f, 2.756f, 5.404f};
    Buffer out(sy::samplesFor(seconds, rate), 0.0f);
    // Partial k gets the amplitude 1 / (1 + k) and a shorter decay. With tau 0.35 the three decay
    // constants are 0.35, about 0.21 and about 0.15 s, so the ring ends on its lowest partial.
    for (int k = 0; k < 3; ++k) {
        Buffer p = sy::tone(Wave::Sine, hz * kRatios[k], seconds, rate);
        sy::applyExpDecay(p, rate, 0.0005f, tau / (1.0f + 0.7f * static_cast<float>(k)));
        sy::mixInto(out, p, 0, 1.0f / (1.0f + static_cast<float>(k)));
    }
    return out;
}

// A bell-like sine note with a faint octave, for chimes and sparkles.
Buffer chime(float midi, float seconds, float tau, int rate = kFx) {
    const float hz = sy::noteHz(midi);
    Buffer out = sy::tone(Wave::Sine, hz, seconds, rate);
    sy::mixInto(out, sy::tone(Wave::Sine, hz * 2.0f, seconds, rate), 0, 0.3f);
    sy::mixInto(out, sy::tone(Wave::Sine, hz * 3.01f, seconds, rate), 0, 0.1f);
    // One decay covers the whole sum, so unlike metalPing the upper partials keep their share of
    // the sound until the end.
    sy::applyExpDecay(out, rate, 0.002f, tau);
    return out;
}

// Two slightly detuned saws through a closing low-pass: a cheap brass section.
Buffer brass(float midi, float seconds, float brightHz, float vibrato) {
    // The second saw sits 0.4 percent higher and has a slower vibrato, so the two drift against
    // each other instead of locking. At 440 Hz the offset is 1.76 Hz.
    const float hz = sy::noteHz(midi);
    Buffer out = sy::oscillator(Wave::Saw, vibratoCurve(hz, seconds, 5.5f, vibrato, 0.25f, kFx), kFx);
    sy::mixInto(out, sy::oscillator(Wave::Saw, vibratoCurve(hz * 1.004f, seconds, 5.1f, vibrato, 0.25f, kFx), kFx), 0,
                0.7f);
    sy::lowPassSweep(out, kFx, brightHz, brightHz * 0.5f);
    sy::lowPass(out, kFx, brightHz * 1.5f);
    // The release is capped at 40 percent of the note, so that short notes keep room for their
    // attack: a 0.12 s note releases over 0.048 s rather than 0.12 s.
    sy::applyAdsr(out, kFx, 0.02f, 0.12f, 0.75f, std::min(0.12f, seconds * 0.4f));
    return out;
}

// The decay is applied after the band-pass, so it also cuts short the ringing that a narrow filter
// adds. A higher q narrows the band and gives the click a clearer pitch.
Buffer clickBurst(float centreHz, float q, float seconds, float tau, std::uint32_t seed) {
    Buffer n = sy::whiteNoise(seconds, kFx, seed);
    sy::bandPass(n, kFx, centreHz, q);
    sy::applyExpDecay(n, kFx, 0.0003f, tau);
    return n;
}

// ---- battle effects -------------------------------------------------------------------------

// The layers every blast shares: a noise crack, a body of falling noise, a sub-bass thump and a
// low rumble. Recipes differ only in their numbers.
struct BlastRecipe {
    // Recipes are filled by position, so the order of these fields is part of their meaning:
    // moving or inserting one shifts the later numbers of both recipes without a compile error as
    // long as the types still convert.
    float length;
    std::uint32_t seed;
    float crackLength, crackHighPass, crackTau, crackGain;
    float bodyFromHz, bodyToHz, bodyAttack, bodyTau, bodyGain;
    // The thump has no gain field because blastCore mixes it at 1.0; the other three gains are
    // relative to it. Drop, attack and tau are in seconds.
    float thumpFromHz, thumpToHz, thumpDrop, thumpLength, thumpAttack, thumpTau;
    float rumbleLowPass, rumbleAttack, rumbleTau, rumbleGain;
};

// Returns the raw mix, without master, so that a caller can still add layers. The noises use seed,
// seed + 1 and seed + 2, so recipes need seeds at least three apart to avoid sharing a noise: shot
// takes 11 to 13, explosionUnit 21 to 23.
Buffer blastCore(const BlastRecipe& r) {
    Buffer out = sy::silence(r.length, kFx);
    Buffer crack = sy::whiteNoise(r.crackLength, kFx, r.seed);
    sy::highPass(crack, kFx, r.crackHighPass);
    addLayer(out, decayed(std::move(crack), 0.0005f, r.crackTau), 0.0f, r.crackGain);

    Buffer body = sy::pinkNoise(r.length, kFx, r.seed + 1);
    // Running the same sweep twice steepens the roll-off above the moving cut-off, which a single
    // pass would leave brighter.
    sy::lowPassSweep(body, kFx, r.bodyFromHz, r.bodyToHz);
    sy::lowPassSweep(body, kFx, r.bodyFromHz, r.bodyToHz);
    addLayer(out, decayed(std::move(body), r.bodyAttack, r.bodyTau), 0.0f, r.bodyGain);

    Buffer thump =
        sy::oscillator(Wave::Sine, dropCurve(r.thumpFromHz, r.thumpToHz, r.thumpDrop, r.thumpLength, kFx), kFx);
    addLayer(out, decayed(std::move(thump), r.thumpAttack, r.thumpTau), 0.0f, 1.0f);

    // Brown noise is already weighted towards the bass; the low-pass and a slower attack than the
    // crack's let it rise behind the blast instead of blurring the onset.
    Buffer rumble = sy::brownNoise(r.length, kFx, r.seed + 2);
    sy::lowPass(rumble, kFx, r.rumbleLowPass);
    addLayer(out, decayed(std::move(rumble), r.rumbleAttack, r.rumbleTau), 0.0f, r.rumbleGain);
    return out;
}

// The short variant of the blast: the crack lasts 0.05 s, the body closes from 2400 to 150 Hz and
// the thump falls from 130 to 40 Hz, all inside 1.4 s.
Buffer shot() {
    const BlastRecipe recipe{1.4f,   11,    0.05f, 1500.0f, 0.008f, 0.55f, 2400.0f, 150.0f, 0.002f, 0.2f, 0.8f,
                             130.0f, 40.0f, 0.06f, 0.7f,    0.002f, 0.13f, 220.0f,  0.03f,  0.4f,   0.45f};
    return master(blastCore(recipe), 1.6f, 0.89f);
}

// Uses the same core as shot, but longer and deeper: the thump falls from 100 to 30 Hz over a full
// second, and the 2.4 s length leaves room for the debris added afterwards.
Buffer explosionUnit() {
    const BlastRecipe recipe{2.4f,   21,    0.08f, 1000.0f, 0.015f, 0.6f,  3200.0f, 120.0f, 0.003f, 0.33f, 0.9f,
                             100.0f, 30.0f, 0.1f,  1.0f,    0.003f, 0.25f, 160.0f,  0.05f,  0.7f,   0.55f};
    Buffer out = blastCore(recipe);

    // The struck hull: a low clang that rings under the blast.
    Buffer clang = metalPing(310.0f, 1.5f, 0.35f);
    addLayer(out, std::move(clang), 0.01f, 0.22f);

    // Debris: metal pings and rattles, denser early on and fading as pieces land.
    std::uint32_t rng = 24;
    // The power of 1.5 crowds the pings towards the start: a draw of 0.5 lands at about 0.69 s
    // instead of 0.92 s. Starts stay at or below 1.72 s, so the gain factor remains positive and
    // the 0.3 s ping fits. The draws share one sequence, so adding or reordering one changes the
    // pieces that follow.
    for (int i = 0; i < 18; ++i) {
        const float t = 0.12f + std::pow(sy::nextRandom(rng), 1.5f) * 1.6f;
        const float hz = 900.0f + 2300.0f * sy::nextRandom(rng);
        const float tau = 0.03f + 0.05f * sy::nextRandom(rng);
        const float gain = 0.35f * (1.0f - t / 2.0f) * (0.5f + 0.5f * sy::nextRandom(rng));
        addLayer(out, metalPing(hz, 0.3f, tau), t, gain);
    }
    // Click seeds run from 25 to 32, clear of those used by the core. The latest start is 1.2 s,
    // where the factor 1 - t / 1.6 has fallen to 0.25.
    for (int i = 0; i < 8; ++i) {
        const float t = 0.1f + 1.1f * sy::nextRandom(rng);
        const float hz = 2500.0f + 2000.0f * sy::nextRandom(rng);
        addLayer(out, clickBurst(hz, 6.0f, 0.1f, 0.02f, 25u + static_cast<std::uint32_t>(i)), t,
                 0.22f * (1.0f - t / 1.6f));
    }
    return master(std::move(out), 1.8f, 0.89f);
}

// There is no high-passed crack here: the thump starts lower than in the other blasts and the body
// is brown noise filtered twice, so the hit sounds dull rather than sharp.
Buffer explosionGrass() {
    const float len = 1.6f;
    Buffer out = sy::silence(len, kFx);
    Buffer thud = sy::oscillator(Wave::Sine, dropCurve(90.0f, 32.0f, 0.08f, 0.8f, kFx), kFx);
    addLayer(out, decayed(std::move(thud), 0.004f, 0.16f), 0.0f, 1.0f);

    Buffer body = sy::brownNoise(len, kFx, 31);
    sy::lowPassSweep(body, kFx, 900.0f, 100.0f);
    sy::lowPass(body, kFx, 400.0f);
    addLayer(out, decayed(std::move(body), 0.004f, 0.2f), 0.0f, 0.85f);

    // Soil falling back: a muffled sprinkle plus scattered clods.
    Buffer sprinkle = sy::pinkNoise(1.3f, kFx, 32);
    sy::lowPass(sprinkle, kFx, 1500.0f);
    sy::lowPass(sprinkle, kFx, 2500.0f);
    addLayer(out, decayed(std::move(sprinkle), 0.02f, 0.25f), 0.05f, 0.2f);
    std::uint32_t rng = 33;
    // Squaring the draw gathers the grains early: 0.5 gives 0.325 s. A narrow filter leaves grains
    // at uneven levels, but addLayer brings each to unit peak, so only the gain, which shrinks
    // with t, decides its loudness. The last possible grain starts at 1.15 s and ends within the
    // 1.6 s buffer.
    for (int i = 0; i < 40; ++i) {
        const float t = 0.05f + std::pow(sy::nextRandom(rng), 2.0f) * 1.1f;
        const float hz = 500.0f + 1000.0f * sy::nextRandom(rng);
        Buffer grain = sy::pinkNoise(0.05f, kFx, 34u + static_cast<std::uint32_t>(i));
        sy::bandPass(grain, kFx, hz, 1.5f);
        addLayer(out, decayed(std::move(grain), 0.002f, 0.012f), t, 0.12f * (1.0f - t / 1.4f));
    }
    return master(std::move(out), 1.3f, 0.85f);
}

Buffer planes() {
    const float len = 3.0f;
    Buffer out = sy::silence(len, kFx);
    // Two engines passing overhead: pitch falls as they go by (doppler), loudest mid-way.
    const float bases[] = {85.0f, 93.0f};
    const float delays[] = {0.0f, 0.25f};
    for (int e = 0; e < 2; ++e) {
        // The later engine gets a buffer shorter by its own delay, so it ends together with the
        // effect instead of running past it.
        const float engineLen = len - delays[e];
        Buffer f(at(engineLen));
        for (std::size_t i = 0; i < f.size(); ++i) {
            const double t = static_cast<double>(i) / kFx;
            // The tanh runs from about -1 to 1 around 1.35 s, so the 85 Hz engine starts near 91.4
            // Hz, passes 85 Hz at 1.35 s and settles near 78.6 Hz.
            f[i] = static_cast<float>(bases[e] * (1.0 - 0.075 * std::tanh((t - 1.35) * 3.0)));
        }
        Buffer engine = sy::oscillator(Wave::Saw, f, kFx);
        // The fifth and the propeller chop are scaled copies of the same pitch curve, so they bend
        // with the engine as it passes. Fixed pitches would drift away from it.
        Buffer fifth = f;
        sy::applyGain(fifth, 1.5f);
        sy::mixInto(engine, sy::oscillator(Wave::Saw, fifth, kFx), 0, 0.5f);
        Buffer prop = f;
        sy::applyGain(prop, 0.3f);
        Buffer chop = sy::oscillator(Wave::Sine, prop, kFx);
        // Lifts the sine from -1..1 to 0.4..1.0, which makes it a volume curve: the engine pulses,
        // at about 25 times a second for the 85 Hz one, without going silent or changing sign.
        for (float& c : chop) c = 0.7f + 0.3f * c;
        sy::multiply(engine, chop);
        sy::lowPass(engine, kFx, 1200.0f);
        sy::lowPass(engine, kFx, 2400.0f);
        Buffer swell(engine.size());
        for (std::size_t i = 0; i < swell.size(); ++i) {
            // A bell curve centred on 1.35 s, the same moment as the middle of the pitch fall, and
            // down to 37 percent at 0.6 and 2.1 s. The two centres belong together: if one moves,
            // the plane is loudest before or after it passes.
            const double x = (static_cast<double>(i) / kFx - 1.35) / 0.75;
            swell[i] = static_cast<float>(std::exp(-x * x));
        }
        sy::multiply(engine, swell);
        addLayer(out, std::move(engine), delays[e], e == 0 ? 1.0f : 0.7f);
    }
    Buffer wind = sy::pinkNoise(len, kFx, 41);
    sy::lowPass(wind, kFx, 800.0f);
    Buffer swell(wind.size());
    for (std::size_t i = 0; i < swell.size(); ++i) {
        // The wind peaks at 1.45 s, between the first engine at 1.35 s and the second, which its
        // delay puts at 1.60 s.
        const double x = (static_cast<double>(i) / kFx - 1.45) / 0.9;
        swell[i] = static_cast<float>(std::exp(-x * x));
    }
    sy::multiply(wind, swell);
    addLayer(out, std::move(wind), 0.0f, 0.3f);
    sy::fadeIn(out, kFx, 0.05f);
    sy::fadeOut(out, kFx, 0.3f);
    return master(std::move(out), 1.2f, 0.75f);
}

Buffer bombWhistle() {
    const float len = 2.2f;
    // The pitch curve is built first and wobbled by 0.5 percent seven times a second, which is 11
    // Hz either way at the 2200 Hz start. The octave above is made from the same curve and follows
    // each wobble.
    Buffer f = sy::sweepCurve(2200.0f, 700.0f, len, kFx);
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] *= static_cast<float>(1.0 + 0.005 * std::sin(kTwoPi * 7.0 * static_cast<double>(i) / kFx));
    Buffer out = sy::oscillator(Wave::Sine, f, kFx);
    Buffer second = f;
    sy::applyGain(second, 2.0f);
    sy::mixInto(out, sy::oscillator(Wave::Sine, second, kFx), 0, 0.08f);
    Buffer air = sy::whiteNoise(len, kFx, 51);
    // The noise band sweeps between the same two frequencies over the same length as the whistle,
    // so the hiss stays around the tone. Change both sweeps together.
    sy::bandPassSweep(air, kFx, 2200.0f, 700.0f, 3.0f);
    addLayer(out, std::move(air), 0.0f, 0.25f);
    // Louder as it comes down.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] *= 0.3f + 0.7f * static_cast<float>(i) / static_cast<float>(out.size());
    // The fade-in acts on top of the ramp from 0.3 to 1.0, because the ramp alone would start the
    // whistle abruptly at almost a third of its level.
    sy::fadeIn(out, kFx, 0.2f);
    sy::fadeOut(out, kFx, 0.08f);
    return master(std::move(out), 0.0f, 0.7f);
}

Buffer droneHum() {
    const float len = 2.6f;
    Buffer out = sy::silence(len, kFx);
    // Four rotors, each wobbling slowly in speed: the beating between them makes the buzz.
    const float rotors[] = {190.0f, 197.0f, 203.0f, 211.0f};
    const float wobble[] = {0.7f, 1.1f, 0.9f, 1.3f};
    for (int r = 0; r < 4; ++r) {
        // A buffer filled with one value is a constant pitch curve. It is used instead of a plain
        // tone because this oscillator call also takes a start phase, which keeps the four wobbles
        // from moving together.
        Buffer f = sy::oscillator(Wave::Sine, Buffer(at(len), wobble[r]), kFx, 0.16f * static_cast<float>(r));
        for (float& v : f) v = rotors[r] * (1.0f + 0.015f * v);
        // Spread start phases and alternate the ramp direction: aligned saw edges would stack
        // into one-sided spikes that eat the headroom.
        sy::mixInto(out, sy::oscillator(Wave::Saw, f, kFx, 0.25f * static_cast<float>(r)), 0,
                    r % 2 == 0 ? 0.25f : -0.25f);
        // Only the first rotor adds a thin whine, at 7.3 times its pitch, about 1387 Hz. The curve
        // is scaled in place, which is possible only because the saw above has already used it.
        if (r == 0) {
            sy::applyGain(f, 7.3f);
            sy::mixInto(out, sy::oscillator(Wave::Sine, f, kFx), 0, 0.04f);
        }
    }
    sy::bandPass(out, kFx, 600.0f, 0.7f);
    sy::lowPass(out, kFx, 3000.0f);
    // The flutter becomes a gain between 0.7 and 1.0, 23 times a second. It is applied after the
    // filters, so they do not smooth it.
    Buffer flutter = sy::tone(Wave::Sine, 23.0f, len, kFx);
    for (float& v : flutter) v = 0.85f + 0.15f * v;
    sy::multiply(out, flutter);
    sy::fadeIn(out, kFx, 0.4f);
    sy::fadeOut(out, kFx, 0.6f);
    return master(std::move(out), 2.0f, 0.6f);
}

// The noise band rises from 500 to 1500 Hz while the whine climbs from 220 to 520 Hz over the same
// 2.2 s, so both layers suggest gathering speed. The long fade-out begins at 1.5 s.
Buffer missileHum() {
    const float len = 2.2f;
    Buffer out = sy::silence(len, kFx);
    Buffer roar = sy::pinkNoise(len, kFx, 61);
    sy::bandPassSweep(roar, kFx, 500.0f, 1500.0f, 0.8f);
    addLayer(out, std::move(roar), 0.0f, 0.8f);
    Buffer rumble = sy::brownNoise(len, kFx, 62);
    sy::lowPass(rumble, kFx, 300.0f);
    addLayer(out, std::move(rumble), 0.0f, 0.6f);
    Buffer whine = sy::tone(Wave::Saw, 220.0f, 520.0f, len, kFx);
    sy::lowPass(whine, kFx, 1500.0f);
    addLayer(out, std::move(whine), 0.0f, 0.25f);
    sy::fadeIn(out, kFx, 0.15f);
    sy::fadeOut(out, kFx, 0.7f);
    return master(std::move(out), 1.3f, 0.75f);
}

Buffer dome() {
    const float len = 1.6f;
    // The base tone rises one octave, from 90 to 180 Hz, while the tremolo moves its volume
    // between 0.4 and 1.0 twelve times a second. The glow is added after the tremolo and so stays
    // steady under it.
    Buffer out = sy::tone(Wave::Sine, 90.0f, 180.0f, len, kFx);
    Buffer tremolo = sy::tone(Wave::Sine, 12.0f, len, kFx);
    for (float& v : tremolo) v = 0.7f + 0.3f * v;
    sy::multiply(out, tremolo);
    // A shimmering A major chord in detuned pairs: the shield's glow.
    const float chord[] = {440.0f, 554.37f, 659.26f, 880.0f};
    Buffer glow = sy::silence(len, kFx);
    // Each chord note is a pair 2 Hz below and 2 Hz above its pitch. The two are 4 Hz apart, so
    // they beat four times a second, and that is the shimmer.
    for (float hz : chord) {
        sy::mixInto(glow, sy::tone(Wave::Sine, hz - 2.0f, len, kFx), 0, 0.2f);
        sy::mixInto(glow, sy::tone(Wave::Sine, hz + 2.0f, len, kFx), 0, 0.2f);
    }
    sy::applyAdsr(glow, kFx, 0.3f, 0.2f, 0.7f, 0.6f);
    addLayer(out, std::move(glow), 0.0f, 0.7f);
    Buffer whoosh = sy::whiteNoise(0.6f, kFx, 71);
    sy::bandPassSweep(whoosh, kFx, 300.0f, 3000.0f, 2.0f);
    // Attack and release of 0.3 s each fill the whole 0.6 s, so the whoosh swells and fades with
    // no steady part in between.
    sy::applyAdsr(whoosh, kFx, 0.3f, 0.0f, 1.0f, 0.3f);
    addLayer(out, std::move(whoosh), 0.0f, 0.35f);
    sy::applyAdsr(out, kFx, 0.02f, 0.0f, 1.0f, 0.6f);
    return master(std::move(out), 1.1f, 0.7f);
}

Buffer jamming() {
    const float len = 1.4f;
    // Sample-and-hold pitch steps and gated noise: a radio being drowned out.
    std::uint32_t rng = 81;
    Buffer f(at(len));
    // The pitch changes once in each 0.03 s block and is held between changes. The generator is
    // shared with the noise gate further down, so a different length or block size here also
    // changes the gate's pattern.
    const std::size_t hold = at(0.03f);
    float hz = 600.0f;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (i % hold == 0) hz = 300.0f + 1500.0f * sy::nextRandom(rng);
        f[i] = hz;
    }
    Buffer out = sy::oscillator(Wave::Square, f, kFx);
    sy::bandPass(out, kFx, 1200.0f, 0.8f);
    Buffer hum = sy::tone(Wave::Sine, 60.0f, len, kFx);
    // Turns the 60 Hz tone into a gain between 0.2 and 1.0, which roughens the square wave with a
    // mains-like buzz.
    for (float& v : hum) v = 0.6f + 0.4f * v;
    sy::multiply(out, hum);
    Buffer hiss = sy::whiteNoise(len, kFx, 82);
    sy::bandPass(hiss, kFx, 2500.0f, 1.5f);
    const std::size_t gateLen = at(0.04f);
    bool open = true;
    for (std::size_t i = 0; i < hiss.size(); ++i) {
        // One draw decides each 0.04 s slot, and about six slots in ten are open. A closed slot
        // keeps a tenth of the hiss, so the noise stutters without dropping out.
        if (i % gateLen == 0) open = sy::nextRandom(rng) < 0.6f;
        if (!open) hiss[i] *= 0.1f;
    }
    sy::lowPass(hiss, kFx, 6000.0f);  // rounds the gate edges
    addLayer(out, std::move(hiss), 0.0f, 0.5f);
    sy::applyAdsr(out, kFx, 0.01f, 0.1f, 0.8f, 0.2f);
    return master(std::move(out), 1.5f, 0.6f);
}

Buffer usingCard() {
    const float len = 0.55f;
    Buffer out = sy::whiteNoise(len, kFx, 91);
    sy::bandPassSweep(out, kFx, 400.0f, 3500.0f, 1.5f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A squared sine makes the window: zero at both ends and full half-way, at 0.275 s. It
        // would leave the start of the effect silent, so the flick added below supplies the onset.
        const double s = std::sin(3.141592653589793 * static_cast<double>(i) / static_cast<double>(out.size()));
        out[i] *= static_cast<float>(s * s);
    }
    Buffer flick = sy::whiteNoise(0.01f, kFx, 92);
    sy::highPass(flick, kFx, 3000.0f);
    addLayer(out, decayed(std::move(flick), 0.0005f, 0.003f), 0.0f, 0.3f);
    return master(std::move(out), 0.0f, 0.65f);
}

// ---- interface and reward effects -----------------------------------------------------------

Buffer win() {
    const float len = 2.0f;
    Buffer out = sy::silence(len, kFx);
    // Pickup arpeggio into a held C major chord.
    const float notes[][3] = {
        {67, 0.0f, 0.12f}, {72, 0.13f, 0.12f}, {76, 0.26f, 0.12f}, {79, 0.39f, 0.25f}, {76, 0.66f, 0.12f}};
    // The columns are MIDI note, start and length, in seconds. The last pickup ends at 0.78 s,
    // just before the chord enters at 0.79 s.
    for (const auto& n : notes) addLayer(out, brass(n[0], n[2], 3200.0f, 0.0f), n[1], 0.8f);
    const float hold = 0.79f;
    // The chord lasts whatever remains of the effect less 0.02 s: 2.0 - 0.79 - 0.02 = 1.19 s.
    // Deriving it from len keeps the release inside the buffer when the length changes.
    const float holdLen = len - hold - 0.02f;
    addLayer(out, brass(79, holdLen, 3600.0f, 0.006f), hold, 0.8f);
    addLayer(out, brass(76, holdLen, 3000.0f, 0.004f), hold, 0.5f);
    addLayer(out, brass(72, holdLen, 2600.0f, 0.004f), hold, 0.45f);
    addLayer(out, brass(48, holdLen, 1200.0f, 0.0f), hold, 0.4f);
    // The drum strikes twice, on the first pickup and again under the chord, so its second start
    // has to follow hold.
    for (float t : {0.0f, hold}) {
        Buffer timp = sy::oscillator(Wave::Sine, dropCurve(120.0f, 72.0f, 0.05f, 0.8f, kFx), kFx);
        addLayer(out, decayed(std::move(timp), 0.002f, 0.2f), t, 0.45f);
    }
    Buffer cymbal = sy::whiteNoise(1.2f, kFx, 101);
    sy::highPass(cymbal, kFx, 5000.0f);
    addLayer(out, decayed(std::move(cymbal), 0.001f, 0.35f), hold, 0.15f);
    const float sparkle[] = {96, 100, 103, 108};
    for (int i = 0; i < 4; ++i)
        addLayer(out, chime(sparkle[i], 0.6f, 0.15f), hold + 0.06f * static_cast<float>(i), 0.12f);
    return master(std::move(out), 1.2f, 0.85f);
}

Buffer lose() {
    const float len = 2.3f;
    Buffer out = sy::silence(len, kFx);
    // Falling chromatic "wah" steps, the last one sagging down with a wide vibrato.
    const float steps[][2] = {{67, 0.0f}, {66, 0.38f}, {65, 0.76f}};
    // Steps start 0.38 s apart and last 0.35 s, which leaves a small gap so that each one is heard
    // as a fresh attack.
    for (const auto& s : steps) {
        Buffer n = brass(s[0], 0.35f, 1600.0f, 0.0f);
        addLayer(out, std::move(n), s[1], 0.8f);
    }
    const float lastStart = 1.14f;
    const float lastLen = len - lastStart - 0.02f;
    Buffer f = vibratoCurve(sy::noteHz(64), lastLen, 5.0f, 0.015f, 0.2f, kFx);
    // The last note is 1.14 s long, so the sag begins 0.69 s into it. Over the remaining 0.45 s
    // the pitch slides down 1.5 semitones, a factor of about 0.917, taking note 64 from about 330
    // to 302 Hz.
    const std::size_t sagFrom = at(lastLen - 0.45f);
    for (std::size_t i = sagFrom; i < f.size(); ++i) {
        const double t = static_cast<double>(i - sagFrom) / static_cast<double>(f.size() - sagFrom);
        f[i] *= static_cast<float>(std::pow(2.0, -1.5 * t / 12.0));
    }
    // Both waves read the same curve, so vibrato and sag stay aligned between them. The low
    // triangle further down has its own steady pitch, two octaves under the note before it sags.
    Buffer last = sy::oscillator(Wave::Saw, f, kFx);
    sy::mixInto(last, sy::oscillator(Wave::Square, f, kFx), 0, 0.3f);
    sy::lowPassSweep(last, kFx, 1800.0f, 500.0f);
    sy::lowPass(last, kFx, 2000.0f);
    sy::applyAdsr(last, kFx, 0.03f, 0.2f, 0.8f, 0.4f);
    addLayer(out, std::move(last), lastStart, 0.8f);
    Buffer low = sy::tone(Wave::Triangle, sy::noteHz(40), lastLen, kFx);
    sy::applyAdsr(low, kFx, 0.05f, 0.3f, 0.6f, 0.4f);
    addLayer(out, std::move(low), lastStart, 0.35f);
    return master(std::move(out), 1.1f, 0.8f);
}

// Declared ahead because rewarded mixes the finished coin effect into itself, while its definition
// comes later.
Buffer coins();

// A coin's bright two-note ding, then the coins pouring into the purse.
Buffer rewarded() {
    Buffer out = sy::silence(1.2f, kFx);
    Buffer first = sy::tone(Wave::Square, sy::noteHz(83), 0.07f, kFx);
    sy::lowPass(first, kFx, 5000.0f);
    sy::applyAdsr(first, kFx, 0.002f, 0.0f, 1.0f, 0.01f);
    addLayer(out, std::move(first), 0.0f, 0.5f);
    Buffer second = sy::tone(Wave::Square, sy::noteHz(88), 0.6f, kFx);
    sy::lowPass(second, kFx, 5000.0f);
    addLayer(out, decayed(std::move(second), 0.002f, 0.16f), 0.07f, 0.5f);
    addLayer(out, chime(100, 0.5f, 0.12f), 0.07f, 0.2f);
    addLayer(out, metalPing(3200.0f, 0.3f, 0.05f), 0.0f, 0.15f);
    // The coin effect arrives already mastered, and addLayer levels it again, so its loudness here
    // depends on the 0.45 and not on the level chosen in coins. It runs 0.9 s from 0.22 s and ends
    // inside the 1.2 s buffer.
    addLayer(out, coins(), 0.22f, 0.45f);
    return master(std::move(out), 0.0f, 0.7f);
}

Buffer rewardedMp() {
    Buffer out = sy::silence(0.9f, kFx);
    const float notes[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i) {
        Buffer n = sy::tone(Wave::Triangle, sy::noteHz(notes[i]), 0.45f, kFx);
        sy::mixInto(n, sy::tone(Wave::Sine, sy::noteHz(notes[i] + 12), 0.45f, kFx), 0, 0.3f);
        n = decayed(std::move(n), 0.003f, 0.15f);
        const float t = 0.07f * static_cast<float>(i);
        // The note is copied here and moved only in the next call, since the echo needs the same
        // samples. The last echo starts at 0.33 s and ends at 0.78 s, within the 0.9 s buffer.
        addLayer(out, n, t, 0.6f);
        addLayer(out, std::move(n), t + 0.12f, 0.22f);  // echo
    }
    return master(std::move(out), 0.0f, 0.7f);
}

// Two clicks, the second lower and louder, are followed by two overlapping chimes seven semitones
// apart. The longer chime ends at 0.78 s, just short of the buffer's 0.8 s.
Buffer unlock() {
    Buffer out = sy::silence(0.8f, kFx);
    addLayer(out, clickBurst(2500.0f, 4.0f, 0.015f, 0.003f, 111), 0.0f, 0.6f);
    addLayer(out, clickBurst(1800.0f, 4.0f, 0.015f, 0.003f, 112), 0.07f, 0.7f);
    addLayer(out, chime(86, 0.66f, 0.2f), 0.12f, 0.8f);
    addLayer(out, chime(93, 0.6f, 0.16f), 0.16f, 0.45f);
    return master(std::move(out), 0.0f, 0.7f);
}

// With a decay constant of 0.006 s the sine is down to about 1 percent when master's 0.012 s fade
// begins at 0.028 s, so that fade does not shorten the audible part.
Buffer tick() {
    Buffer out = sy::tone(Wave::Sine, 2200.0f, 1500.0f, 0.04f, kFx);
    sy::applyExpDecay(out, kFx, 0.0005f, 0.006f);
    addLayer(out, clickBurst(4000.0f, 2.0f, 0.04f, 0.003f, 121), 0.0f, 0.5f);
    sy::fadeOut(out, kFx, 0.005f);
    return master(std::move(out), 0.0f, 0.5f);
}

// Two clicks 0.045 s apart, the second a little quieter and with its own noise seed so that it is
// not an exact repeat. A short 900 Hz tone under each gives it some weight.
Buffer knob() {
    Buffer out = sy::silence(0.09f, kFx);
    for (int i = 0; i < 2; ++i) {
        Buffer c = clickBurst(1400.0f, 5.0f, 0.025f, 0.004f, 131u + static_cast<std::uint32_t>(i));
        Buffer body = sy::tone(Wave::Sine, 900.0f, 0.025f, kFx);
        sy::applyExpDecay(body, kFx, 0.0003f, 0.006f);
        sy::mixInto(c, body, 0, 0.5f);
        addLayer(out, std::move(c), 0.045f * static_cast<float>(i), i == 0 ? 0.8f : 0.6f);
    }
    return master(std::move(out), 0.0f, 0.5f);
}

Buffer coins() {
    Buffer out = sy::silence(0.9f, kFx);
    std::uint32_t rng = 141;
    for (int i = 0; i < 7; ++i) {
        // Coins start within the first 0.5 s and ring for 0.35 s, so the last one ends by 0.85 s.
        // The power of 1.3 leans the starts slightly towards the beginning.
        const float t = 0.5f * std::pow(sy::nextRandom(rng), 1.3f);
        const float hz = 2500.0f + 1700.0f * sy::nextRandom(rng);
        Buffer ring = sy::silence(0.35f, kFx);
        const float ratios[] = {1.0f, 1.51f, 2.27f};
        // The partials are not whole multiples of one another, which makes the ring metallic. The
        // higher two start weaker and die sooner, with decay constants of 0.12, 0.06 and 0.04 s.
        for (int k = 0; k < 3; ++k) {
            Buffer p = sy::tone(Wave::Sine, hz * ratios[k], 0.35f, kFx);
            sy::applyExpDecay(p, kFx, 0.0005f, 0.12f / (1.0f + static_cast<float>(k)));
            sy::mixInto(ring, p, 0, 1.0f / (1.0f + static_cast<float>(k)));
        }
        sy::mixInto(ring, clickBurst(5000.0f, 1.0f, 0.01f, 0.002f, 150u + static_cast<std::uint32_t>(i)), 0, 0.4f);
        addLayer(out, std::move(ring), t, 0.5f + 0.5f * sy::nextRandom(rng));
    }
    return master(std::move(out), 1.1f, 0.65f);
}

// Returns an unmastered mix so that both rank effects can add a layer of their own. The chord
// enters one step after the last note and fills the rest, so len must exceed step * count + 0.02.
// For the upgrade that is an entry at 0.4 s and a chord of 1.18 s.
Buffer rankArpeggio(const float* notes, int count, float step, const float* chord, int chordCount, float len, Wave wave,
                    float brightHz) {
    Buffer out = sy::silence(len, kFx);
    for (int i = 0; i < count; ++i) {
        Buffer n = sy::tone(wave, sy::noteHz(notes[i]), 0.4f, kFx);
        sy::lowPass(n, kFx, brightHz);
        addLayer(out, decayed(std::move(n), 0.004f, 0.12f), step * static_cast<float>(i), 0.6f);
    }
    const float chordAt = step * static_cast<float>(count);
    const float chordLen = len - chordAt - 0.02f;
    for (int i = 0; i < chordCount; ++i) {
        Buffer n = sy::tone(wave, sy::noteHz(chord[i]), chordLen, kFx);
        // A sine 0.3 percent sharp is laid under each chord note, so the held chord moves slowly
        // instead of standing still.
        sy::mixInto(n, sy::tone(Wave::Sine, sy::noteHz(chord[i]) * 1.003f, chordLen, kFx), 0, 0.6f);
        sy::lowPass(n, kFx, brightHz);
        sy::applyAdsr(n, kFx, 0.01f, 0.3f, 0.6f, 0.5f);
        addLayer(out, std::move(n), chordAt, 0.35f);
    }
    return out;
}

Buffer rankUpgrade() {
    const float notes[] = {72, 76, 79, 84, 88};
    const float chord[] = {72, 76, 79, 84};
    Buffer out = rankArpeggio(notes, 5, 0.08f, chord, 4, 1.6f, Wave::Square, 4000.0f);
    std::uint32_t rng = 161;
    const float sparkle[] = {96, 98, 100, 103, 105, 108};
    for (int i = 0; i < 6; ++i) {
        // Each sparkle uses two draws, first its time and then its note. The earliest starts with
        // the chord at 0.4 s and the latest ends by 1.5 s.
        const float t = 0.4f + 0.7f * sy::nextRandom(rng);
        // The remainder keeps the index in range even if a draw were exactly 1, which would
        // otherwise give 6, one past the last note.
        addLayer(out, chime(sparkle[static_cast<int>(sy::nextRandom(rng) * 6) % 6], 0.4f, 0.1f), t, 0.15f);
    }
    return master(std::move(out), 1.1f, 0.75f);
}

Buffer rankDowngrade() {
    const float notes[] = {76, 72, 69, 65};
    const float chord[] = {62, 65, 69};
    Buffer out = rankArpeggio(notes, 4, 0.15f, chord, 3, 1.6f, Wave::Saw, 1400.0f);
    // A low tone slipping down a semitone under the minor chord.
    Buffer slide = sy::tone(Wave::Triangle, sy::noteHz(50), sy::noteHz(49), 0.98f, kFx);
    sy::applyAdsr(slide, kFx, 0.02f, 0.2f, 0.7f, 0.4f);
    addLayer(out, std::move(slide), 0.6f, 0.4f);
    return master(std::move(out), 1.1f, 0.7f);
}

// ---- placement and interface feedback --------------------------------------------------------
// Short and soft: they answer every press, so they must never tire the ear or mask the battle.

// A rising swish: the unit leaves the ground under the finger.
Buffer unitLift() {
    // The tone rises an octave while the noise band rises by a factor of three, both over the same
    // 0.16 s, so they are heard as one movement.
    const float len = 0.16f;
    Buffer out = sy::tone(Wave::Sine, 320.0f, 640.0f, len, kFx);
    sy::applyAdsr(out, kFx, 0.015f, 0.05f, 0.6f, 0.06f);
    Buffer swish = sy::whiteNoise(len, kFx, 171);
    sy::bandPassSweep(swish, kFx, 800.0f, 2400.0f, 2.0f);
    sy::applyAdsr(swish, kFx, 0.03f, 0.04f, 0.5f, 0.06f);
    addLayer(out, std::move(swish), 0.0f, 0.3f);
    return master(std::move(out), 0.0f, 0.5f);
}

// A soft thud with a little clank: the unit set down on its cells.
Buffer unitDrop() {
    Buffer out = sy::silence(0.22f, kFx);
    Buffer thud = sy::oscillator(Wave::Sine, dropCurve(190.0f, 80.0f, 0.03f, 0.2f, kFx), kFx);
    addLayer(out, decayed(std::move(thud), 0.002f, 0.05f), 0.0f, 1.0f);
    // The clank enters 0.005 s after the thud and at a quarter of its gain, so the low hit leads
    // and the metal only colours it.
    addLayer(out, metalPing(620.0f, 0.15f, 0.03f), 0.005f, 0.25f);
    addLayer(out, clickBurst(1800.0f, 3.0f, 0.03f, 0.004f, 181), 0.0f, 0.35f);
    return master(std::move(out), 0.0f, 0.55f);
}

// Two low, muffled buzzes falling a step: "not there".
Buffer unitRefused() {
    Buffer out = sy::silence(0.3f, kFx);
    const float notes[][2] = {{57, 0.0f}, {54, 0.13f}};
    // The notes are three semitones apart. The first buzz lasts 0.11 s and the second starts at
    // 0.13 s, so a short silence separates them.
    for (const auto& n : notes) {
        Buffer buzz = sy::tone(Wave::Square, sy::noteHz(n[0]), 0.11f, kFx);
        sy::lowPass(buzz, kFx, 900.0f);
        sy::applyAdsr(buzz, kFx, 0.005f, 0.03f, 0.7f, 0.03f);
        addLayer(out, std::move(buzz), n[1], 1.0f);
    }
    return master(std::move(out), 0.0f, 0.5f);
}

// A quick ratchet of three rising clicks: the unit swings round on its anchor.
Buffer unitTurn() {
    Buffer out = sy::silence(0.16f, kFx);
    for (int i = 0; i < 3; ++i) {
        // Clicks come 0.04 s apart at 1300, 1650 and 2000 Hz with gains 0.6, 0.8 and 1.0, so pitch
        // and loudness both climb towards the end of the turn.
        const float hz = 1300.0f + 350.0f * static_cast<float>(i);
        addLayer(out, clickBurst(hz, 5.0f, 0.03f, 0.005f, 191u + static_cast<std::uint32_t>(i)),
                 0.04f * static_cast<float>(i), 0.6f + 0.2f * static_cast<float>(i));
    }
    return master(std::move(out), 0.0f, 0.5f);
}

// A rounded pop for the battle's buttons and dialogs, lower and softer than the home screen's tick.
Buffer buttonClick() {
    Buffer out = sy::tone(Wave::Sine, 1100.0f, 700.0f, 0.06f, kFx);
    // The decay constant is two and a half times that of tick, which lets the falling tone be
    // heard as a pop and not just a click.
    sy::applyExpDecay(out, kFx, 0.001f, 0.015f);
    addLayer(out, clickBurst(2600.0f, 2.5f, 0.02f, 0.002f, 201), 0.0f, 0.3f);
    sy::fadeOut(out, kFx, 0.005f);
    return master(std::move(out), 0.0f, 0.5f);
}

// ---- music ----------------------------------------------------------------------------------
// Every note is mixed with wrap-around, so tails that cross the end continue at the start and
// the track loops without a click. Only memoryless processing runs on the whole mix.

constexpr int kHold = -1;  // in a melody: the previous note goes on
// A rest and a hold are both zero or less, and playMelody relies on that to skip them with one
// comparison. MIDI note 0 therefore cannot be played.
constexpr int kRest = 0;

// Each position is computed from the start of the loop and rounded once. Adding up rounded step
// lengths would let the error grow from bar to bar and pull layers apart.
std::size_t gridSample(int step, double stepSeconds, int rate) {
    return static_cast<std::size_t>(std::llround(step * stepSeconds * rate));
}

// Finishes a loop: no fade (it would be heard at every joint), just saturation and level.
Buffer masterLoop(Buffer b, float level) {
    // Unit peak first makes the drive of 1.3 bite equally whatever the number of layers; the
    // second pass sets the level, since clipping changes the peak.
    sy::normalize(b, 1.0f);
    sy::softClip(b, 1.3f);
    sy::normalize(b, level);
    return b;
}

// Plays a melody given as one slot per step; `voice` renders a note (midi, seconds).
template <typename Voice>
void playMelody(Buffer& out, const int* slots, int count, double stepSeconds, int rate, float gain, Voice voice) {
    // Held slots are not jumped over: the note that owns them counts them, and the loop then skips
    // them as non-notes. A hold after a rest therefore stays silent, and a run of holds stops at
    // count without wrapping to the first slot.
    for (int s = 0; s < count; ++s) {
        if (slots[s] <= kRest) continue;
        int length = 1;
        while (s + length < count && slots[s + length] == kHold) ++length;
        // A note sounds for 92 percent of its slots, which separates repeated pitches. Two battle
        // slots of about 0.208 s give 0.383 s.
        const float seconds = static_cast<float>(length * stepSeconds * 0.92);
        sy::mixLooped(out, voice(static_cast<float>(slots[s]), seconds), gridSample(s, stepSeconds, rate), gain);
    }
}

// The pitch drop from 160 to 45 Hz makes the punch, while tau sets how long the drum rings, so
// each track can choose its own tightness: 0.09 for the battle and 0.12 at home.
Buffer drumKick(int rate, float tau) {
    Buffer k = sy::oscillator(Wave::Sine, dropCurve(160.0f, 45.0f, 0.03f, 0.35f, rate), rate);
    sy::applyExpDecay(k, rate, 0.001f, tau);
    Buffer click = sy::whiteNoise(0.006f, rate, 201);
    sy::lowPass(click, rate, 3000.0f);
    sy::fadeIn(click, rate, 0.0005f);  // a beater, not a step: no jump on the downbeat
    sy::mixInto(k, click, 0, 0.25f);
    sy::fadeOut(k, rate, 0.02f);
    return k;
}

Buffer drumSnare(int rate) {
    Buffer s = sy::whiteNoise(0.25f, rate, 202);
    // The high-pass clears the low end of the noise so that the short tone falling from 190 to 160
    // Hz alone gives the drum its body.
    sy::highPass(s, rate, 900.0f);
    sy::applyExpDecay(s, rate, 0.001f, 0.06f);
    Buffer body = sy::tone(Wave::Sine, 190.0f, 160.0f, 0.25f, rate);
    sy::applyExpDecay(body, rate, 0.001f, 0.045f);
    sy::mixInto(s, body, 0, 0.7f);
    sy::fadeOut(s, rate, 0.02f);
    return s;
}

// The length has to suit tau: 0.07 s is ample for a closed hat at 0.012, while the open hat at
// 0.08 needs its 0.3 s. Different seeds give strokes that are not identical.
Buffer drumHat(int rate, float tau, float seconds, std::uint32_t seed) {
    Buffer h = sy::whiteNoise(seconds, rate, seed);
    sy::highPass(h, rate, 7000.0f);
    sy::applyExpDecay(h, rate, 0.0005f, tau);
    sy::fadeOut(h, rate, 0.01f);
    return h;
}

Buffer drumTom(float hz, int rate) {
    // The pitch starts half as high again and settles on hz, so the values passed in are the notes
    // the toms end on.
    Buffer t = sy::oscillator(Wave::Sine, dropCurve(hz * 1.5f, hz, 0.04f, 0.4f, rate), rate);
    sy::applyExpDecay(t, rate, 0.001f, 0.12f);
    Buffer skin = sy::whiteNoise(0.05f, rate, 203);
    sy::lowPass(skin, rate, 2000.0f);
    sy::applyExpDecay(skin, rate, 0.001f, 0.01f);
    sy::mixInto(t, skin, 0, 0.3f);
    sy::fadeOut(t, rate, 0.02f);
    return t;
}

Buffer drumCrash(int rate) {
    Buffer c = sy::whiteNoise(1.6f, rate, 204);
    sy::highPass(c, rate, 4000.0f);
    sy::applyExpDecay(c, rate, 0.002f, 0.45f);
    sy::fadeOut(c, rate, 0.1f);
    return c;
}

Buffer battleBass(float midi, float seconds) {
    const float hz = sy::noteHz(midi);
    Buffer b = sy::tone(Wave::Saw, hz, seconds, kMu);
    sy::mixInto(b, sy::tone(Wave::Square, hz, seconds, kMu), 0, 0.3f);
    // Two gentle low-passes in a row roll off more steeply than one, leaving the saw's edge
    // without its fizz.
    sy::lowPass(b, kMu, 700.0f);
    sy::lowPass(b, kMu, 900.0f);
    sy::applyAdsr(b, kMu, 0.004f, 0.1f, 0.7f, 0.03f);
    return b;
}

Buffer battleLead(float midi, float seconds) {
    const float hz = sy::noteHz(midi);
    Buffer l = sy::oscillator(Wave::Square, vibratoCurve(hz, seconds, 5.5f, 0.005f, 0.2f, kMu), kMu);
    // The saw lies 0.3 percent above the square, and the vibrato acts on the square alone, so the
    // two keep sliding against each other on long notes.
    sy::mixInto(l, sy::tone(Wave::Saw, hz * 1.003f, seconds, kMu), 0, 0.5f);
    sy::lowPass(l, kMu, 2800.0f);
    sy::applyAdsr(l, kMu, 0.008f, 0.08f, 0.7f, 0.06f);
    return l;
}

Buffer musicBattle() {
    // 144 bpm, 16 bars of 4/4 (26.7 s), A minor: A A B A' with a tom fill into the loop.
    constexpr double kStep = 60.0 / 144.0 / 4.0;  // sixteenth note
    constexpr int kBars = 16;
    // The buffer is exactly 256 sixteenths long, about 26.67 s, and its size defines the loop. It
    // is computed by the same gridSample that places the notes, so the end of the last step meets
    // the first.
    Buffer out(gridSample(kBars * 16, kStep, kMu), 0.0f);

    const int roots[kBars] = {45, 41, 43, 45, 45, 41, 43, 45, 38, 45, 41, 40, 45, 41, 43, 40};
    // Semitones above the bar's root: 12 is the octave and 7 the fifth. Over root 45 the bar plays
    // 45, 45, 57, 45, 45, 52, 57, 52.
    const int bassLine[8] = {0, 0, 12, 0, 0, 7, 12, 7};
    const int melody[kBars][8] = {
        {76, kHold, 81, kHold, 79, 76, kHold, kHold}, {77, kHold, 76, 72, kHold, 74, 76, kHold},
        {74, kHold, 79, kHold, 77, 76, 74, kHold},    {76, kHold, kHold, kHold, 72, 71, 69, kHold},
        {76, kHold, 81, kHold, 79, 76, kHold, kHold}, {77, kHold, 76, 72, kHold, 74, 76, kHold},
        {74, kHold, 79, kHold, 77, 76, 74, kHold},    {76, kHold, 72, kHold, 69, kHold, kHold, kHold},
        {77, kHold, 74, kHold, 69, kHold, 74, 77},    {76, kHold, 72, kHold, 69, kHold, 72, 76},
        {77, kHold, 81, kHold, 79, 77, 76, 74},       {76, kHold, kHold, kHold, 68, kHold, 71, kHold},
        {76, kHold, 81, kHold, 79, 76, kHold, kHold}, {77, kHold, 76, 72, kHold, 74, 76, kHold},
        {74, kHold, 79, kHold, 77, 76, 74, kHold},    {71, kHold, kHold, kHold, 68, kHold, kRest, kRest},
    };

    // Drums are rendered once before the loop and mixed in by reference, since synthesising every
    // hit anew would repeat the same work for identical samples.
    const Buffer kick = drumKick(kMu, 0.09f);
    const Buffer snare = drumSnare(kMu);
    const Buffer hats[2] = {drumHat(kMu, 0.012f, 0.07f, 211), drumHat(kMu, 0.014f, 0.07f, 212)};
    const Buffer openHat = drumHat(kMu, 0.08f, 0.3f, 213);
    const Buffer crash = drumCrash(kMu);
    const Buffer toms[3] = {drumTom(180.0f, kMu), drumTom(130.0f, kMu), drumTom(95.0f, kMu)};
    std::map<int, Buffer> bassNotes;  // the riff repeats a handful of pitches: render each once

    for (int bar = 0; bar < kBars; ++bar) {
        const int base = bar * 16;
        const bool fill = bar == kBars - 1;
        const bool bridge = bar >= 8 && bar < 12;
        // Steps are counted in sixteenths from the current bar, because the lambda adds the bar's
        // base. A tail that runs past the end is carried to the start by mixLooped.
        auto hit = [&](const Buffer& b, int step, float gain) {
            sy::mixLooped(out, b, gridSample(base + step, kStep, kMu), gain);
        };
        // The crash falls on bars 0 and 8, which marks the start of the loop and of the bridge.
        if (bar % 8 == 0) hit(crash, 0, 0.35f);
        for (int step : {0, 3, 8, 10}) hit(kick, step, 1.0f);
        if (bridge) hit(kick, 7, 0.8f);
        // The last bar drops the second snare hit and silences the hats after its first half, so
        // that six tom strokes, going from the high tom to the low one, lead into the crash at the
        // loop's start.
        if (fill) {
            hit(snare, 4, 0.7f);
            const int fillSteps[] = {8, 10, 12, 13, 14, 15};
            const int fillToms[] = {0, 0, 1, 1, 2, 2};
            for (int i = 0; i < 6; ++i) hit(toms[fillToms[i]], fillSteps[i], 0.8f);
            for (int step = 0; step < 8; step += 2) hit(hats[step / 2 % 2], step, 0.3f);
        } else {
            hit(snare, 4, 0.7f);
            hit(snare, 12, 0.7f);
            // Hats fall on eighths, so step / 2 % 2 alternates the two closed samples. In
            // odd-numbered bars the last eighth is an open hat instead, and strokes on the beat
            // are a little louder.
            for (int step = 0; step < 16; step += 2) {
                if (step == 14 && bar % 2 == 1)
                    hit(openHat, step, 0.25f);
                else
                    hit(hats[step / 2 % 2], step, step % 4 == 0 ? 0.3f : 0.22f);
            }
        }
        // Bass notes are eighths on a sixteenth grid, hence the position 2 * e. Each lasts 90
        // percent of its slot, 0.1875 s. A cached note fits any position because the length is the
        // same throughout the track.
        for (int e = 0; e < 8; ++e) {
            const int midi = roots[bar] + bassLine[e];
            auto note = bassNotes.find(midi);
            if (note == bassNotes.end())
                note =
                    bassNotes.emplace(midi, battleBass(static_cast<float>(midi), static_cast<float>(2 * kStep * 0.9)))
                        .first;
            sy::mixLooped(out, note->second, gridSample(base + 2 * e, kStep, kMu), 0.55f);
        }
    }

    // The bars are laid end to end so that playMelody sees one continuous line and a hold could
    // carry a note across a bar line.
    int slots[kBars * 8];
    for (int bar = 0; bar < kBars; ++bar)
        for (int e = 0; e < 8; ++e) slots[bar * 8 + e] = melody[bar][e];
    // The lead gets a buffer of its own so that the finished melody can be mixed in twice. Three
    // sixteenths, 0.3125 s, separate the echo from the original, and it plays at a third of the
    // gain; its tail wraps round the loop as well.
    Buffer lead(out.size(), 0.0f);
    playMelody(lead, slots, kBars * 8, 2 * kStep, kMu, 1.0f, battleLead);
    sy::mixLooped(out, lead, 0, 0.3f);
    sy::mixLooped(out, lead, gridSample(3, kStep, kMu), 0.1f);  // dotted-eighth echo
    return masterLoop(std::move(out), 0.7f);
}

// The triangle an octave up adds a few overtones to an otherwise plain sine, so the bass is not
// carried by its lowest frequency alone.
Buffer homeBass(float midi, float seconds) {
    const float hz = sy::noteHz(midi);
    Buffer b = sy::tone(Wave::Sine, hz, seconds, kMu);
    sy::mixInto(b, sy::tone(Wave::Triangle, hz * 2.0f, seconds, kMu), 0, 0.2f);
    sy::applyAdsr(b, kMu, 0.01f, 0.2f, 0.6f, 0.1f);
    return b;
}

// Soft electric-piano pluck: sine with a little second and third harmonic, decaying.
Buffer homePluck(float midi) {
    const float hz = sy::noteHz(midi);
    // The pluck has a fixed length instead of the grid's: at 1.2 s it rings across more than three
    // eighths of 0.333 s, so the arpeggio notes overlap into a chord.
    const float len = 1.2f;
    Buffer p = sy::tone(Wave::Sine, hz, len, kMu);
    sy::mixInto(p, sy::tone(Wave::Sine, hz * 2.0f, len, kMu), 0, 0.3f);
    sy::mixInto(p, sy::tone(Wave::Sine, hz * 3.0f, len, kMu), 0, 0.08f);
    sy::applyExpDecay(p, kMu, 0.003f, 0.45f);
    sy::fadeOut(p, kMu, 0.05f);
    return p;
}

Buffer homeFlute(float midi, float seconds) {
    const float hz = sy::noteHz(midi);
    Buffer f = sy::oscillator(Wave::Triangle, vibratoCurve(hz, seconds, 5.0f, 0.004f, 0.2f, kMu), kMu);
    sy::mixInto(f, sy::tone(Wave::Sine, hz, seconds, kMu), 0, 0.5f);
    sy::lowPass(f, kMu, 2500.0f);
    // The release is at most 30 percent of the note. A single-slot note lasts about 0.307 s and
    // releases over 0.092 s; from 0.5 s upwards the full 0.15 s applies.
    sy::applyAdsr(f, kMu, 0.06f, 0.1f, 0.8f, std::min(0.15f, seconds * 0.3f));
    return f;
}

Buffer musicHome() {
    // 90 bpm, 8 bars of 4/4 (21.3 s), C major: C Am F G C Em F G.
    constexpr double kStep = 60.0 / 90.0 / 2.0;  // eighth note
    constexpr int kBars = 8;
    // The loop holds 64 eighths, about 21.33 s. Unlike the battle track the grid here counts
    // eighths, so a bar has 8 steps.
    Buffer out(gridSample(kBars * 8, kStep, kMu), 0.0f);

    const int roots[kBars] = {48, 45, 41, 43, 48, 40, 41, 43};
    // Runs parallel to the roots: a true flattens the third for that bar, here over roots 45 and
    // 40. Changing a root means checking this flag too.
    const bool minor[kBars] = {false, true, false, false, false, true, false, false};
    const int melody[kBars][8] = {
        {76, kHold, kHold, kHold, 79, kHold, 76, kHold}, {72, kHold, kHold, kHold, kHold, kHold, kRest, kRest},
        {81, kHold, 79, kHold, 77, kHold, 76, kHold},    {74, kHold, kHold, kHold, kHold, kHold, kRest, kRest},
        {76, kHold, 79, kHold, 84, kHold, 83, kHold},    {83, kHold, 79, kHold, kHold, kHold, 76, kHold},
        {77, kHold, 81, kHold, 79, kHold, 77, kHold},    {74, kHold, kHold, kHold, 71, kHold, kHold, kRest},
    };
    const int arp[8] = {0, 2, 3, 4, 3, 2, 3, 1};  // indexes into root, third, fifth, octave, tenth

    const Buffer kick = drumKick(kMu, 0.12f);
    Buffer shaker = sy::whiteNoise(0.08f, kMu, 221);
    sy::bandPass(shaker, kMu, 6000.0f, 1.0f);
    sy::applyExpDecay(shaker, kMu, 0.01f, 0.02f);
    sy::fadeOut(shaker, kMu, 0.01f);
    // mixLooped takes a sample as it is, while a band-passed noise has no predictable peak.
    // Levelling it here makes the small gains in the loop meaningful.
    sy::normalize(shaker, 1.0f);
    std::map<int, Buffer> plucks;  // arpeggios revisit the same few pitches

    for (int bar = 0; bar < kBars; ++bar) {
        const int base = bar * 8;
        auto hit = [&](const Buffer& b, int step, float gain) {
            sy::mixLooped(out, b, gridSample(base + step, kStep, kMu), gain);
        };
        hit(kick, 0, 0.45f);
        hit(kick, 5, 0.3f);
        // The shaker is louder on the odd steps, between the beats, which gives the bar its lilt.
        for (int step = 0; step < 8; ++step) hit(shaker, step, step % 2 == 1 ? 0.1f : 0.05f);

        const int root = roots[bar];
        const int third = minor[bar] ? 3 : 4;
        const int tones[5] = {0, third, 7, 12, 12 + third};
        // Three bass notes fill the bar: the root an octave down for three eighths, the fifth
        // above that as a pickup, then the low root again for four. Over root 48 they are 36, 43
        // and 36.
        hit(homeBass(static_cast<float>(root - 12), static_cast<float>(3 * kStep * 0.95)), 0, 0.5f);
        hit(homeBass(static_cast<float>(root - 5), static_cast<float>(kStep * 0.9)), 3, 0.4f);
        hit(homeBass(static_cast<float>(root - 12), static_cast<float>(4 * kStep * 0.95)), 4, 0.5f);
        for (int step = 0; step < 8; ++step) {
            // The pattern picks a chord tone by index and plays it an octave above the root. In
            // the first bar tones is 0, 4, 7, 12, 16, so the notes are 60, 67, 72, 76, 72, 67, 72,
            // 64.
            const int midi = root + 12 + tones[arp[step]];
            auto pluck = plucks.find(midi);
            if (pluck == plucks.end()) pluck = plucks.emplace(midi, homePluck(static_cast<float>(midi))).first;
            hit(pluck->second, step, step == 0 ? 0.22f : 0.16f);
        }
    }

    int slots[kBars * 8];
    for (int bar = 0; bar < kBars; ++bar)
        for (int e = 0; e < 8; ++e) slots[bar * 8 + e] = melody[bar][e];
    // The flute goes straight into the main mix, since it has no echo that would need a separate
    // buffer.
    playMelody(out, slots, kBars * 8, kStep, kMu, 0.35f, homeFlute);
    return masterLoop(std::move(out), 0.6f);
}

// ---- catalogue ------------------------------------------------------------------------------

using Builder = Buffer (*)();

// The sound manager's effects in its own order, then the music.
const std::tuple<const char*, Builder, int> kClips[] = {
    {"expfire", shot, kFx},
    {"exphit", explosionUnit, kFx},
    {"expongrass", explosionGrass, kFx},
    {"usingcard", usingCard, kFx},
    {"youWin", win, kFx},
    {"youLost", lose, kFx},
    {"rewarded", rewarded, kFx},
    {"rewardedmp", rewardedMp, kFx},
    {"unlock", unlock, kFx},
    {"tick", tick, kFx},
    {"knob", knob, kFx},
    {"coins", coins, kFx},
    {"planes", planes, kFx},
    {"bombWistle", bombWhistle, kFx},
    {"dronehum", droneHum, kFx},
    {"missilehum", missileHum, kFx},
    {"dome", dome, kFx},
    {"jamm", jamming, kFx},
    {"rankUpgrade", rankUpgrade, kFx},
    {"rankDowngrade", rankDowngrade, kFx},
    {"unitLift", unitLift, kFx},
    {"unitDrop", unitDrop, kFx},
    {"unitRefused", unitRefused, kFx},
    {"unitTurn", unitTurn, kFx},
    {"buttonClick", buttonClick, kFx},
    {"music_battle", musicBattle, kMu},
    {"music_home", musicHome, kMu},
};

// Pairs of alias and catalogue name. The second string has to match a name in kClips, or the alias
// finds nothing; get later copies that clip under the alias.
const std::pair<const char*, const char*> kAliases[] = {
    {"shot", "expfire"}, {"explosionUnit", "exphit"}, {"explosionGrass", "expongrass"},
    {"win", "youWin"},   {"lose", "youLost"},
};

// The catalogue entry that makes `name` (through an alias if needed), or nullptr.
const std::tuple<const char*, Builder, int>* findEntry(const std::string& name) {
    std::string target = name;
    // The target is replaced by the original's name before the catalogue is searched, so "win"
    // becomes "youWin". A name that is no alias passes through unchanged.
    for (const auto& alias : kAliases)
        if (target == alias.first) target = alias.second;
    for (const auto& entry : kClips)
        if (target == std::get<0>(entry)) return &entry;
    return nullptr;
}

}  // namespace

// Renders anew on each call and stores nothing, so repeated use should go through get. The clip
// carries the name that was asked for, even an alias; an unknown name gives an empty clip.
engine::AudioClip SoundLibrary::synthesize(const std::string& name) {
    const auto* entry = findEntry(name);
    if (!entry) return {};
    return sy::toClip(name, std::get<1>(*entry)(), std::get<2>(*entry));
}

namespace {

// One slot a clip name, made once. Each name has its own lock, so a thread synthesising one clip
// never holds up another thread that wants a different one. A synthesis given up half-way (a
// stopped warm-up) leaves the slot unmade for the next caller.
struct CachedClip {
    // Guards the filling of clip. The flag is set only after the clip is complete, so a reader who
    // sees it set can use the clip without taking the lock.
    std::mutex making;
    std::atomic<bool> made{false};
    engine::AudioClip clip;
};

constexpr std::size_t kClipCount = std::size(kClips);

// Clips first in catalogue order, then the aliases.
CachedClip& slotOf(const std::string& name) {
    // The array is static and sized from both tables, so slots never move and a reference to one
    // stays valid. Aliases have slots of their own because their clips carry a different name.
    static CachedClip slots[kClipCount + std::size(kAliases)];
    for (std::size_t i = 0; i < kClipCount; ++i)
        if (name == std::get<0>(kClips[i])) return slots[i];
    // This search has no end test and relies on the name being in one of the tables. Both get and
    // isMade ask findEntry first, and any new caller has to do the same.
    std::size_t i = 0;
    while (name != kAliases[i].first) ++i;
    return slots[kClipCount + i];
}

}  // namespace

const engine::AudioClip& SoundLibrary::get(const std::string& name) {
    static const engine::AudioClip empty;
    const auto* entry = findEntry(name);
    if (!entry) return empty;
    CachedClip& slot = slotOf(name);
    // The common path for a finished clip takes no lock. The acquire pairs with the release store
    // below, so the samples are visible as soon as the flag is.
    if (slot.made.load(std::memory_order_acquire)) return slot.clip;
    const std::lock_guard lock(slot.making);
    // Checked again under the lock, because another thread may have finished the clip while this
    // one waited. If synthesis throws, the flag stays false and the lock is released.
    if (!slot.made.load(std::memory_order_relaxed)) {
        // An alias copies its original's samples rather than synthesising them again.
        const std::string original = std::get<0>(*entry);
        // For an alias this calls get again while holding the alias's lock and takes the
        // original's. The order is always alias first, and an original never asks for an alias, so
        // two threads cannot block each other.
        engine::AudioClip clip = original == name ? synthesize(name) : get(original);
        // A copied clip still bears the original's name, so it is renamed before it is stored.
        clip.name = name;
        slot.clip = std::move(clip);
        slot.made.store(true, std::memory_order_release);
    }
    return slot.clip;
}

// Only looks and never starts a synthesis. An unknown name gives false before slotOf is reached,
// which keeps that function's precondition.
bool SoundLibrary::isMade(const std::string& name) {
    return findEntry(name) && slotOf(name).made.load(std::memory_order_acquire);
}

// Lists effects, then aliases, then music. A caller that makes clips in this order has each
// original ready before its alias, so the alias costs only a copy, and the long loops come last.
// Music is recognised purely by the "music_" prefix, so a new track needs it.
std::vector<std::string> SoundLibrary::names() {
    auto isMusic = [](const char* name) { return std::string(name).rfind("music_", 0) == 0; };
    std::vector<std::string> out;
    for (const auto& entry : kClips)
        if (!isMusic(std::get<0>(entry))) out.emplace_back(std::get<0>(entry));
    for (const auto& alias : kAliases) out.emplace_back(alias.first);
    for (const auto& entry : kClips)
        if (isMusic(std::get<0>(entry))) out.emplace_back(std::get<0>(entry));
    return out;
}
