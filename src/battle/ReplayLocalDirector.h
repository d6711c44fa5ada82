#pragma once
// The playback of a local-network battle as one of its devices recorded it, on the battle built
// without its network: this device's layout restored as a saved one is and started as its start
// button would, the opponent's given as its message would, each action given as it arrived.
#include <string>

#include "battle/ReplayDirector.h"

class ReplayLocalDirector : public ReplayDirector {
protected:
    GamePlateauManager* battle() const override;
    void placeLayouts(GamePlateauManager& m) override;
    std::string startBattle(GamePlateauManager& m) override;
    bool takesAction(const GamePlateauManager& m, const ReplayAction* next) const override;
    std::string giveAction(GamePlateauManager& m, const ReplayAction& action, const std::string& which) override;
};
