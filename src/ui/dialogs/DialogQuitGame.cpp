/*
 * Registers on awake, with DialogTemplate's show and close as they are.
 */
#include "ui/dialogs/DialogQuitGame.h"

#include "platform/core/Singleton.h"

void DialogQuitGame::awake() { engine::registerNewest(Instance, *this); }
