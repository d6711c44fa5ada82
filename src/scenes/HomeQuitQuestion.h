#pragma once
// The home screen's back key and the question it asks before the application quits.
#include "platform/core/GameObject.h"

// Adds the home manager and, hidden on `canvas`, the quit question.
void addHomeQuitQuestion(engine::GameObject& canvas);
