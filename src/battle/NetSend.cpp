/*
 * Reaches the local player through the match controller and gives null when either is missing, so
 * callers must test the result.
 */
#include "battle/NetSend.h"

#include <spdlog/spdlog.h>

#include "network/MatchController.h"
#include "network/TarvelPlayer.h"

TarvelPlayer* netLocalPlayer(const char* message) {
    TarvelPlayer* local = MatchController::Instance ? MatchController::Instance->playerIsOnLocal.get() : nullptr;
    if (!local) spdlog::debug("LAN: no local player, {} dropped", message);
    return local;
}
