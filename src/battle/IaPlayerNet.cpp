#include "battle/IaPlayerNet.h"

#include "battle/netplateau.h"
#include "platform/core/Singleton.h"

void IaPlayerNet::awake() { engine::registerNewest(Instance, *this); }

// This device's player may not fire while the other device plays.
void IaPlayerNet::playTurn() {
    netplateau* battle = netplateau::Instance.get();
    if (battle && battle->gameState == gameStateEnum::Playing) battle->setState(gameStateEnum::Waiting);
}
