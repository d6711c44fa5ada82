#pragma once
// Records the battle of its scene as a replay: it gives the battle a fresh seed from the engine's
// Random, opens the journal the battle manager reports to, and writes the replay when the battle
// ends, or, marked unfinished, when the scene goes before its end. Added last to a battle scene.
#include <cstddef>
#include <cstdint>

#include "battle/ReplayRecord.h"
#include "platform/core/Component.h"

class ReplayRecorder : public engine::Component {
public:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    // Both layouts are known: the battle itself has begun.
    static bool placed();
    std::uint32_t seed_ = 0;
    // The board as it last stood at rest, and the actions that had made it so.
    ReplayResult lastSeen_;
    std::size_t actionsSeen_ = 0;
};
