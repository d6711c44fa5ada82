/*
 * Keeps a list of the overlays, shared by all instances, so that other back-key handlers can ask
 * whether one is up.
 */
#include "ui/CloseOnBackKey.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

bool CloseOnBackKey::tookBackKey() {
    if (taken_->frame == engine::Time::frameCount()) return true;
    return std::any_of(overlays_.begin(), overlays_.end(), [](const engine::Ref<CloseOnBackKey>& overlay) {
        return overlay && overlay->isActiveAndEnabled();
    });
}

void CloseOnBackKey::awake() {
    std::erase_if(overlays_, [](const engine::Ref<CloseOnBackKey>& overlay) { return !overlay; });
    overlays_.emplace_back(this);
}

void CloseOnBackKey::update() {
    if (!engine::Input::getKeyDown(engine::Key::Back)) return;
    // Recorded before closing: once hidden, the overlay no longer counts as active, and a handler
    // running later this frame would act too.
    taken_->frame = engine::Time::frameCount();
    if (close)
        close();
    else
        gameObject().setActive(false);
}
