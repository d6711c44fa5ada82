/*
 * Wraps DialogTemplate's show and close with effects on the home screen, each switched by a
 * Behaviour flag fixed at construction.
 */
#include "ui/dialogs/HomeDialog.h"

#include "ui/HomeManager.h"

void HomeDialog::Show() {
    if (behaviour_.blocksHomeInput) setHomeInput(false);
    DialogTemplate::Show();
}

void HomeDialog::Close() {
    DialogTemplate::Close();
    HomeManager* home = HomeManager::Instance.get();
    if (behaviour_.resetsModeButton && home) home->turnOffBt();
    if (behaviour_.blocksHomeInput) setHomeInput(true);
}
