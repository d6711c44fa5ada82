/*
 * Hands this object to the home manager on pointer enter and exit; without a manager, nothing
 * happens.
 */
#include "ui/HomeButtonHover.h"

#include "ui/HomeManager.h"

void HomeButtonHover::onPointerEnter(engine::PointerEventData&) {
    if (HomeManager* home = HomeManager::Instance.get()) home->UiOnOver(&gameObject());
}

void HomeButtonHover::onPointerExit(engine::PointerEventData&) {
    if (HomeManager* home = HomeManager::Instance.get()) home->UiOnExit(&gameObject());
}
