#pragma once
// "ReplayGame": plays a replay back on the battle scene of its mode, with a banner that says so.
#include "battle/ReplayRecord.h"

namespace engine {
class Scene;
}

// The replay this engine's next "ReplayGame" plays, and whether the run ends with it.
void setReplayToPlay(ReplayRecord record, bool quitWhenDone);
void buildReplayGameScene(engine::Scene& scene);
