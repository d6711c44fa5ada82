#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthesisStop.h"
#include "ui/sound/SoundLibrary.h"

// The warm-up thread and the main thread ask for clips at the same time, aliases and originals
// among them: each clip is made once and every caller gets the same finished clip.
TEST(SoundLibraryThreads, ConcurrentFirstUseMakesEachClipOnce) {
    const std::vector<std::string> names{"tick", "win", "knob", "youWin", "unlock", "shot", "expfire"};
    constexpr std::size_t kThreads = 4;
    std::vector<std::vector<const engine::AudioClip*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t)
        threads.emplace_back([&names, &seen, t] {
            // Each thread walks the list from its own starting point.
            for (std::size_t i = 0; i < names.size(); ++i)
                seen[t].push_back(&SoundLibrary::get(names[(i + t) % names.size()]));
        });
    for (std::thread& thread : threads) thread.join();

    for (std::size_t t = 0; t < kThreads; ++t)
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(seen[t][i], &SoundLibrary::get(names[(i + t) % names.size()])) << t << " " << i;
    for (const std::string& name : names) {
        const engine::AudioClip& clip = SoundLibrary::get(name);
        EXPECT_EQ(clip.name, name);
        EXPECT_TRUE(clip.samples == SoundLibrary::synthesize(name).samples) << name;
    }
}

// A quit stops the warm-up in a long clip: the stopped thread gives up at its next synthesis
// step, caches nothing half-made, and the main thread later gets the whole clip.
TEST(SoundLibraryThreads, StoppedSynthesisLeavesTheClipUnmade) {
    const std::atomic<bool> stop{true};
    bool stopped = false;
    std::thread warmUp([&] {
        const engine::synth::SynthesisStop stopping(stop);
        try {
            SoundLibrary::get("music_home");
        } catch (const engine::synth::SynthesisStop::Stopped&) {
            stopped = true;
        }
    });
    warmUp.join();
    EXPECT_TRUE(stopped);
    const engine::AudioClip& clip = SoundLibrary::get("music_home");
    EXPECT_EQ(clip.name, "music_home");
    EXPECT_TRUE(clip.samples == SoundLibrary::synthesize("music_home").samples);
}

// A stop binds only the thread it was set on.
TEST(SoundLibraryThreads, StopOnlyAffectsItsOwnThread) {
    std::atomic<bool> stop{true};
    const engine::synth::SynthesisStop stopping(stop);
    EXPECT_THROW(SoundLibrary::synthesize("tick"), engine::synth::SynthesisStop::Stopped);
    std::thread other([] { EXPECT_FALSE(SoundLibrary::synthesize("tick").samples.empty()); });
    other.join();
}
