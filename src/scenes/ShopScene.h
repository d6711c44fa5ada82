#pragma once
// "Shop": until the shop's own content exists, an honest "coming soon" panel in the shop's own
// look, under the player's experience, coins and MP, with a button and the back key leading home.
namespace engine {
class Scene;
}

void buildShopScene(engine::Scene& scene);
