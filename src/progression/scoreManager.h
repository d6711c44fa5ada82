#pragma once
// Match results and the abandoned-battle penalty. A neutral stand-in until the player store
// and the ranks arrive: it records nothing and charges nothing.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class scoreManager : public engine::Component {
public:
    static inline engine::InstanceSlot<scoreManager> Instance;

    // Set by the first result: a destroying shot runs the end-of-match test twice, and a match is
    // credited once (one store per battle scene).
    bool estDejaPasse = false;

    void awake() override;

    void winLose(bool haveWon, int nbrDestroyedUnit, const std::string& mode, bool localMulti);
    // The experience a player loses by leaving a match under way.
    int loseAmount(const std::string& mode, int level);
};
