#pragma once
// The home screen's timed rewards on `canvas`: the coin chest with its countdown, the daily MP gift,
// the weekly key chests, the weekend offer, and the reward panel they open.
#include "platform/core/GameObject.h"

void addHomeRewards(engine::GameObject& canvas);
