/*
 * Requests the scene change first, then leaves the room before dropping the connection to the room
 * service.
 */
#include "ui/ReturnMainScene.h"

#include "platform/engine/Engine.h"
#include "platform/rooms/RoomService.h"

void ReturnMainScene::BackMain() {
    engine::Engine::current().scenes().loadScene("prematch");
    engine::RoomService& service = engine::RoomService::current();
    service.LeaveRoom();
    service.Disconnect();
}
