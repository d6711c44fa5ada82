#pragma once
// Fits the home screen's own controls to the window, now and after every resize: the top bar
// along the top edge (one row when wide enough, else two), the bottom bar along the bottom edge,
// and the centre in the room left between them, beside the timed rewards' column in a landscape
// window and under their row in a portrait one. Each group keeps its proportions and shrinks
// only where the window is too small for it.
namespace engine {
class GameObject;
}
struct HomeScreenParts;

void addMainMenuLayout(engine::GameObject& canvas, const HomeScreenParts& parts);
