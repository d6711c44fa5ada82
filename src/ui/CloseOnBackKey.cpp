#include "ui/CloseOnBackKey.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

void CloseOnBackKey::update() {
    if (!engine::Input::getKeyDown(engine::Key::Back)) return;
    if (close)
        close();
    else
        gameObject().setActive(false);
}
