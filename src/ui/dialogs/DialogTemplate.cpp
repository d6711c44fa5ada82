/*
 * Splits showing and closing into small protected steps that subclasses recombine when they need
 * another order. Close() clears the flag first, then starts the animation and the delayed end.
 */
#include "ui/dialogs/DialogTemplate.h"

#include "ui/dialogs/DialogMainCode.h"

void DialogTemplate::Show() {
    _isVisible = true;
    showBox();
}

void DialogTemplate::Close() {
    _isVisible = false;
    closeBox();
    startTheEnd();
}

void DialogTemplate::showBox() {
    DialogMainCode::Show(DialogBox.get(), ShowAnimation, animationController, dialogAnim.get());
}

void DialogTemplate::closeBox() {
    DialogMainCode::Close(DialogBox.get(), CloseAnimation, animationController, dialogAnim.get());
}

void DialogTemplate::startTheEnd() { finishClose(theEnd()); }

engine::Task DialogTemplate::theEnd() {
    co_await engine::wait(kEndDelay);
    // The flag is read after the wait, so a Show() during that half second keeps the panel up.
    hideBoxUnlessShown();
}
