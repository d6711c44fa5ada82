#pragma once
// The matchmaking panel of "prematch": puts the player into a two-seat room of the room service
// (a waiting room if one is open, else a new one), counts the waiting time, and, once the master
// sees the room full, opens the acceptance panel on every device of the room.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class JoinBattle;

class matchmacking : public engine::Component, public engine::RoomListener {
public:
    static inline engine::InstanceSlot<matchmacking> Instance;
    // The network identity its call "AcceptBattleAll" goes through.
    static constexpr engine::RoomObjectId kNetworkId = 1;

    bool Roomcreate = false;
    bool Roomisfull = false;
    std::int32_t NumbersPlayers = 2;
    std::int32_t nbrPlayerRoom = 0;
    std::int32_t nbrPlayerMaxRoom = 0;
    engine::Ref<engine::GameObject> SearchForAGame, ButtonBack, PanelJoinBattle;
    engine::Ref<engine::Button> SearchForAGameButton;
    engine::Ref<engine::GameObject> ButtonCancel, textNewbattle, textWait, textTime, textNewGame, textSearchOppo;
    engine::Ref<engine::Text> nbrTime;
    engine::Ref<JoinBattle> joinB;
    float tempsMin = 0;
    float tempsSec = 0;

    // The scene's panel; a new object "MatchMackingManager" carries one when the scene has none.
    static matchmacking& get();
    // "TestMap@" and the 32 lowercase hexadecimal digits of a new random 128-bit identifier.
    static std::string newRoomName();
    // The waiting time as shown: minutes, ":", seconds on two digits, both rounded.
    static std::string timeText(float minutes, float seconds);

    void CreateSearch();
    void CancelGame();
    void AcceptBattleAll(std::int32_t nbrPlayer);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void OnJoinRandomFailed() override;
    void OnJoinedRoom() override;
    void OnLeftRoom() override;

private:
    engine::Task searchAfterDelay();
    engine::Task restoreSearch();
    void createRoom();
    void countWaitingTime();
    void watchRoom(engine::RoomService& service);
    bool panelOpen() const;
    void resetTime();

    engine::Coroutine search_;
};
