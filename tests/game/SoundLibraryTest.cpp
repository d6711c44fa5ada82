/*
 * Checks the synthesised sounds as plain sample data, with no audio device: names, length, level,
 * silent edges, looping, repeatability and timbre. Tables of names and duration bounds drive most
 * tests, and small helpers turn a clip's int16 samples into a peak or a float buffer that the
 * synth's own rms and highPass can work on. SoundLibrary::get hands out cached clips, which are
 * compared by address or against a fresh SoundLibrary::synthesize. A new sound belongs in a name
 * table and in the duration table: the first test compares the total number of names, while the
 * length and level test visits only what the duration table lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/Synth.h"
#include "ui/sound/SoundLibrary.h"

namespace sy = engine::synth;

namespace {

// The sound manager's twenty-five effects, by the names the game plays them with.
const char* const kEffects[] = {"expfire",    "exphit",   "expongrass",  "usingcard",   "youWin",
                                "youLost",    "rewarded", "rewardedmp",  "unlock",      "tick",
                                "knob",       "coins",    "planes",      "bombWistle",  "dronehum",
                                "missilehum", "dome",     "jamm",        "rankUpgrade", "rankDowngrade",
                                "unitLift",   "unitDrop", "unitRefused", "unitTurn",    "buttonClick"};

// Alias first, then the effect whose samples it must repeat exactly.
const std::pair<const char*, const char*> kAliases[] = {
    {"shot", "expfire"}, {"explosionUnit", "exphit"}, {"explosionGrass", "expongrass"},
    {"win", "youWin"},   {"lose", "youLost"},
};

// Track names must start with "music_": isMusic goes by that prefix, and a track without it would
// be held to the silent edges of an effect.
const char* const kMusic[] = {"music_battle", "music_home"};

// Rough duration bounds in seconds: what each sound is for decides how long it may last (the
// answers to a press are over before the next gesture).
const std::pair<const char*, std::pair<float, float>> kDurations[] = {
    {"expfire", {0.8f, 2.0f}},       {"exphit", {1.5f, 3.5f}},         {"expongrass", {0.8f, 2.5f}},
    {"usingcard", {0.2f, 1.0f}},     {"youWin", {1.5f, 2.5f}},         {"youLost", {1.5f, 2.5f}},
    {"rewarded", {0.3f, 1.2f}},      {"rewardedmp", {0.3f, 1.2f}},     {"unlock", {0.3f, 1.2f}},
    {"tick", {0.02f, 0.06f}},        {"knob", {0.03f, 0.2f}},          {"coins", {0.3f, 1.5f}},
    {"planes", {1.5f, 4.0f}},        {"bombWistle", {1.0f, 3.0f}},     {"dronehum", {1.5f, 4.0f}},
    {"missilehum", {1.0f, 3.0f}},    {"dome", {0.8f, 2.5f}},           {"jamm", {0.5f, 2.0f}},
    {"rankUpgrade", {0.8f, 2.5f}},   {"rankDowngrade", {0.8f, 2.5f}},  {"shot", {0.8f, 2.0f}},
    {"explosionUnit", {1.5f, 3.5f}}, {"explosionGrass", {0.8f, 2.5f}}, {"win", {1.5f, 2.5f}},
    {"lose", {1.5f, 2.5f}},          {"music_battle", {16.0f, 30.0f}}, {"music_home", {16.0f, 30.0f}},
    {"unitLift", {0.08f, 0.3f}},     {"unitDrop", {0.1f, 0.3f}},       {"unitRefused", {0.15f, 0.4f}},
    {"unitTurn", {0.08f, 0.25f}},    {"buttonClick", {0.03f, 0.1f}},
};

constexpr int kFullScale = 32767;

// Widening to int before abs matters at the int16 minimum: -32768 becomes 32768, which int16
// cannot hold. An empty clip gives 0.
int peakOf(const engine::AudioClip& c) {
    int p = 0;
    for (int16_t s : c.samples) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

// Converts the half-open sample range [from, to) to floats of about -1 to 1. A range that starts
// past the end gives an empty buffer.
sy::Buffer toFloat(const engine::AudioClip& c, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, c.samples.size());
    sy::Buffer b;
    for (std::size_t i = from; i < to; ++i) b.push_back(c.samples[i] / static_cast<float>(kFullScale));
    return b;
}

// Share of the signal's level above roughly `hz` (two one-pole high-passes).
float highShare(const sy::Buffer& b, int rate, float hz) {
    // The filters change their buffer in place, so they run on a copy and the untouched input
    // stays available as the divisor. The result is a ratio of rms levels, so clips of different
    // loudness or length can be compared; an all-zero input has no meaningful share.
    sy::Buffer high = b;
    sy::highPass(high, rate, hz);
    sy::highPass(high, rate, hz);
    return sy::rms(high) / sy::rms(b);
}

// Searching backwards from position 0 can only match at the very start, which makes this a prefix
// test.
bool isMusic(const std::string& name) { return name.rfind("music_", 0) == 0; }

}  // namespace

TEST(SoundLibrary, NamesCoverEveryEffectAliasAndTrackOnce) {
    const std::vector<std::string> names = SoundLibrary::names();
    // The set drops repeats, so its size equals the list's only when no name occurs twice.
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size()) << "duplicate names";
    for (const char* n : kEffects) EXPECT_EQ(unique.count(n), 1u) << n;
    for (const auto& a : kAliases) EXPECT_EQ(unique.count(a.first), 1u) << a.first;
    for (const char* n : kMusic) EXPECT_EQ(unique.count(n), 1u) << n;
    // The lookups above prove that the expected names exist; the total, 25 + 5 + 2 = 32, proves
    // that there are no others.
    EXPECT_EQ(names.size(), std::size(kEffects) + std::size(kAliases) + std::size(kMusic));
    // The effects lead, in the sound manager's own order.
    for (std::size_t i = 0; i < std::size(kEffects); ++i) EXPECT_EQ(names[i], kEffects[i]);
}

TEST(SoundLibrary, EveryClipIsAudibleUnclippedMonoAndOfSensibleLength) {
    for (const auto& [name, range] : kDurations) {
        SCOPED_TRACE(name);
        const engine::AudioClip& clip = SoundLibrary::get(name);
        EXPECT_EQ(clip.name, name);
        // Fatal, because the mean below divides by the number of samples.
        ASSERT_FALSE(clip.samples.empty());
        EXPECT_EQ(clip.channels, 1);
        EXPECT_TRUE(clip.sampleRate == 22050 || clip.sampleRate == 44100) << clip.sampleRate;
        EXPECT_GE(clip.lengthSeconds(), range.first);
        EXPECT_LE(clip.lengthSeconds(), range.second);

        const int peak = peakOf(clip);
        // With full scale at 32767 the peak has to lie between 9831 and 31128.
        EXPECT_LT(peak, kFullScale * 0.95) << "leaves headroom, never pinned at the int16 limit";
        EXPECT_GT(peak, kFullScale * 0.3) << "loud enough to hear";

        const sy::Buffer all = toFloat(clip);
        // Summed in double, since a float total over hundreds of thousands of samples would lose
        // the small offset being measured. The limit of 0.01 is about 328 int16 steps.
        double sum = 0.0;
        for (float s : all) sum += s;
        EXPECT_LT(std::fabs(sum / static_cast<double>(all.size())), 0.01) << "no DC offset";
    }
}

TEST(SoundLibrary, EffectsStartAndEndOnSilence) {
    // A non-zero edge sample is a click every time the effect plays.
    for (const std::string& name : SoundLibrary::names()) {
        // A track loops, so its edges need to match each other instead of being silent; the loop
        // test covers that.
        if (isMusic(name)) continue;
        const engine::AudioClip& clip = SoundLibrary::get(name);
        ASSERT_FALSE(clip.samples.empty()) << name;
        // Integer division makes the limit 327, about one percent of full scale. The last sample
        // gets no such tolerance.
        EXPECT_LE(std::abs(clip.samples.front()), kFullScale / 100) << name;
        EXPECT_EQ(clip.samples.back(), 0) << name;
    }
}

TEST(SoundLibrary, MusicLoopsWithoutAClickOrAGap) {
    for (const char* name : kMusic) {
        SCOPED_TRACE(name);
        const engine::AudioClip& clip = SoundLibrary::get(name);
        const std::vector<int16_t>& s = clip.samples;
        // Also keeps the indexes below in range: the loop starts 256 samples before the end and
        // reads one sample further back.
        ASSERT_GT(s.size(), 1000u);
        // The step from the last sample back to the first must be no bigger than the steps
        // leading up to it: a note cut at the end instead of carried over shows up here.
        double sumSquares = 0.0;
        for (std::size_t i = s.size() - 256; i < s.size(); ++i) sumSquares += std::pow(s[i] - s[i - 1], 2.0);
        const double typical = std::sqrt(sumSquares / 256.0);
        const int joint = std::abs(s.front() - s.back());
        // The floor of about 328 keeps a quiet ending from making the limit unreasonably tight. A
        // typical step of 100 would allow only 200, so the floor applies; a typical step of 400
        // allows 800.
        EXPECT_LE(joint, std::max(2.0 * typical, kFullScale / 100.0)) << "joint " << joint << " typical " << typical;

        // No fade or silence at either end: the track keeps going through the joint.
        const std::size_t second = static_cast<std::size_t>(clip.sampleRate);
        // The first and last second are measured against the level of the whole track, so the
        // check does not depend on how loud the track is. The start of the last second is an
        // unsigned subtraction and needs a track of at least one second.
        const float whole = sy::rms(toFloat(clip));
        EXPECT_GT(sy::rms(toFloat(clip, 0, second)), 0.4f * whole);
        EXPECT_GT(sy::rms(toFloat(clip, s.size() - second)), 0.4f * whole);
    }
}

TEST(SoundLibrary, SynthesisIsDeterministic) {
    for (const std::string& name : SoundLibrary::names()) {
        // A fresh synthesis must match the cached clip sample for sample, so noise in a sound has
        // to come from a repeatable sequence.
        const engine::AudioClip fresh = SoundLibrary::synthesize(name);
        const engine::AudioClip& cached = SoundLibrary::get(name);
        EXPECT_EQ(fresh.name, cached.name);
        EXPECT_EQ(fresh.sampleRate, cached.sampleRate);
        EXPECT_TRUE(fresh.samples == cached.samples) << name;
    }
}

TEST(SoundLibrary, CachesAndKeepsAliasesIdenticalToOriginals) {
    for (const auto& [alias, original] : kAliases) {
        const engine::AudioClip& a = SoundLibrary::get(alias);
        const engine::AudioClip& o = SoundLibrary::get(original);
        EXPECT_EQ(&a, &SoundLibrary::get(alias)) << "synthesised once, same clip every time";
        // An alias is a clip of its own because it carries its own name; only the samples and the
        // rate match the original.
        EXPECT_NE(&a, &o);
        EXPECT_EQ(a.name, alias);
        EXPECT_EQ(o.name, original);
        EXPECT_TRUE(a.samples == o.samples) << alias;
        EXPECT_EQ(a.sampleRate, o.sampleRate);
    }
}

TEST(SoundLibrary, UnknownNamesGiveAnEmptyUnnamedClip) {
    // Wrong case, a trailing space and the bare music prefix are included because the lookup must
    // match the whole name exactly.
    for (const char* name : {"", "nope", "Expfire", "expfire ", "music_"}) {
        const engine::AudioClip& clip = SoundLibrary::get(name);
        EXPECT_EQ(clip.name, "") << name;
        EXPECT_TRUE(clip.samples.empty()) << name;
        EXPECT_FLOAT_EQ(clip.lengthSeconds(), 0.0f);
        EXPECT_TRUE(SoundLibrary::synthesize(name).samples.empty()) << name;
    }
}

TEST(SoundLibrary, ExplosionsHaveTheirOwnCharacter) {
    const engine::AudioClip& shot = SoundLibrary::get("shot");
    const engine::AudioClip& unit = SoundLibrary::get("explosionUnit");
    const engine::AudioClip& grass = SoundLibrary::get("explosionGrass");
    // Mean square times duration, so length counts as well as loudness: an rms of 0.2 over 2 s
    // gives 0.08, more than 0.3 over 0.8 s, which gives 0.072.
    auto energy = [](const engine::AudioClip& c) {
        const float r = sy::rms(toFloat(c));
        return r * r * c.lengthSeconds();
    };
    // The explosion on a unit is the biggest of the three.
    EXPECT_GT(unit.lengthSeconds(), shot.lengthSeconds());
    EXPECT_GT(energy(unit), energy(shot));
    EXPECT_GT(energy(unit), energy(grass));

    // After the blast, metal debris keeps ringing in the treble; dirt on grass stays dull.
    auto tail = [](const engine::AudioClip& c) {
        // Takes the second that starts 0.3 s in, at 22050 Hz about samples 6615 to 28665. toFloat
        // cuts it short for a briefer clip, which does no harm because highShare is a ratio.
        const std::size_t from = static_cast<std::size_t>(0.3f * static_cast<float>(c.sampleRate));
        return toFloat(c, from, from + static_cast<std::size_t>(c.sampleRate));
    };
    const float unitBright = highShare(tail(unit), unit.sampleRate, 2000.0f);
    const float grassBright = highShare(tail(grass), grass.sampleRate, 2000.0f);
    EXPECT_GT(unitBright, 2.0f * grassBright) << unitBright << " vs " << grassBright;

    // The shot's attack is sharp: it reaches its peak within a few milliseconds.
    const std::vector<int16_t>& s = shot.samples;
    // Finds the first sample of greatest magnitude, whatever its sign; its index divided by the
    // rate is the time of the peak. The bound is 50 ms.
    const auto peakAt =
        std::max_element(s.begin(), s.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    EXPECT_LT(static_cast<float>(peakAt - s.begin()) / static_cast<float>(shot.sampleRate), 0.05f);
}

TEST(SoundLibrary, TickIsAShortBrightClick) {
    const engine::AudioClip& tick = SoundLibrary::get("tick");
    const sy::Buffer b = toFloat(tick);
    EXPECT_GT(highShare(b, tick.sampleRate, 1000.0f), 0.5f);
    // Most of its energy lands in the first 15 ms.
    const std::size_t early = static_cast<std::size_t>(0.015f * static_cast<float>(tick.sampleRate));
    const float head = sy::rms(sy::Buffer(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(early)));
    const float rest = sy::rms(sy::Buffer(b.begin() + static_cast<std::ptrdiff_t>(early), b.end()));
    // Levels, not energies, are compared. For a 60 ms tick, three times the level means 9 x 15
    // against 1 x 45, so at least three quarters of the energy is in the head.
    EXPECT_GT(head, 3.0f * rest);
}
