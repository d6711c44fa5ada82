#include "scenes/PrematchScene.h"

void buildPrematchScene(engine::Scene&) {}
