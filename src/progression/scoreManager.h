#pragma once
// Match results and the abandoned-battle penalty. A neutral stand-in until the player store
// and the ranks arrive: it records nothing and charges nothing for a match. Coins are kept as a
// plain number under the player store's key until the store adds its cross-checked forms.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class scoreManager : public engine::Component {
public:
    static inline engine::InstanceSlot<scoreManager> Instance;

    int currentCoins = 0;

    void awake() override;

    // The coins the player has; also kept in currentCoins.
    int getCurrentCoins();
    int Coins() { return getCurrentCoins(); }
    // Takes the coins only when the player has that many; otherwise nothing changes.
    void RemoveCoins(int amount);

    void winLose(bool haveWon, int nbrDestroyedUnit, const std::string& mode, bool localMulti);
    // The experience a player loses by leaving a match under way.
    int loseAmount(const std::string& mode, int level);
};
