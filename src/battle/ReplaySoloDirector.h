#pragma once
// The playback of a battle against the computer: player one's layout restored as a saved one is,
// the computer's set down as the computer sets it, each action given as the side's own click.
#include <string>

#include "battle/ReplayDirector.h"

class ReplaySoloDirector : public ReplayDirector {
protected:
    GamePlateauManager* battle() const override;
    void placeLayouts(GamePlateauManager& m) override;
    std::string startBattle(GamePlateauManager& m) override;
    std::string giveAction(GamePlateauManager& m, const ReplayAction& action, const std::string& which) override;
};
