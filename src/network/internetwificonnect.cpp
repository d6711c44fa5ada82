/*
 * Copies the engine's current reachability into iConnectState whenever it is asked.
 */
#include "network/internetwificonnect.h"

#include "platform/net/Reachability.h"

void internetwificonnect::checkForConnection() { iConnectState = static_cast<int>(engine::currentReachability()); }
