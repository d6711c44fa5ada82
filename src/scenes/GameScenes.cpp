#include "scenes/GameScenes.h"

#include "platform/core/SceneManager.h"

void registerGameScenes(engine::SceneManager&) {}
