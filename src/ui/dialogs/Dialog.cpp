/*
 * Shows and hides a modal panel and switches the home screen's input the opposite way. Show turns
 * that input off, activates the dialog's object and leaves the panel and its animation to
 * DialogMainCode. Close either deactivates the whole object at once or plays the closing animation
 * and hides only the panel when it ends. _isVisible records the latest request, and the delayed
 * hide checks it.
 */
#include "ui/dialogs/Dialog.h"

#include "platform/core/Singleton.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogMainCode.h"

void Dialog::awake() { engine::registerNewest(Instance, *this); }

void Dialog::start() { dialogAnim = DialogBox ? DialogBox->getComponent<engine::Animator>() : nullptr; }

void Dialog::Show() {
    setHomeInput(false);
    _isVisible = true;
    // A close without animation deactivates this object: showing again must bring it back.
    gameObject().setActive(true);
    DialogMainCode::Show(DialogBox.get(), ShowAnimation, animationController, dialogAnim.get());
}

void Dialog::Close() {
    _isVisible = false;
    if (CloseAnimation == eCloseAnimation::None) {
        gameObject().setActive(false);
    } else {
        closing = true;
        PlayAnimation(animationStateName(CloseAnimation));
        // A faded-out panel still takes every hit in its rectangle: it must go once faded.
        finishClose(hideAfterCloseAnimation());
    }
    // Runs without waiting for the closing animation, so the home screen takes input again while
    // the panel is still fading.
    setHomeInput(true);
}

void Dialog::Focus() {
    if (engine::RectTransform* rect = LayoutRect()) rect->gameObject().setAsLastSibling();
}

engine::RectTransform* Dialog::LayoutRect() {
    // Looked up on first use and cached, so Focus and LayoutRect work even before start has run.
    if (!_LayoutRect) _LayoutRect = getComponent<engine::RectTransform>();
    return _LayoutRect.get();
}

void Dialog::onPointerDown(engine::PointerEventData&) {
    if (!closing && FocusOnClick) Focus();
}

void Dialog::PlayAnimation(const std::string& animationName) {
    DialogMainCode::PlayAnimation(animationName, animationController, dialogAnim.get());
}

void Dialog::setHomeInput(bool enabled) {
    HomeManager* home = HomeManager::Instance.get();
    // Scenes without a home screen, or with one that has no input group, have nothing to switch.
    if (!home || !home->inputGroup) return;
    home->inputGroup->blocksRaycasts = enabled;
}

void Dialog::finishClose(engine::Task sequence) {
    if (isActiveAndEnabled())
        startCoroutine(std::move(sequence));
    else if (DialogBox)
        DialogBox->setActive(false);
}

void Dialog::hideBoxUnlessShown() {
    // Show may have been called while the closing animation played; hiding the panel then would
    // remove a dialog that is open again.
    if (!_isVisible && DialogBox) DialogBox->setActive(false);
}

engine::Task Dialog::hideAfterCloseAnimation() {
    // A named awaitable: GCC 12 destroys some temporaries of a co_await expression twice.
    engine::WaitUntil closeAnimationEnded =
        engine::waitUntil([anim = dialogAnim] { return !anim || !anim->isPlaying(); });
    // The predicate holds its own animator reference and also ends the wait when there is no
    // animator, so the panel is still hidden in that case.
    co_await closeAnimationEnded;
    hideBoxUnlessShown();
}
