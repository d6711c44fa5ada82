/*
 * Turns button presses into room calls and lets the master decide what they lead to. A press goes
 * to the master's receiver (AcceptMaster, RefusMaster), which sends the matching "All" call, and
 * that one changes the panel on each device. Meanwhile the master's update() runs the clock and
 * ends the attempt by a time-out or a load, while the other devices copy the streamed counters.
 * Both endings are coroutines that exclude each other through reset_, load_ and LoadLevelCount, so
 * late or repeated calls do no harm.
 */
#include "network/JoinBattle.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <variant>

#include "network/matchmacking.h"
#include "platform/core/Singleton.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "ui/SimpleSceneLoad.h"

namespace {

constexpr double kAutoAcceptDelay = 1.0;
constexpr double kResetDelay = 2.0;
constexpr double kLoadDelay = 0.5;
constexpr float kLaterCountdown = 20;
const char* const kBattleScene = "onlineMultiGame";

engine::RoomService& service() { return engine::RoomService::current(); }

void setShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject().setActive(shown);
}

}  // namespace

void JoinBattle::awake() {
    engine::registerNewest(Instance, *this);
    readSoundSettings();
    bindInvokable("AcceptBattle", &JoinBattle::AcceptBattle);
    engine::RoomService& s = service();
    s.addListener(this);
    registerCalls(s);
}

void JoinBattle::readSoundSettings() {
    engine::PreferencesStore& prefs = engine::Engine::current().prefs();
    SoundMuteState = prefs.getString("setsound", "on");
    if (!SFxAudioSource) return;
    if (prefs.getInt("mainSFx", 0) == 0)
        SFxAudioSource->mute = true;
    else if (SoundMuteState == "off")
        SFxAudioSource->mute = !SFxAudioSource->mute;
}

void JoinBattle::registerCalls(engine::RoomService& s) {
    using Action = void (JoinBattle::*)();
    // These names are the strings passed to send(), so a rename must be made in both places. The
    // receivers take no arguments; the sender and values of the call are dropped.
    const std::pair<const char*, Action> calls[] = {
        {"AcceptMaster", &JoinBattle::AcceptMaster},   {"AcceptAll", &JoinBattle::AcceptAll},
        {"RefusMaster", &JoinBattle::RefusMaster},     {"RefusMasterAll", &JoinBattle::RefusMasterAll},
        {"TimeOutMaster", &JoinBattle::TimeOutMaster}, {"TimeOutMasterAll", &JoinBattle::TimeOutMasterAll},
        {"LoadSceneAll", &JoinBattle::LoadSceneAll}};
    for (const auto& call : calls) {
        const Action action = call.second;
        s.registerCall(kNetworkId, call.first,
                       [this, action](engine::RoomActor, const engine::RoomValues&) { (this->*action)(); });
    }
    s.registerCall(kNetworkId, "sendProgress", [this](engine::RoomActor, const engine::RoomValues& args) {
        // A call without a leading float is ignored, so the bar keeps its last fill.
        if (const auto* progress = args.empty() ? nullptr : std::get_if<float>(&args.front())) sendProgress(*progress);
    });
    // The first function supplies the counters and the second takes them in. Their order, joined
    // and then needed, must stay the same as in readCounters().
    s.setStateStream(kNetworkId, {[this] {
                                      return engine::RoomValues{NbrJoin, NbrJoinMax};
                                  },
                                  [this](const engine::RoomValues& values) { readCounters(values); }});
}

void JoinBattle::readCounters(const engine::RoomValues& values) {
    if (values.size() != 2) return;
    const auto* joined = std::get_if<std::int32_t>(&values[0]);
    const auto* needed = std::get_if<std::int32_t>(&values[1]);
    // Both values are checked before either is stored, so a malformed update never leaves half a
    // pair. They wait in the Real fields until update() copies them on a device that does not own
    // the stream.
    if (!joined || !needed) return;
    RealNbrJoin = *joined;
    RealNbrJoinMax = *needed;
}

void JoinBattle::onDestroy() {
    // The registered handlers capture this object, so they must be gone before it is. existing()
    // may give null, and then there is nothing to undo.
    if (engine::RoomService* s = engine::RoomService::existing()) {
        s->removeListener(this);
        s->unregisterObject(kNetworkId);
    }
}

void JoinBattle::start() {
    // Keeps the starting time as the divisor for the progress bar, so it must be set before the
    // countdown first runs.
    tempsTot = temps;
    if (SmScLd) {
        SmScLd->setActive(true);
        loadScript = SmScLd->getComponent<SimpleSceneLoad>();
    }
    if (AutoJoin) {
        setShown(BtnAccept, false);
        // Goes by the name bound in awake(); the player has one second to see the panel before the
        // acceptance is sent.
        invoke("AcceptBattle", kAutoAcceptDelay);
    }
}

void JoinBattle::AcceptBattle() {
    // AcceptAll() counts calls, not players, so a second press would fill two seats from one
    // device.
    if (BtnAccept) BtnAccept->interactable = false;
    setShown(BtnRefus, false);
    send("AcceptMaster", engine::RoomCallTarget::Master);
}

void JoinBattle::AcceptMaster() {
    if (service().IsMasterClient()) send("AcceptAll", engine::RoomCallTarget::All);
}

void JoinBattle::AcceptAll() {
    // The old count is the seat index: the first acceptance paints seat 0 and leaves 1, the second
    // paints seat 1. Seats therefore show the order of arrival, not who accepted.
    showSeat(seatsAccepted_++, kAcceptedPicture);
    NbrJoin += 1;
    if (SFxAudioSource && SFxAudioSource->clip) SFxAudioSource->play();
}

void JoinBattle::CloseAccept() {
    setShown(BtnRefus, false);
    send("RefusMaster", engine::RoomCallTarget::Master);
}

void JoinBattle::RefusMaster() {
    if (!service().IsMasterClient()) return;
    // Stops the master's countdown before the outcome goes out, so it sends no further time-out or
    // load call for this attempt.
    EnCours = false;
    send("RefusMasterAll", engine::RoomCallTarget::All);
}

void JoinBattle::RefusMasterAll() {
    // Marks the next free seat without counting it: after one acceptance, seat 1 gets the refused
    // picture.
    showSeat(seatsAccepted_, kRefusedPicture);
    hideButtons();
    startReset();
}

void JoinBattle::TimeOutMaster() {
    if (!service().IsMasterClient()) return;
    EnCours = false;
    send("TimeOutMasterAll", engine::RoomCallTarget::All);
}

void JoinBattle::TimeOutMasterAll() {
    showAllSeats(kRefusedPicture);
    hideButtons();
    startReset();
}

// A player who vanishes during the acceptance would otherwise leave the other one counting down
// alone, or, made master with both seats counted, loading the battle by itself.
void JoinBattle::OnPlayerLeftRoom(engine::RoomActor) {
    // resetSequence() switches the panel off, so a departure seen after that must not start
    // another reset.
    if (!isActiveAndEnabled()) return;
    EnCours = false;
    TimeOutMasterAll();
}

void JoinBattle::sendProgress(float totalprogress) {
    // The master is skipped because runCountdown() has already set its bar.
    if (!service().IsMasterClient()) setBar(totalprogress);
}

void JoinBattle::update() {
    engine::RoomService& s = service();
    if (!s.InRoom()) return;
    if (s.IsMasterClient() && EnCours) runCountdown();
    // Overwrites the count that AcceptAll() raised locally, so the owner's figures win on the
    // other devices.
    if (!s.IsMine(kNetworkId)) {
        NbrJoin = RealNbrJoin;
        NbrJoinMax = RealNbrJoinMax;
    }
}

void JoinBattle::runCountdown() {
    temps -= engine::Time::deltaTime();
    // With 36 of 45 seconds left the fill is 36 / 45 = 0.8; below zero, setBar() clamps it to an
    // empty bar.
    const float totalprogress = temps / tempsTot;
    setBar(totalprogress);
    send("sendProgress", engine::RoomCallTarget::All, {totalprogress});
    // Once every seat has accepted, the battle loads even if the clock runs out meanwhile.
    const bool allAccepted = NbrJoinMax > 0 && NbrJoin == NbrJoinMax;
    // Reaches every device, but TimeOutMaster() acts only on the master, where it also clears
    // EnCours and so ends this countdown.
    if (temps < 0 && !allAccepted) send("TimeOutMaster", engine::RoomCallTarget::All);
    // EnCours stays true here, so this is sent again on each update; LoadSceneAll() drops the
    // repeats.
    if (allAccepted) send("LoadSceneAll", engine::RoomCallTarget::All);
}

void JoinBattle::send(const std::string& call, engine::RoomCallTarget target, const engine::RoomValues& args) {
    service().sendCall(kNetworkId, call, target, args);
}

void JoinBattle::showSeat(std::size_t seat, int picture) {
    if (seat >= img.size() || !img[seat]) return;
    img[seat]->sprite = joinImg[static_cast<std::size_t>(picture)];
}

void JoinBattle::showAllSeats(int picture) {
    for (std::size_t seat = 0; seat < img.size(); ++seat) showSeat(seat, picture);
}

void JoinBattle::hideButtons() {
    setShown(BtnAccept, false);
    setShown(BtnRefus, false);
}

void JoinBattle::setBar(float fill) {
    if (ProgressBar) ProgressBar->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

void JoinBattle::startReset() {
    // A refusal and a time-out may both arrive; the attempt ends once, and not under a battle
    // already being loaded.
    if (reset_.running() || load_.running() || LoadLevelCount > 0) return;
    reset_ = startCoroutine(resetSequence());
}

engine::Task JoinBattle::resetSequence() {
    co_await engine::wait(kResetDelay);
    // Everything is put back before the panel is switched off, so its next opening finds waiting
    // seats, a new clock and usable buttons. The two-second wait above leaves the refused picture
    // visible for a moment.
    showAllSeats(kWaitingPicture);
    seatsAccepted_ = 0;
    temps = kLaterCountdown;
    NbrJoin = 0;
    EnCours = true;
    setShown(BtnAccept, true);
    if (BtnAccept) BtnAccept->interactable = true;
    setShown(BtnRefus, true);
    gameObject().setActive(false);
    matchmacking& panel = matchmacking::get();
    panel.Roomisfull = false;
    panel.Roomcreate = false;
    service().LeaveRoom();
    if (SearchForAGame) SearchForAGame->setActive(true);
}

void JoinBattle::LoadSceneAll() {
    // However many calls arrive, the battle is requested once.
    if (LoadLevelCount > 0 || load_.running() || reset_.running()) return;
    load_ = startCoroutine(loadSequence());
}

engine::Task JoinBattle::loadSequence() {
    co_await engine::wait(kLoadDelay);
    LoadScene(kBattleScene);
    LoadLevelCount += 1;
}

void JoinBattle::LoadScene(const std::string& scene) {
    if (!canLoad) return;
    // start() may have found no loader, so the tagged one is looked up at the last moment.
    if (!loadScript) loadScript = SimpleSceneLoad::tagged();
    if (loadScript)
        loadScript->LoadLevelOnline(scene);
    else
        spdlog::error("JoinBattle - ERROR: no scene loader; '{}' not loaded", scene);
}
