/*
 * Shows the player a localized explanation when the room service connection fails or is lost. The
 * service reports a disconnection to OnDisconnected, which calls show only if phraseOf has a
 * phrase key for the cause. Regions calls show directly when a connection could not be started.
 * Retry and Home both leave the scene through SimpleSceneLoad.
 */
#include "network/OnlineServiceNotice.h"

#include <spdlog/spdlog.h>

#include "battle/SceneRefs.h"
#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "ui/SimpleSceneLoad.h"

std::string OnlineServiceNotice::phraseOf(engine::RoomDisconnectCause cause) {
    switch (cause) {
    case engine::RoomDisconnectCause::NoEndpoint: return "onlineNoService";
    case engine::RoomDisconnectCause::Refused: return "onlineRefused";
    case engine::RoomDisconnectCause::ConnectionLost: return "onlineLost";
    case engine::RoomDisconnectCause::Unreachable: return "onlineUnreachable";
    case engine::RoomDisconnectCause::None:
    case engine::RoomDisconnectCause::ClientDisconnect: break;
    }
    return {};
}

void OnlineServiceNotice::awake() {
    engine::registerNewest(Instance, *this);
    engine::RoomService::current().addListener(this);
}

void OnlineServiceNotice::onDestroy() {
    // If the service no longer exists there is no registration left to undo.
    if (engine::RoomService* service = engine::RoomService::existing()) service->removeListener(this);
}

void OnlineServiceNotice::OnDisconnected(engine::RoomDisconnectCause cause) {
    if (!phraseOf(cause).empty()) show(cause);
}

// Tests the phrase again because a direct caller does not pass through OnDisconnected's filter; a
// cause without a phrase leaves the panel as it was.
void OnlineServiceNotice::show(engine::RoomDisconnectCause cause) {
    const std::string phrase = phraseOf(cause);
    if (phrase.empty()) return;
    spdlog::warn("prematch: the online service is not available ({})", phrase);
    if (message) message->text = engine::Engine::current().locale().get(phrase);
    sceneRefs::setShown(panel, true);
}

bool OnlineServiceNotice::isShown() const { return panel && panel->activeInHierarchy(); }

void OnlineServiceNotice::Retry() { SimpleSceneLoad::loadThroughLoader("prematch"); }

void OnlineServiceNotice::Home() {
    engine::RoomService::current().Disconnect();
    SimpleSceneLoad::loadThroughLoader("MainMenu");
}
