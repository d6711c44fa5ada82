#pragma once
// "prematch": connecting to a region of the online room service, finding an opponent in a
// two-seat room, and the acceptance panel that leads both devices into "onlineMultiGame".
namespace engine {
class Scene;
}

void buildPrematchScene(engine::Scene& scene);
