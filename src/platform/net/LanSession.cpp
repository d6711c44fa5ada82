// Placeholder bodies until the session is built; every operation refuses.
#include "platform/net/LanSession.h"

#include "platform/core/EngineLocal.h"

namespace engine {

struct LanSession::State {};

namespace {
EngineLocal<std::unique_ptr<LanSession>> sessions;
}

LanSession::LanSession() : state_(std::make_unique<State>()) {}
LanSession::~LanSession() = default;
LanSession& LanSession::current() {
    auto& slot = sessions.value();
    if (!slot) slot.reset(new LanSession());
    return *slot;
}
void LanSession::Shutdown() {}
bool LanSession::StartHost() { return false; }
void LanSession::StopHost() {}
bool LanSession::StartClient() { return false; }
void LanSession::StopClient() {}
bool LanSession::isServer() const { return false; }
bool LanSession::clientActive() const { return false; }
bool LanSession::isLocalPlayer(LanNetId) const { return false; }
std::vector<LanNetId> LanSession::players() const { return {}; }
std::uint16_t LanSession::listeningPort() const { return 0; }
bool LanSession::registerCommand(const std::string&, CommandHandler) { return false; }
bool LanSession::registerClientCall(const std::string&, ClientCallHandler) { return false; }
bool LanSession::isRegistered(const std::string&) const { return false; }
bool LanSession::sendCommand(const std::string&, const LanArguments&) { return false; }
bool LanSession::sendClientCall(LanNetId, const std::string&, const LanArguments&) { return false; }
void LanSession::dropPlayer(LanNetId) {}
void LanSession::poll() {}
std::vector<std::string> localIPv4Addresses() { return {}; }

}  // namespace engine
