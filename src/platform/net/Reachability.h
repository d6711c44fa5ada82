#pragma once
// How the machine can reach a network now, as the game's online and local modes ask it.
#include <optional>

namespace engine {

enum class NetworkReachability { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

// From the interfaces that are up, running, not loopback and addressed; a local network wins over
// carrier data when both exist.
NetworkReachability currentReachability();

// Pins the current engine's answer for tests; nullopt returns to the interfaces.
void setReachabilityOverride(std::optional<NetworkReachability> value);

}  // namespace engine
