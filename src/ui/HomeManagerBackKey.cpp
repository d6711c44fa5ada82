// The back key of the menu screens and the information panels. Every dialog may be missing from
// the scene (the shop and card screens carry only some), so each is tested for absence first.
#include "platform/engine/Engine.h"
#include "ui/CloseOnBackKey.h"
#include "ui/Config.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogCartesDetails.h"
#include "ui/dialogs/DialogHebdo.h"
#include "ui/dialogs/DialogIA.h"
#include "ui/dialogs/DialogInfoGold.h"
#include "ui/dialogs/DialogInfoMP.h"
#include "ui/dialogs/DialogInfoXP.h"
#include "ui/dialogs/DialogLocalMulti.h"
#include "ui/dialogs/DialogProfil.h"
#include "ui/dialogs/DialogPseudo.h"
#include "ui/dialogs/DialogQuit.h"
#include "ui/dialogs/DialogRanks.h"

namespace {

template <class D>
bool shown() {
    return D::Instance && D::Instance->isVisible();
}

// Closes the dialog when it is open; says whether it was.
template <class D>
bool closeIfShown() {
    if (!shown<D>()) return false;
    D::Instance->Close();
    return true;
}

template <class D>
void close() {
    if (D::Instance) D::Instance->Close();
}

template <class D>
void show() {
    if (D::Instance) D::Instance->Show();
}

}  // namespace

void HomeManager::escape() {
    // The panels over the home (settings, rewards) take the back key first: it closes them alone.
    if (Config::Instance && Config::Instance->isOpen()) {
        Config::Instance->close();
        return;
    }
    if (CloseOnBackKey::tookBackKey()) return;
    if (shown<DialogQuit>()) {
        engine::Engine::current().requestQuit();
        return;
    }
    bool acted = false;
    const bool homeDialogs =
        DialogQuit::Instance && DialogIA::Instance && DialogLocalMulti::Instance && DialogRanks::Instance;
    if (homeDialogs && !shown<DialogIA>() && !shown<DialogLocalMulti>() && !shown<DialogRanks>() &&
        !shown<DialogPseudo>() && !shown<DialogInfoGold>() && !shown<DialogInfoXP>() && !shown<DialogInfoMP>() &&
        !shown<DialogProfil>() && !shown<DialogHebdo>()) {
        DialogQuit::Instance->Show();
        acted = true;
    }
    if (closeOpenDialogs()) acted = true;
    if (!acted && engine::Engine::current().scenes().activeSceneName() != "MainMenu") loadAtOnce("MainMenu");
}

// Every open one, in this order; says whether any was open.
bool HomeManager::closeOpenDialogs() {
    bool any = false;
    any |= closeIfShown<DialogInfoGold>();
    any |= closeIfShown<DialogInfoXP>();
    any |= closeIfShown<DialogInfoMP>();
    any |= closeIfShown<DialogPseudo>();
    any |= closeIfShown<DialogIA>();
    any |= closeIfShown<DialogLocalMulti>();
    any |= closeIfShown<DialogRanks>();
    any |= closeIfShown<DialogCartesDetails>();
    any |= closeIfShown<DialogProfil>();
    any |= closeIfShown<DialogHebdo>();
    return any;
}

void HomeManager::showInfo(int info) {
    switch (info) {
    case 1:
        close<DialogInfoGold>();
        close<DialogInfoMP>();
        show<DialogInfoXP>();
        break;
    case 2:
        close<DialogInfoMP>();
        close<DialogInfoXP>();
        show<DialogInfoGold>();
        break;
    case 3:
        close<DialogInfoGold>();
        close<DialogInfoXP>();
        show<DialogInfoMP>();
        break;
    default: break;
    }
}
