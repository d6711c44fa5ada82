#pragma once
// The online battle's small link to the room service: whether this device is the room's master,
// and leaving the room together with the service.
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class extOnline : public engine::Component {
public:
    static inline engine::InstanceSlot<extOnline> Instance;

    static bool isMasterClient();
    // Leaves the room, then disconnects from the service.
    static void LeaveRoom();

    void awake() override;
};
