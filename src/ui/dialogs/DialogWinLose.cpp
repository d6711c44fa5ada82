/*
 * Calls showEndGame() as soon as the close has begun, without waiting for the panel's delayed
 * hiding.
 */
#include "ui/dialogs/DialogWinLose.h"

#include "platform/core/Singleton.h"
#include "progression/GameInterfaceManager.h"

void DialogWinLose::awake() { engine::registerNewest(Instance, *this); }

void DialogWinLose::Close() {
    DialogTemplate::Close();
    if (GameInterfaceManager* gim = GameInterfaceManager::Instance.get()) gim->showEndGame();
}
