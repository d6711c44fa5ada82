/*
 * Shows the panel while hiding the battle's return button, and makes Close() lead on to the game
 * manager's actionToCall(). That call comes after the closing delay, or at once when no coroutine
 * can run. justClose() takes the panel away without the call.
 */
#include "ui/dialogs/DialogHasLeft.h"

#include "battle/GamePlateauManager.h"
#include "battle/SceneRefs.h"
#include "platform/core/Singleton.h"
#include "ui/dialogs/DialogMainCode.h"

namespace {
constexpr double kCloseDelay = 0.2;
}  // namespace

void DialogHasLeft::awake() { engine::registerNewest(Instance, *this); }

void DialogHasLeft::Show() {
    _isVisible = true;
    gameObject().setActive(true);
    DialogMainCode::Show(DialogBox.get(), ShowAnimation, animationController, dialogAnim.get());
    if (gameManager) sceneRefs::setShown(gameManager->boutonRetour, false);
}

void DialogHasLeft::Close() {
    _isVisible = false;
    DialogMainCode::Close(DialogBox.get(), CloseAnimation, animationController, dialogAnim.get());
    // An inactive or disabled component cannot run the coroutine, so the same two steps follow
    // here directly.
    if (isActiveAndEnabled()) {
        startCoroutine(closeThenAct());
        return;
    }
    hideBoxUnlessShown();
    if (gameManager) gameManager->actionToCall();
}

engine::Task DialogHasLeft::closeThenAct() {
    co_await engine::wait(kCloseDelay);
    hideBoxUnlessShown();
    if (gameManager) gameManager->actionToCall();
}

void DialogHasLeft::justClose() {
    _isVisible = false;
    DialogMainCode::Close(DialogBox.get(), CloseAnimation, animationController, dialogAnim.get());
    // Hides the panel without waiting for the close animation.
    if (DialogBox) DialogBox->setActive(false);
}
