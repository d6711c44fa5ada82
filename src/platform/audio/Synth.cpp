/*
 * Builds sounds as float buffers and turns the result into a 16-bit clip. A frequency curve or a
 * noise seed yields a raw buffer, envelopes and filters reshape it in place, and the mixing
 * routines layer buffers together. Clamping waits until toClip(), so levels above 1 may pass
 * between stages. Filter and oscillator state lives in locals, so nothing carries over from one
 * call to the next. Many routines call SynthesisStop::check() before their loop and can throw
 * there, so a stop falls between passes, not in the middle of one.
 */
#include "platform/audio/Synth.h"

#include "platform/audio/SynthesisStop.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

// Swept filters refresh their coefficients this often: exp()/tan() per sample would dominate.
constexpr std::size_t kCoefficientStep = 16;

// Keeps filter and oscillator maths away from DC and Nyquist, where the formulas blow up.
double safeHz(double hz, int rate) { return std::clamp(hz, 1.0, 0.49 * rate); }

// Polynomial band-limited step: subtracts the aliasing part of a hard edge at phase 0.
double polyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    // Within one sample after the edge the correction goes from -1 to 0, so a square's +1 starts
    // at 0, halfway up its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Within one sample before the edge it climbs from 0 to 1, lifting a square's -1 to the same
    // midpoint.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// sin(2*pi*phase) for phase in [0, 1): folded to a quarter wave and a Taylor series whose error
// (under 1e-7) is far below 16-bit resolution, at a fraction of std::sin's cost.
double fastSine(double phase) {
    double x = phase < 0.5 ? phase : phase - 1.0;  // [-0.5, 0.5)
    // Mirrors the outer quarters inwards, where the series is accurate: phase 0.4 becomes 0.1, and
    // phase 0.6 goes through -0.4 to -0.1.
    if (x > 0.25)
        x = 0.5 - x;
    else if (x < -0.25)
        x = -0.5 - x;  // [-0.25, 0.25]
    const double r = kTwoPi * x;
    const double r2 = r * r;
    return r * (1.0 +
                r2 * (-1.0 / 6 + r2 * (1.0 / 120 + r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800))))));
}

inline double waveSample(Wave wave, double phase, double dt) {
    switch (wave) {
    case Wave::Sine: return fastSine(phase);
    case Wave::Square: {
        double v = phase < 0.5 ? 1.0 : -1.0;
        // The square falls at phase 0.5; shifting by half a cycle puts that edge at 0, and its
        // correction is subtracted because the step goes down.
        double shifted = phase + 0.5;
        if (shifted >= 1.0) shifted -= 1.0;
        return v + polyBlep(phase, dt) - polyBlep(shifted, dt);
    }
    // The saw drops from 1 to -1 at the wrap, so the correction for a rising edge is subtracted.
    case Wave::Saw: return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    case Wave::Triangle: {
        // Starts at zero and rises, like the sine, so notes begin without a click.
        double t = phase + 0.25;
        if (t >= 1.0) t -= 1.0;
        // Phase 0 gives t = 0.25 and a value of 0, phase 0.25 gives the peak 1, and phase 0.75
        // wraps to t = 0 and gives -1.
        return 1.0 - 4.0 * std::fabs(t - 0.5);
    }
    }
    return 0.0;
}

double sweepAt(double from, double to, double t, Sweep sweep) {
    // A ratio needs two positive ends; otherwise the sweep falls back to linear. From 100 to 400,
    // halfway is 200 here and 250 on the linear path.
    if (sweep == Sweep::Exponential && from > 0.0 && to > 0.0) return from * std::pow(to / from, t);
    return from + (to - from) * t;
}

void normalizeInPlace(Buffer& b) { normalize(b, 1.0f); }

}  // namespace

std::size_t samplesFor(float seconds, int rate) {
    // Written as a negated comparison so that a NaN duration also gives 0.
    if (!(seconds > 0.0f) || rate <= 0) return 0;
    return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * rate));
}

// Twelve semitones double the frequency: note 81 gives 880 Hz.
float noteHz(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f); }

float nextRandom(std::uint32_t& state) {
    if (state == 0) state = 0x9E3779B9u;  // xorshift is stuck at zero
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The 24 bits kept fit a float exactly, so the result can't round up to 1.
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
}

Buffer silence(float seconds, int rate) { return Buffer(samplesFor(seconds, rate), 0.0f); }

Buffer sweepCurve(float fromHz, float toHz, float seconds, int rate, Sweep sweep) {
    SynthesisStop::check();
    Buffer curve(samplesFor(seconds, rate));
    if (curve.empty()) return curve;
    // Dividing by one less than the size puts the last sample on toHz: five linear samples from
    // 100 to 200 are 100, 125, 150, 175, 200. A single sample just takes fromHz.
    const double steps = curve.size() > 1 ? static_cast<double>(curve.size() - 1) : 1.0;
    const bool exponential = sweep == Sweep::Exponential && fromHz > 0.0f && toHz > 0.0f;
    // Stepped incrementally: pow() per sample would dominate the cost of every sweep.
    const double ratio = exponential ? std::pow(static_cast<double>(toHz) / fromHz, 1.0 / steps) : 1.0;
    const double delta = exponential ? 0.0 : (static_cast<double>(toHz) - fromHz) / steps;
    double hz = fromHz;
    for (float& f : curve) {
        f = static_cast<float>(hz);
        hz = exponential ? hz * ratio : hz + delta;
    }
    return curve;
}

namespace {

// One loop per waveform, so the per-sample switch folds away.
template <Wave W>
void runOscillator(Buffer& out, const Buffer& frequencyHz, int rate, double phase) {
    SynthesisStop::check();
    const double maxHz = 0.49 * rate;
    const double perHz = 1.0 / rate;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The cap keeps each advance below half a cycle, so one subtraction is enough to wrap the
        // phase.
        const double dt = std::clamp(static_cast<double>(frequencyHz[i]), 0.0, maxHz) * perHz;
        out[i] = static_cast<float>(waveSample(W, phase, dt));
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
    }
}

}  // namespace

Buffer oscillator(Wave wave, const Buffer& frequencyHz, int rate, float startPhase) {
    Buffer out(frequencyHz.size());
    if (rate <= 0) return out;
    // Keeps the fractional part: 1.25 starts at 0.25, and -0.25 at 0.75.
    const double phase = startPhase - std::floor(startPhase);
    switch (wave) {
    case Wave::Sine: runOscillator<Wave::Sine>(out, frequencyHz, rate, phase); break;
    case Wave::Square: runOscillator<Wave::Square>(out, frequencyHz, rate, phase); break;
    case Wave::Saw: runOscillator<Wave::Saw>(out, frequencyHz, rate, phase); break;
    case Wave::Triangle: runOscillator<Wave::Triangle>(out, frequencyHz, rate, phase); break;
    }
    return out;
}

Buffer tone(Wave wave, float fromHz, float toHz, float seconds, int rate, Sweep sweep) {
    return oscillator(wave, sweepCurve(fromHz, toHz, seconds, rate, sweep), rate);
}

Buffer tone(Wave wave, float hz, float seconds, int rate) {
    return oscillator(wave, Buffer(samplesFor(seconds, rate), hz), rate);
}

Buffer whiteNoise(float seconds, int rate, std::uint32_t seed) {
    SynthesisStop::check();
    Buffer out(samplesFor(seconds, rate));
    std::uint32_t state = seed;
    // Maps [0, 1) onto [-1, 1).
    for (float& s : out) s = 2.0f * nextRandom(state) - 1.0f;
    return out;
}

Buffer pinkNoise(float seconds, int rate, std::uint32_t seed) {
    SynthesisStop::check();
    Buffer out = whiteNoise(seconds, rate, seed);
    // Sum of first-order sections approximating a -3 dB/octave slope across the audio band.
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    for (float& s : out) {
        const double w = s;
        // Each section remembers a different span of past noise. The coefficients are per sample
        // and don't depend on the rate, so the shaped band moves with the sample rate.
        b0 = 0.99886 * b0 + w * 0.0555179;
        b1 = 0.99332 * b1 + w * 0.0750759;
        b2 = 0.96900 * b2 + w * 0.1538520;
        b3 = 0.86650 * b3 + w * 0.3104856;
        b4 = 0.55000 * b4 + w * 0.5329522;
        b5 = -0.7616 * b5 - w * 0.0168980;
        s = static_cast<float>(b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362);
        // Set after the sum, so b6 adds the previous sample's noise, not the current one's.
        b6 = w * 0.115926;
    }
    // The summed sections have no fixed level, so the peak is measured and scaled to 1.
    normalizeInPlace(out);
    return out;
}

Buffer brownNoise(float seconds, int rate, std::uint32_t seed) {
    SynthesisStop::check();
    Buffer out = whiteNoise(seconds, rate, seed);
    if (rate <= 0) return out;
    // A leaky integrator: the leak (about 20 Hz) stops the random walk drifting off as DC.
    const double leak = std::exp(-kTwoPi * 20.0 / rate);
    double acc = 0.0;
    for (float& s : out) {
        acc = leak * acc + s * 0.1;
        s = static_cast<float>(acc);
    }
    normalizeInPlace(out);
    return out;
}

void applyAdsr(Buffer& buffer, int rate, float attack, float decay, float sustain, float release) {
    SynthesisStop::check();
    const std::size_t n = buffer.size();
    const std::size_t a = samplesFor(attack, rate);
    const std::size_t d = samplesFor(decay, rate);
    // Capped at the buffer length so that the subtraction below can't wrap around.
    const std::size_t r = std::min(samplesFor(release, rate), n);
    const std::size_t gate = n - r;
    auto gated = [&](std::size_t i) -> double {
        // A zero attack or decay makes its own test fail, so neither division ever sees a zero
        // divisor.
        if (i < a) return static_cast<double>(i) / static_cast<double>(a);
        if (i < a + d) return 1.0 + (sustain - 1.0) * static_cast<double>(i - a) / static_cast<double>(d);
        return sustain;
    };
    for (std::size_t i = 0; i < gate; ++i) buffer[i] = static_cast<float>(buffer[i] * gated(i));
    // The release falls from whatever level the envelope has reached, so a note that ends during
    // its attack or decay fades without a jump. With a 10-sample attack and a gate of 5, it starts
    // from 0.5.
    const double from = gated(gate);
    for (std::size_t i = gate; i < n; ++i) {
        // Counting from 1 brings the last sample to zero: a 4-sample release scales by 0.75, 0.5,
        // 0.25, 0.
        const double t = static_cast<double>(i - gate + 1) / static_cast<double>(r);
        buffer[i] = static_cast<float>(buffer[i] * from * (1.0 - t));
    }
}

void applyExpDecay(Buffer& buffer, int rate, float attack, float tau) {
    SynthesisStop::check();
    const std::size_t a = samplesFor(attack, rate);
    // Without a positive tau the factor is 0, so just one sample after the attack survives.
    const double perSample = (tau > 0.0f && rate > 0) ? std::exp(-1.0 / (static_cast<double>(tau) * rate)) : 0.0;
    double level = 1.0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        if (i < a) {
            buffer[i] = static_cast<float>(buffer[i] * static_cast<double>(i) / static_cast<double>(a));
        } else {
            buffer[i] = static_cast<float>(buffer[i] * level);
            // The level moves on only once the attack is over, so the decay starts from full level
            // at sample a.
            level *= perSample;
        }
    }
}

void fadeIn(Buffer& buffer, int rate, float seconds) {
    const std::size_t m = std::min(samplesFor(seconds, rate), buffer.size());
    // Four samples scale by 0, 0.25, 0.5, 0.75, and the next one is already at full level.
    for (std::size_t j = 0; j < m; ++j) buffer[j] *= static_cast<float>(j) / static_cast<float>(m);
}

void fadeOut(Buffer& buffer, int rate, float seconds) {
    const std::size_t n = buffer.size();
    const std::size_t m = std::min(samplesFor(seconds, rate), n);
    // The mirror of fadeIn(): four samples scale by 0.75, 0.5, 0.25, 0, ending in silence.
    for (std::size_t j = 0; j < m; ++j) buffer[n - m + j] *= 1.0f - static_cast<float>(j + 1) / static_cast<float>(m);
}

void multiply(Buffer& buffer, const Buffer& other) {
    SynthesisStop::check();
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] *= i < other.size() ? other[i] : 0.0f;
}

void lowPass(Buffer& buffer, int rate, float cutoffHz) {
    SynthesisStop::check();
    if (rate <= 0) return;
    // The share of the gap between output and input closed at each sample; a higher cutoff brings
    // it nearer 1 and the output follows faster.
    const double a = 1.0 - std::exp(-kTwoPi * safeHz(cutoffHz, rate) / rate);
    double y = 0.0;
    for (float& s : buffer) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

void lowPassSweep(Buffer& buffer, int rate, float fromHz, float toHz) {
    SynthesisStop::check();
    if (rate <= 0) return;
    const double n = static_cast<double>(buffer.size());
    double y = 0.0, a = 0.0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // Index 0 passes this test, so the coefficient is set before its first use.
        if (i % kCoefficientStep == 0) {
            const double hz = sweepAt(fromHz, toHz, n > 1 ? static_cast<double>(i) / (n - 1) : 0.0, Sweep::Exponential);
            a = 1.0 - std::exp(-kTwoPi * safeHz(hz, rate) / rate);
        }
        y += a * (buffer[i] - y);
        buffer[i] = static_cast<float>(y);
    }
}

void highPass(Buffer& buffer, int rate, float cutoffHz) {
    SynthesisStop::check();
    if (rate <= 0) return;
    const double rc = 1.0 / (kTwoPi * safeHz(cutoffHz, rate));
    const double dt = 1.0 / rate;
    const double a = rc / (rc + dt);
    double y = 0.0, prev = 0.0;
    for (float& s : buffer) {
        // Only changes in the input get through: with a constant input s - prev is 0, and y
        // shrinks by the factor a at each sample.
        y = a * (y + s - prev);
        prev = s;
        s = static_cast<float>(y);
    }
}

void bandPassSweep(Buffer& buffer, int rate, float fromHz, float toHz, float q) {
    SynthesisStop::check();
    if (rate <= 0) return;
    // Trapezoidal state-variable filter: stays stable for any centre and sweep speed.
    const double k = 1.0 / std::max(0.05, static_cast<double>(q));
    const double n = static_cast<double>(buffer.size());
    double ic1 = 0.0, ic2 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        if (i % kCoefficientStep == 0) {
            const double hz = sweepAt(fromHz, toHz, n > 1 ? static_cast<double>(i) / (n - 1) : 0.0, Sweep::Exponential);
            // The tangent makes up for the frequency warping of the trapezoidal method, so the
            // centre lands on hz even high in the band.
            const double g = std::tan(kPi * safeHz(hz, rate) / rate);
            a1 = 1.0 / (1.0 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        const double v3 = buffer[i] - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // These two hold the integrators' state for the next sample; both need v1 and v2 computed
        // from the old values first.
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        // The raw band output peaks at 1 / k, so multiplying by k gives unity gain at the centre
        // whatever the q.
        buffer[i] = static_cast<float>(k * v1);
    }
}

// With equal ends the sweep's ratio is 1, so the centre stays put.
void bandPass(Buffer& buffer, int rate, float centreHz, float q) { bandPassSweep(buffer, rate, centreHz, centreHz, q); }

void mixInto(Buffer& target, const Buffer& source, std::size_t offset, float gain) {
    SynthesisStop::check();
    // Returning before the resize means an empty source never lengthens the target, even with an
    // offset past its end.
    if (source.empty()) return;
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) target[offset + i] += source[i] * gain;
}

void mixLooped(Buffer& target, const Buffer& source, std::size_t offset, float gain) {
    SynthesisStop::check();
    const std::size_t n = target.size();
    if (n == 0) return;
    // With a target of 100, an offset of 90 and a source of 30, the first 10 samples land on 90 to
    // 99 and the other 20 on 0 to 19. A source longer than the target keeps wrapping and layers
    // over itself.
    std::size_t at = offset % n;
    for (float s : source) {
        target[at] += s * gain;
        if (++at == n) at = 0;
    }
}

void applyGain(Buffer& buffer, float gain) {
    SynthesisStop::check();
    for (float& s : buffer) s *= gain;
}

void softClip(Buffer& buffer, float drive) {
    SynthesisStop::check();
    // Even a drive of 1 lowers loud samples: 1.0 comes out at about 0.76.
    for (float& s : buffer) s = std::tanh(s * drive);
}

float peak(const Buffer& buffer) {
    float p = 0.0f;
    // A NaN sample fails the comparison inside max() and leaves the peak as it was.
    for (float s : buffer) p = std::max(p, std::fabs(s));
    return p;
}

float rms(const Buffer& buffer) {
    if (buffer.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : buffer) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.size())));
}

void normalize(Buffer& buffer, float targetPeak) {
    const float p = peak(buffer);
    // Avoids dividing by zero on silence or an empty buffer.
    if (p <= 0.0f) return;
    applyGain(buffer, targetPeak / p);
}

AudioClip toClip(std::string name, const Buffer& buffer, int rate) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = rate;
    clip.channels = 1;
    clip.samples.resize(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // clamp() would let a NaN through and lround() has no defined result for it, so non-finite
        // samples become silence.
        const float s = std::isfinite(buffer[i]) ? std::clamp(buffer[i], -1.0f, 1.0f) : 0.0f;
        // The same scale on both sides maps -1 to -32767, so -32768 is never produced.
        clip.samples[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return clip;
}

}  // namespace engine::synth
