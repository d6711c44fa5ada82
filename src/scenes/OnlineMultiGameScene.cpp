#include "scenes/OnlineMultiGameScene.h"

void buildOnlineMultiGameScene(engine::Scene&) {}
