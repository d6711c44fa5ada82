#pragma once
// "Shop": under the player's experience, coins and MP, a scrolling list of the six packs sold
// for real money, the exchanges of MP for coins or experience, the video that pays 2 MP and, on
// Saturdays and Sundays, a special offer. A button and the back key lead home.
namespace engine {
class Scene;
}

void buildShopScene(engine::Scene& scene);
