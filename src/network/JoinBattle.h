#pragma once
// The acceptance panel of "prematch", opened on every device once the room is full. Each player
// confirms the battle; the room's master is the only judge: acceptances and refusals go to it,
// it runs the countdown, streams its counters to the others and announces the outcome. All
// accepted: every device loads "onlineMultiGame" once; a refusal, a time-out or a player gone:
// everybody leaves the room and searches again.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/render/Sprite.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

class SimpleSceneLoad;

class JoinBattle : public engine::Component, public engine::RoomListener {
public:
    static inline engine::InstanceSlot<JoinBattle> Instance;
    // The network identity of the panel's calls and state stream, owned by the room's master.
    static constexpr engine::RoomObjectId kNetworkId = 2;
    static constexpr int kWaitingPicture = 0, kAcceptedPicture = 1, kRefusedPicture = 2;

    std::array<engine::Sprite, 3> joinImg;
    std::vector<engine::Ref<engine::Image>> img;  // one per seat, filled in acceptance order
    engine::Ref<engine::GameObject> SearchForAGame;
    engine::Ref<engine::Button> BtnAccept, BtnRefus;
    engine::Ref<engine::Image> ProgressBar;
    bool EnCours = true;
    bool AutoJoin = true;
    float temps = 45;
    float tempsTot = 0;
    std::int32_t NbrJoin = 0;
    std::int32_t NbrJoinMax = 0;
    std::int32_t RealNbrJoin = 0;
    std::int32_t RealNbrJoinMax = 0;
    std::int32_t LoadLevelCount = 0;
    engine::Ref<engine::AudioSource> SFxAudioSource;
    std::string SoundMuteState;
    engine::Ref<engine::GameObject> SmScLd;
    engine::Ref<SimpleSceneLoad> loadScript;
    bool canLoad = true;

    // Bound to the accept and refuse buttons.
    void AcceptBattle();
    void CloseAccept();
    // Receivers of the panel's calls.
    void AcceptMaster();
    void AcceptAll();
    void RefusMaster();
    void RefusMasterAll();
    void TimeOutMaster();
    void TimeOutMasterAll();
    void LoadSceneAll();
    void sendProgress(float totalprogress);
    void LoadScene(const std::string& scene);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void OnPlayerLeftRoom(engine::RoomActor actor) override;

private:
    void registerCalls(engine::RoomService& service);
    void readSoundSettings();
    void readCounters(const engine::RoomValues& values);
    void send(const std::string& call, engine::RoomCallTarget target, const engine::RoomValues& args = {});
    void runCountdown();
    void showSeat(std::size_t seat, int picture);
    void showAllSeats(int picture);
    void hideButtons();
    void startReset();
    engine::Task resetSequence();
    engine::Task loadSequence();
    void setBar(float fill);

    engine::Coroutine reset_, load_;
    // Seats shown accepted in this attempt: the streamed NbrJoin may lag the calls on a device
    // that is not the master, and would then paint one seat twice.
    std::size_t seatsAccepted_ = 0;
};
