#pragma once
// The state a battle is in, as a replay records it, and what sets a playback apart from its record.
#include <string>

#include "battle/ReplayRecord.h"

class GamePlateauManager;

class ReplayCheck {
public:
    static ReplayResult resultOf(const GamePlateauManager& manager);
    // "" when the two agree, else each difference, "; "-joined.
    static std::string differences(const ReplayResult& recorded, const ReplayResult& played);
};
