#include "scenes/HomeRewards.h"

void addHomeRewards(engine::GameObject&) {}
