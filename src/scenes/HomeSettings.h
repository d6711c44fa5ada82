#pragma once
// The settings panel on `canvas`, closed: music, effects, advertising consent and sign-in switches,
// the game services' frame and the link buttons of assets/data/settings.json. It gives the home
// manager its animator (at start), and makes the run's game services when there are none yet.
#include "platform/core/GameObject.h"

void addHomeSettings(engine::GameObject& canvas);
