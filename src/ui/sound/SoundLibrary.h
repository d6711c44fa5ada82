#pragma once
// The game's sound effects and music, synthesised on first use so no audio files ship.
// Effect names are the ones the sound manager plays; "shot", "explosionUnit", "explosionGrass",
// "win" and "lose" are friendlier names for "expfire", "exphit", "expongrass", "youWin" and
// "youLost", with the same sound. Music clips ("music_battle", "music_home") loop seamlessly.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

class SoundLibrary {
public:
    static constexpr int kEffectRate = 44100;
    static constexpr int kMusicRate = 22050;

    // Synthesised once and cached; the reference stays valid for the whole run. Thread-safe: each
    // clip is made once, and a thread waits only for the clip it asked for. On a thread whose
    // engine::synth::SynthesisStop is set it throws SynthesisStop::Stopped and caches nothing.
    // An unknown name gives an empty clip whose name is "" (the caller decides whether to log).
    static const engine::AudioClip& get(const std::string& name);

    // Whether the clip is made already, so that get() would not synthesise it now.
    static bool isMade(const std::string& name);

    // Every clip name, effects first in the sound manager's order, then the aliases, then music.
    static std::vector<std::string> names();

    // A fresh synthesis that bypasses the cache (empty clip for an unknown name).
    static engine::AudioClip synthesize(const std::string& name);
};
