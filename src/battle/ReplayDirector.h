#pragma once
// Plays a replay back on the battle scene it was recorded in: places both layouts, sets the first
// turn, then gives the battle the recorded actions one by one, each when the battle can take it,
// and at the end tells whether the battle stands as the record says. How a layout is placed and
// an action given depends on the battle: each mode's director says.
#include <optional>
#include <string>

#include "battle/ReplayPreferenceGuard.h"
#include "battle/ReplayRecord.h"
#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Task.h"
#include "platform/ui/Text.h"

class GamePlateauManager;

class ReplayDirector : public engine::Component {
public:
    ReplayRecord record;
    engine::Ref<engine::Text> banner;  // "Replay" and the count of actions played
    // Seconds the battle rests between one action's end and the next, as a player would pause.
    double pause = 0.6;
    // Seconds an action may wait for the battle to take it before the playback gives up.
    double patience = 60;
    bool quitWhenDone = false;
    // Taken before the battle scene was built; put back when the playback ends.
    std::optional<ReplayPreferenceGuard> preferences;

    void awake() override;
    void start() override;
    void onDestroy() override;
    // This engine's playback: true when it ended as its record did, false when not, nullopt
    // before its end.
    static std::optional<bool> verdict() { return verdict_.value(); }

protected:
    // The battle manager of the scene, null once it is gone.
    virtual GamePlateauManager* battle() const = 0;
    // Sets the first turn and both layouts as far as they can be before they settle.
    virtual void placeLayouts(GamePlateauManager& m) = 0;
    // Player one's side as recorded: the first turn, the cards allowed and the own layout.
    void restoreOwnSide(GamePlateauManager& m) const;
    // Once the layouts have settled: "" when the battle is under way, else why it is not.
    virtual std::string startBattle(GamePlateauManager& m) = 0;
    // The battle can take `next` (null: the battle is at rest after the last action).
    virtual bool takesAction(const GamePlateauManager& m, const ReplayAction* next) const;
    // Gives the battle an action of the side in turn: "" when given, else why it could not be.
    virtual std::string giveAction(GamePlateauManager& m, const ReplayAction& action, const std::string& which) = 0;
    // The common part of the battle at rest: in play, the camera settled, no action under way, shots left.
    static bool atRest(const GamePlateauManager& m);

private:
    engine::Task play();
    // Waits until the battle has taken actions for the pause, or is over; false past the patience.
    engine::Task settle(bool& settled, const ReplayAction* next);
    // "" when the action was given to the battle, else why it could not be.
    std::string playAction(GamePlateauManager& m, std::size_t index);
    void showCount(std::size_t played);
    void conclude(const std::string& fault);
    static inline engine::EngineLocal<std::optional<bool>> verdict_;
};
