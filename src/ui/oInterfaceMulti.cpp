#include "ui/oInterfaceMulti.h"

#include <spdlog/spdlog.h>

#include "network/oNetPlayer.h"
#include "platform/core/Singleton.h"
#include "platform/rooms/RoomService.h"
#include "ui/SimpleSceneLoad.h"

namespace {
constexpr const char* kBattleScene = "onlineMultiGame";
}

void oInterfaceMulti::awake() {
    interfaceMulti::awake();
    engine::registerNewest(Instance, *this);
}

void oInterfaceMulti::sendRevenge() {
    if (onlineNetPlayer) onlineNetPlayer->CmdSendRevenge();
}

void oInterfaceMulti::sendAcceptRevenge() {
    if (onlineNetPlayer) onlineNetPlayer->CmdAccepRevenge();
}

void oInterfaceMulti::reloadBattle() {
    engine::RoomService& rooms = engine::RoomService::current();
    // The battle being left hears nothing more: what the other device sends from now on belongs
    // to the new one, and the service holds it until the new relay object registers.
    rooms.unregisterObject(oNetPlayer::kNetworkId);
    if (SimpleSceneLoad* loader = SimpleSceneLoad::tagged())
        loader->LoadLevelOnline(kBattleScene);
    else if (!rooms.LoadLevel(kBattleScene))
        spdlog::warn("Online: the rematch cannot load outside a room");
}
