/*
 * Turns the back key into at most one button press. The closing buttons are tried in list order
 * and the first that can be clicked wins, even while a busy dialog is up; the return button is
 * reached only when none could and no busy dialog is visible.
 */
#include "ui/BattleBackKey.h"

#include <algorithm>

#include "platform/core/Singleton.h"
#include "platform/input/Input.h"
#include "ui/dialogs/Dialog.h"

namespace {

// Presses a button that is on screen and would take a click now.
bool press(engine::Button* button) {
    // A hidden or disabled button is passed over, so `goBack` moves on to the next.
    if (!button || !button->gameObject().activeInHierarchy() || !button->isInteractable()) return false;
    button->onClick.invoke();
    return true;
}

}  // namespace

void BattleBackKey::awake() { engine::registerNewest(Instance, *this); }

void BattleBackKey::update() {
    if (engine::Input::getKeyDown(engine::Key::Back)) goBack();
}

bool BattleBackKey::goBack() {
    for (const engine::Ref<engine::Button>& button : closingButtons)
        if (press(button.get())) return true;
    const bool busy = std::any_of(busyDialogs.begin(), busyDialogs.end(),
                                  [](const engine::Ref<Dialog>& dialog) { return dialog && dialog->isVisible(); });
    return !busy && press(returnButton.get());
}
