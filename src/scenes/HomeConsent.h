#pragma once
// The advertising consent panel on `canvas`, hidden, and the home's advertising component that
// shows it to a player who has not chosen yet: personalised or not personalised advertising,
// a short explanation and the privacy policy. Either choice then opens the nickname of a new
// player.
#include "platform/core/GameObject.h"

void addHomeConsent(engine::GameObject& canvas);
