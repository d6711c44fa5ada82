/*
 * Runs a rematch handshake on two flags, one for having asked and one for having been asked, and
 * leaves sending and reloading to virtual steps that a subclass can replace without touching the
 * handshake.
 */
#include "ui/interfaceMulti.h"

#include "battle/NetSend.h"
#include "battle/SceneRefs.h"
#include "network/TarvelPlayer.h"
#include "platform/core/Singleton.h"
#include "records/PersistentManagerScript.h"
#include "ui/SimpleSceneLoad.h"

void interfaceMulti::awake() { engine::registerNewest(Instance, *this); }

void interfaceMulti::revanche() {
    if (incomingRevengeReceived) {
        if (revengeCaller) return;  // asked first: the other player's answer is awaited
        sendAcceptRevenge();
        return;
    }
    revengeCaller = true;
    PersistentManagerScript::get().isRevenge = true;
    sendRevenge();
}

void interfaceMulti::sendRevenge() {
    if (TarvelPlayer* local = netLocalPlayer("CmdSendRevenge")) local->CallCmdSendRevenge();
}

void interfaceMulti::sendAcceptRevenge() {
    if (TarvelPlayer* local = netLocalPlayer("CmdAccepRevenge")) local->CallCmdAccepRevenge();
}

void interfaceMulti::callForRevenge() {
    PersistentManagerScript::get().isRevenge = true;
    // The choice rests on revengeCaller, which revanche sets before it sends. Once the received
    // flag is set, a revanche from a player who has not asked sends the acceptance instead of a
    // new request.
    sceneRefs::setShown(revengeCaller ? revengeAnswer : revengeBT, true);
    incomingRevengeReceived = true;
}

void interfaceMulti::loadRevenge() {
    if (PersistentManagerScript::get().isRevenge) reloadBattle();
}

void interfaceMulti::reloadBattle() { SimpleSceneLoad::loadThroughLoader("restartintermediate"); }
