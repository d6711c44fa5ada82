/*
 * Finds or opens a room, times the wait and brings up the acceptance panel. CreateSearch starts a
 * delayed request for a random room, and the service answers through OnJoinedRoom or through
 * OnJoinRandomFailed, which creates a room instead. From then on update redraws the controls every
 * frame, and on the master it lets watchRoom count the players and send AcceptBattleAll.
 * OnLeftRoom clears Roomcreate and Roomisfull, the two flags that steer this path, and restores
 * the search controls after a delay.
 */
#include "network/matchmacking.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <variant>

#include "battle/SceneRefs.h"
#include "network/JoinBattle.h"
#include "platform/core/Singleton.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "ui/sound/musicManager.h"

namespace {

constexpr double kSearchDelay = 2.0;
constexpr double kSearchReturn = 3.0;
constexpr float kMinute = 60;
const char* const kRoomProperty = "KWCR0";

engine::RoomService& service() { return engine::RoomService::current(); }

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) { sceneRefs::setShown(object, shown); }

}  // namespace

matchmacking& matchmacking::get() {
    // The new component's awake registers it as Instance, and the return below depends on that
    // having happened.
    if (!Instance) engine::createGameObject("MatchMackingManager").addComponent<matchmacking>();
    return *Instance;
}

std::string matchmacking::newRoomName() {
    // A device's own randomness, not the game's seeded draws: two devices must never name alike.
    std::random_device device;
    // Holds 32 digits and a terminating zero. The first pass writes 16 digits and a zero at index
    // 16; the second starts there, overwrites that zero and puts its own at index 32.
    std::array<char, 33> hex{};
    for (std::size_t half = 0; half < 2; ++half) {
        // Two 32-bit draws fill one 64-bit half. The cast comes before the shift because shifting
        // a 32-bit value by 32 is undefined.
        const auto bits = (static_cast<unsigned long long>(device()) << 32) | device();
        std::snprintf(hex.data() + half * 16, 17, "%016llx", bits);
    }
    return std::string("TestMap@") + hex.data();
}

std::string matchmacking::timeText(float minutes, float seconds) {
    // Rounds to the nearest whole number: 1 minute and 5.4 seconds give "1:05", and 5.5 seconds
    // give "1:06".
    const long wholeMinutes = std::lround(minutes);
    const long wholeSeconds = std::lround(seconds);
    std::array<char, 32> out{};
    std::snprintf(out.data(), out.size(), "%ld:%02ld", wholeMinutes, wholeSeconds);
    return out.data();
}

void matchmacking::awake() {
    engine::registerNewest(Instance, *this);
    service().addListener(this);
    service().registerCall(kNetworkId, "AcceptBattleAll", [this](engine::RoomActor, const engine::RoomValues& args) {
        // get_if yields null for a value of another type, so an absent or mistyped first argument
        // falls back to NumbersPlayers.
        const auto* size = args.empty() ? nullptr : std::get_if<std::int32_t>(&args.front());
        AcceptBattleAll(size ? *size : NumbersPlayers);
    });
}

void matchmacking::start() { service().AutomaticallyJoinLobby = false; }

void matchmacking::onDestroy() {
    if (engine::RoomService* s = engine::RoomService::existing()) {
        s->removeListener(this);
        // The registered handler captures this component, so it must not outlive it.
        s->unregisterObject(kNetworkId);
    }
}

void matchmacking::CreateSearch() {
    // Roomcreate stays set from the creation or joining of a room until OnLeftRoom, so a press in
    // between does nothing.
    if (Roomcreate) return;
    setShown(ButtonBack, false);
    if (SearchForAGameButton) SearchForAGameButton->interactable = false;
    setShown(textWait, true);
    setShown(textNewbattle, false);
    setShown(textTime, false);
    // A second press during the delay must not start a second search.
    if (search_.running()) return;
    search_ = startCoroutine(searchAfterDelay());
}

engine::Task matchmacking::searchAfterDelay() {
    co_await engine::wait(kSearchDelay);
    // A press while the region connects waits for its outcome; a failed one tells the player.
    co_await engine::waitUntil([] { return service().state() != engine::RoomClientState::Connecting; });
    service().JoinRandomRoom();
}

void matchmacking::OnJoinRandomFailed() { createRoom(); }

void matchmacking::createRoom() {
    engine::RoomOptions options;
    options.maxPlayers = NumbersPlayers;
    options.customRoomProperties = {{kRoomProperty, "Test"}};
    options.customRoomPropertiesForLobby = {kRoomProperty};
    service().CreateRoom(newRoomName(), options);
    if (joinB) joinB->NbrJoinMax = NumbersPlayers;
    // Set without waiting for OnJoinedRoom, so that CreateSearch already refuses a new search
    // while the room is being made.
    Roomcreate = true;
}

void matchmacking::OnJoinedRoom() {
    Roomcreate = true;
    if (SearchForAGameButton) SearchForAGameButton->interactable = false;
    setShown(textNewbattle, true);
    setShown(ButtonCancel, true);
    setShown(ButtonBack, false);
}

// Leaves the screen alone; OnLeftRoom resets it once the service reports the departure.
void matchmacking::CancelGame() { service().LeaveRoom(); }

// Can run several times for one room, since the master repeats the call, so its steps set a state
// and do not toggle one.
void matchmacking::AcceptBattleAll(std::int32_t) {
    if (musicManager::Instance && musicManager::Instance->musicAudioSource)
        musicManager::Instance->musicAudioSource->stop();
    setShown(PanelJoinBattle, true);
    setShown(ButtonCancel, false);
    setShown(SearchForAGame, false);
}

void matchmacking::OnLeftRoom() {
    setShown(textWait, true);
    setShown(textNewbattle, false);
    setShown(textTime, false);
    setShown(ButtonCancel, false);
    resetTime();
    // Both flags must be cleared before the next search: Roomcreate would make CreateSearch return
    // at once, and Roomisfull would make watchRoom announce a battle without counting players.
    Roomcreate = false;
    Roomisfull = false;
    startCoroutine(restoreSearch());
}

engine::Task matchmacking::restoreSearch() {
    co_await engine::wait(kSearchReturn);
    if (SearchForAGameButton) SearchForAGameButton->interactable = true;
    setShown(textTime, false);
    setShown(textWait, false);
    setShown(textSearchOppo, false);
    setShown(textNewbattle, true);
    setShown(textNewGame, true);
    setShown(ButtonBack, true);
}

void matchmacking::update() {
    engine::RoomService& s = service();
    // The Back key leads to the menu only outside a room; inside one, CancelGame is the way out.
    if (engine::Input::getKeyDown(engine::Key::Back) && !s.InRoom()) {
        engine::Engine::current().scenes().loadScene("MainMenu");
        return;
    }
    if (!s.InRoom()) return;
    // Keeps the clock blank and at zero until createRoom or OnJoinedRoom has set the flag.
    if (!Roomcreate) {
        if (nbrTime) nbrTime->text.clear();
        resetTime();
        return;
    }
    setShown(textNewbattle, false);
    if (panelOpen()) {
        setShown(ButtonBack, false);
        setShown(textWait, true);
        setShown(textSearchOppo, false);
        setShown(textNewGame, true);
    } else {
        setShown(textWait, false);
        setShown(textTime, true);
        setShown(textNewGame, false);
        setShown(textSearchOppo, true);
        countWaitingTime();
    }
    // Only the master counts and announces, so the room's visibility and the call come from a
    // single device.
    if (s.IsMasterClient()) watchRoom(s);
}

void matchmacking::countWaitingTime() {
    tempsSec += engine::Time::deltaTime();
    // Seconds restart at zero without carrying the excess: 59.99 plus a frame of 0.02 becomes one
    // more minute and 0 seconds.
    if (tempsSec >= kMinute) {
        tempsSec = 0;
        tempsMin += 1;
    }
    if (nbrTime) nbrTime->text = timeText(tempsMin, tempsSec);
}

void matchmacking::watchRoom(engine::RoomService& s) {
    if (Roomisfull) {
        // Repeated every frame until this device's own panel is open.
        if (!panelOpen()) s.sendCall(kNetworkId, "AcceptBattleAll", engine::RoomCallTarget::All, {NumbersPlayers});
        return;
    }
    if (!s.IsVisible()) s.SetVisible(true);
    nbrPlayerRoom = s.PlayerCount();
    nbrPlayerMaxRoom = s.MaxPlayers();
    // Without the first test, a maximum of 0 would make an empty room look full, since 0 >= 0.
    // With a maximum of 2, the second player fills it.
    if (nbrPlayerMaxRoom > 0 && nbrPlayerRoom >= nbrPlayerMaxRoom) {
        // The call itself goes out from the next update on, when the branch at the top takes over
        // and the counting stops.
        Roomisfull = true;
        // So that no third player finds it.
        s.SetVisible(false);
    }
}

bool matchmacking::panelOpen() const { return PanelJoinBattle && PanelJoinBattle->activeInHierarchy(); }

void matchmacking::resetTime() {
    tempsMin = 0;
    tempsSec = 0;
}
