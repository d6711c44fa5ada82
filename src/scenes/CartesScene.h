#pragma once
// "Cartes": the card collection. The sixteen cards with their pictures and names, locked until
// the player's rank allows them and tinted once owned; tapping one opens its details with the
// price and the buy button. The coins are shown at the top; the back button leads home.
namespace engine {
class Scene;
}

void buildCartesScene(engine::Scene& scene);
