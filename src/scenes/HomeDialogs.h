#pragma once
// The home screen's dialogs, hidden on `canvas`: the computer level, local network, MP missing,
// ranks, the three information panels, weekly chests, nickname, profile, video offer and cloud save.
#include "platform/core/GameObject.h"

void addHomeDialogs(engine::GameObject& canvas);
