/*
 * Connects the room service to a region picked by index, then swaps the region panel for the
 * search controls. The start method turns automatic lobby joining off and launches a coroutine
 * that calls ChangeRegion(0) after its delay. When the connection cannot even be started,
 * ChangeRegion reports it through OnlineServiceNotice.
 */
#include "network/Regions.h"

#include <array>
#include <cctype>

#include "battle/SceneRefs.h"
#include "network/OnlineServiceNotice.h"
#include "platform/core/Singleton.h"
#include "platform/rooms/RoomService.h"

namespace {

constexpr std::array<const char*, 8> kRegions{"eu", "us", "asia", "jp", "au", "usw", "sa", "kr"};
constexpr double kConnectDelay = 1.0;

std::string upper(std::string s) {
    // The unsigned cast matters because toupper is undefined for negative char values other than
    // EOF.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string Regions::regionOf(int regionCode) {
    // Both bounds are tested before the cast to an unsigned index: 7 gives "kr", while -1 and 8
    // give an empty string.
    if (regionCode < 0 || regionCode >= static_cast<int>(kRegions.size())) return {};
    return kRegions[static_cast<std::size_t>(regionCode)];
}

void Regions::awake() { engine::registerNewest(Instance, *this); }

void Regions::start() {
    engine::RoomService::current().AutomaticallyJoinLobby = false;
    if (text) text->text.clear();
    startCoroutine(connectFirstRegion());
}

engine::Task Regions::connectFirstRegion() {
    co_await engine::wait(kConnectDelay);
    ChangeRegion(0);
}

void Regions::ChangeRegion(int regionCode) {
    const std::string region = regionOf(regionCode);
    if (!region.empty()) {
        const bool started = engine::RoomService::current().ConnectToRegion(region, Version);
        // Said at once: the connection's outcome arrives later, and a failure says so itself.
        if (text) text->text = "Connected to Region : " + upper(region);
        regionConnect = region;
        if (!started && serviceNotice) serviceNotice->show(engine::RoomDisconnectCause::NoEndpoint);
    }
    sceneRefs::setShown(SearchForAGame, true);
    if (BtnBattle) BtnBattle->interactable = true;
    gameObject().setActive(false);
    sceneRefs::setShown(ButtonBack, false);
}
