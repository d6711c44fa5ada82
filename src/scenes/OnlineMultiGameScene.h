#pragma once
// "onlineMultiGame": a battle against a player met through the online room service.
namespace engine {
class Scene;
}

void buildOnlineMultiGameScene(engine::Scene& scene);
