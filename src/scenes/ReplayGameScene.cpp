/*
 * Turns a stored replay record into a running battle. A caller first leaves the record in a slot
 * with setReplayToPlay, then the scene builder empties the slot, sets the shared choices and the
 * random seed from the record, builds the battle scene of its mode and adds a director holding the
 * record. The order matters: the battle builders run after the choices and the seed are in place,
 * and the director comes last because it takes the record away.
 */
#include "scenes/ReplayGameScene.h"

#include <optional>
#include <utility>

#include <spdlog/spdlog.h>

#include "battle/ReplayLocalDirector.h"
#include "battle/ReplaySoloDirector.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "records/PersistentManagerScript.h"
#include "scenes/LocalMultiGameScene.h"
#include "scenes/SceneKit.h"
#include "scenes/SoloGameScene.h"

namespace {

struct PendingReplay {
    ReplayRecord record;
    bool quitWhenDone = false;
};
// One slot per engine, empty until a replay is set and again once the scene has taken it.
engine::EngineLocal<std::optional<PendingReplay>> pending;

void addBanner(ReplayDirector& director) {
    auto& canvas = kit::canvas("ReplayCanvas", 4);
    auto& panel =
        kit::image(canvas, "ReplayBannerPanel", {{0.5f, 1.0f}, {0, -150}, {360, 54}}, "", engine::Color{0, 0, 0, 150});
    director.banner = kit::label(panel.gameObject(), "ReplayBanner", {{0.5f, 0.5f}, {0, 0}, {340, 50}}, "Replay", 30);
}

// The director of the record's mode on its battle scene, with the banner.
template <class Director>
void addDirector(PendingReplay& replay, const ReplayPreferenceGuard& preferences) {
    // The record is moved out of the pending replay, so anything the builder needs from it, such
    // as the mode, seed or level, has to be read before this call.
    auto& director = engine::createGameObject("ReplayDirector").addComponent<Director>();
    director.record = std::move(replay.record);
    director.quitWhenDone = replay.quitWhenDone;
    director.preferences = preferences;
    addBanner(director);
}

}  // namespace

// A second call before the scene is built replaces the waiting replay; nothing is queued.
void setReplayToPlay(ReplayRecord record, bool quitWhenDone) {
    pending = std::optional<PendingReplay>(PendingReplay{std::move(record), quitWhenDone});
}

// The battle of the record's mode, as the home screen would have chosen it, without the computer,
// the tutorial or the network: the record plays both sides.
void buildReplayGameScene(engine::Scene&) {
    // Taking the replay out empties the slot, so building the scene again without a new
    // setReplayToPlay ends in the error below.
    std::optional<PendingReplay> replay = std::exchange(pending.value(), std::nullopt);
    if (!replay) {
        spdlog::error("No replay to play: start the game with --replay FILE");
        return;
    }
    // Made before playWithCards and IA_Level are overwritten, and copied into the director, which
    // keeps it after this function returns.
    ReplayPreferenceGuard preferences;
    PersistentManagerScript& choice = PersistentManagerScript::get();
    choice.playWithCards = replay->record.cards;
    // Seeded before the battle is built, so numbers drawn from this generator during the building
    // already follow the record's seed.
    engine::Random::seed(replay->record.seed);
    // Only the exact text "local" picks the two-player battle; any other mode is played as a solo
    // one.
    if (replay->record.mode == "local") {
        buildLocalMultiGameScene(LocalMultiGameDefinition::load(), {.network = false});
        addDirector<ReplayLocalDirector>(*replay, preferences);
    } else {
        choice.IA_Level = replay->record.level;
        buildSoloGameScene(SoloGameDefinition::load(), {.computerOpponent = false, .tutorial = false});
        addDirector<ReplaySoloDirector>(*replay, preferences);
    }
    // Watching a battle again credits nothing either.
    if (engine::GameObject* store = engine::GameObject::find("scoreManager")) engine::destroyImmediate(*store);
}
