#include "progression/RankChange.h"

#include "platform/core/Singleton.h"

void RankChange::awake() { engine::registerNewest(RankChange::Instance, *this); }
void RankChange::upRank(int, int) {}
void RankChange::downRank(int, int) {}
void RankChange::closeRankAnim() {}
