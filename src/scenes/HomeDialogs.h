#pragma once
// The dialogs of the menu screens, built hidden on a canvas.
#include "platform/core/GameObject.h"

// The home screen's: the computer level, local network, MP missing, ranks, the three
// information panels, weekly chests, nickname, profile, video offer and cloud save.
void addHomeDialogs(engine::GameObject& canvas);
// The shop's answer to an MP exchange the player cannot afford, for the "Shop" and "Cartes" scenes.
void addNoMpDialog(engine::GameObject& canvas);
