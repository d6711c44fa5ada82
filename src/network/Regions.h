#pragma once
// The region connection of "prematch": a second after the scene opens it connects the room
// service to the first region with the game's version, says which region it chose, and hands
// the screen over to the search.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class OnlineServiceNotice;

class Regions : public engine::Component {
public:
    static inline engine::InstanceSlot<Regions> Instance;

    engine::Ref<engine::GameObject> ButtonBack, SearchForAGame;
    engine::Ref<engine::Button> BtnBattle;
    engine::Ref<engine::Text> text;
    // Tells the player when the service cannot be reached; optional.
    engine::Ref<OnlineServiceNotice> serviceNotice;
    std::string regionConnect;
    // Only devices that connect with the same version meet.
    std::string Version = "1.0a";

    // The service region of a selector (0 to 7), empty outside the table.
    static std::string regionOf(int regionCode);

    void awake() override;
    void start() override;
    void ChangeRegion(int regionCode);

private:
    engine::Task connectFirstRegion();
};
