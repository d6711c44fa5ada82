/*
 * Thin static wrappers over the current room service that callers can use without an instance;
 * awake only registers the component.
 */
#include "network/extOnline.h"

#include "platform/core/Singleton.h"
#include "platform/rooms/RoomService.h"

bool extOnline::isMasterClient() { return engine::RoomService::current().IsMasterClient(); }

void extOnline::LeaveRoom() {
    engine::RoomService& service = engine::RoomService::current();
    service.LeaveRoom();
    service.Disconnect();
}

void extOnline::awake() { engine::registerNewest(Instance, *this); }
