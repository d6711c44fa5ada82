#pragma once
// The settings panel on `canvas`, closed: music, effects, advertising consent and sign-in switches
// and the link buttons. It gives the home manager its animator.
#include "platform/core/GameObject.h"

void addHomeSettings(engine::GameObject& canvas);
