/*
 * Runs the same show, close and delayed hiding as DialogTemplate for components that are not a
 * Dialog, with its own visible flag.
 */
#include "ui/dialogs/StandaloneDialog.h"

#include "ui/dialogs/DialogMainCode.h"

namespace {
constexpr double kEndDelay = 0.5;
}

// Takes the animator from the panel itself, replacing any earlier value; without a panel it is
// null and nothing is animated.
void StandaloneDialog::start() { dialogAnim = DialogBox ? DialogBox->getComponent<engine::Animator>() : nullptr; }

void StandaloneDialog::Show() {
    _isVisible = true;
    DialogMainCode::Show(DialogBox.get(), ShowAnimation, animationController, dialogAnim.get());
}

void StandaloneDialog::Close() {
    _isVisible = false;
    DialogMainCode::Close(DialogBox.get(), CloseAnimation, animationController, dialogAnim.get());
    // A component that cannot run a sequence hides the panel at once.
    if (isActiveAndEnabled())
        startCoroutine(theEnd());
    else if (DialogBox)
        DialogBox->setActive(false);
}

engine::Task StandaloneDialog::theEnd() {
    co_await engine::wait(kEndDelay);
    // Show() may have set the flag again during the wait; the panel then stays.
    if (!_isVisible && DialogBox) DialogBox->setActive(false);
}
