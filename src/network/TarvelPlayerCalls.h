#pragma once
// What arrives for the battle's player objects: commands on the host, relayed to every device as
// client calls, and client calls on each device, checked and handed to the battle's receivers.
#include <string>

#include "platform/net/LanSession.h"

class TarvelPlayer;

class TarvelPlayerCalls {
public:
    static void onCommand(const std::string& command, const std::string& clientCall, engine::LanNetId sender,
                          const engine::LanArguments& arguments);
    static void onClientCall(const std::string& clientCall, engine::LanNetId object,
                             const engine::LanArguments& arguments);

private:
    static void receive(TarvelPlayer& copy, const std::string& clientCall, const engine::LanArguments& arguments);
    static void receivePlacement(TarvelPlayer& copy, const engine::LanArguments& arguments);
    static void receiveShot(TarvelPlayer& copy, const engine::LanArguments& arguments);
    // The other device broke the battle's rules where dropping one message would leave this one
    // waiting for ever: its link ends, and this device sees it leave.
    static void endLinkWith(const TarvelPlayer& copy, const std::string& reason);
};
