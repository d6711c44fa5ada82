#pragma once
// The connection probe of the menu screens: how the device reaches a network now, refreshed on
// request. `iConnectState` is 0 with no connection, 1 with mobile data only, 2 on a local
// network (which also reaches the internet). The answer comes from the engine's reachability.
#include "platform/core/Component.h"

class internetwificonnect : public engine::Component {
public:
    static constexpr int kNone = 0, kMobileData = 1, kLocalNetwork = 2;

    int iConnectState = kNone;

    void checkForConnection();
};
