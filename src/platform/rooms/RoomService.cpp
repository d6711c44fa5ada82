// Neutral body until the WebSocket client lands: nothing connects, every operation is refused.
#include "platform/rooms/RoomService.h"

#include <algorithm>

#include "platform/core/EngineLocal.h"
#include "platform/core/Runtime.h"

namespace engine {

namespace {
const EngineLocal<std::unique_ptr<RoomService>> kService;
}

struct RoomService::State {
    Runtime& runtime;
    std::vector<RoomListener*> listeners;
};

RoomService::RoomService() : state_(std::make_unique<State>(State{Runtime::current(), {}})) {
    state_->runtime.provide<RoomService>(this);
}

RoomService::~RoomService() {
    if (state_->runtime.service<RoomService>() == this) state_->runtime.provide<RoomService>(nullptr);
}

RoomService& RoomService::current() {
    std::unique_ptr<RoomService>& held = kService.value();
    if (!held) held.reset(new RoomService());
    return *held;
}

RoomService* RoomService::existing() { return Runtime::exists() ? Runtime::current().service<RoomService>() : nullptr; }

void RoomService::addListener(RoomListener* listener) { state_->listeners.push_back(listener); }
void RoomService::removeListener(RoomListener* listener) {
    std::erase(state_->listeners, listener);
}
bool RoomService::ConnectToRegion(const std::string&, const std::string&) { return false; }
void RoomService::Disconnect() {}
RoomClientState RoomService::state() const { return RoomClientState::Disconnected; }
bool RoomService::IsConnected() const { return false; }
bool RoomService::IsConnectedAndReady() const { return false; }
std::string RoomService::region() const { return {}; }
bool RoomService::JoinRandomRoom() { return false; }
bool RoomService::CreateRoom(const std::string&, const RoomOptions&) { return false; }
bool RoomService::LeaveRoom() { return false; }
bool RoomService::InRoom() const { return false; }
bool RoomService::IsMasterClient() const { return false; }
RoomActor RoomService::localActor() const { return 0; }
RoomActor RoomService::masterActor() const { return 0; }
std::string RoomService::roomName() const { return {}; }
std::vector<RoomActor> RoomService::actors() const { return {}; }
std::int32_t RoomService::PlayerCount() const { return 0; }
std::int32_t RoomService::MaxPlayers() const { return 0; }
std::vector<std::pair<std::string, std::string>> RoomService::CustomProperties() const { return {}; }
bool RoomService::IsVisible() const { return false; }
void RoomService::SetVisible(bool) {}
void RoomService::registerCall(RoomObjectId, const std::string&, CallHandler) {}
void RoomService::unregisterObject(RoomObjectId) {}
bool RoomService::sendCall(RoomObjectId, const std::string&, RoomCallTarget, const RoomValues&) { return false; }
void RoomService::setStateStream(RoomObjectId, StateStream) {}
bool RoomService::IsMine(RoomObjectId) const { return false; }
std::shared_ptr<AsyncOperation> RoomService::LoadLevel(const std::string&) { return nullptr; }
void RoomService::poll() {}

std::optional<RoomRegions> RoomRegions::parse(const std::string&, std::string& error) {
    error = "not read yet";
    return std::nullopt;
}
RoomRegions RoomRegions::load(const std::string&) { return {}; }

}  // namespace engine
