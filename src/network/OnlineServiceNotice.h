#pragma once
// Tells the player of "prematch" that the online room service cannot be reached, or was lost,
// in words a player understands, and offers to try again or go home. Without it a failed
// connection would leave the search screen waiting for an answer that never comes.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/Text.h"

class OnlineServiceNotice : public engine::Component, public engine::RoomListener {
public:
    static inline engine::InstanceSlot<OnlineServiceNotice> Instance;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> message;

    // The phrase that explains a cause; empty for a disconnection this device asked for.
    static std::string phraseOf(engine::RoomDisconnectCause cause);

    void show(engine::RoomDisconnectCause cause);
    bool isShown() const;
    // Starts the scene again, which connects again.
    void Retry();
    void Home();

    void awake() override;
    void onDestroy() override;
    void OnDisconnected(engine::RoomDisconnectCause cause) override;
};
