// What arrives on the relay object: checked for its shape with the battle's message checks, for
// its sender and for the moment of the battle, then handed to the receivers.
#include <optional>
#include <variant>

#include <spdlog/spdlog.h>

#include "battle/oNetplateau.h"
#include "network/NetMessageCheck.h"
#include "network/oNetPlayer.h"
#include "platform/core/Time.h"
#include "ui/dialogs/DialogIAplacing.h"
#include "ui/oInterfaceMulti.h"

namespace {

engine::RoomService& service() { return engine::RoomService::current(); }

// It returns nothing, so the checks below can log and leave in one statement, as in return
// drop(name, sender, reason).
void drop(const std::string& name, engine::RoomActor sender, const std::string& reason) {
    spdlog::warn("Online: dropped {} from player {}: {}", name, sender, reason);
}

// The online-only calls carry nothing; the others have the shapes of the local-network messages.
std::optional<std::string> shapeProblem(const std::string& name, const engine::RoomValues& args) {
    if (name == "RpcChkPlayerStatus" || name == "RpcHasLeftRoom")
        return args.empty() ? std::nullopt : std::optional<std::string>("fields where none belong");
    // The message check takes the local network's argument list, so each value is copied over in
    // its order. Text is tried first, then a 32-bit integer; one value of another type refuses the
    // whole call before the check sees it.
    engine::LanArguments fields;
    for (const engine::RoomValue& value : args) {
        if (const auto* text = std::get_if<std::string>(&value))
            fields.emplace_back(*text);
        else if (const auto* number = std::get_if<std::int32_t>(&value))
            fields.emplace_back(*number);
        else
            return "a field is neither a text nor a number";
    }
    return net_message::problem(name, fields);
}

// Both helpers throw when the index is past the end or the value has the other type. They are
// meant for arguments that have already passed shapeProblem, which receive runs before it
// dispatches.
const std::string& text(const engine::RoomValues& args, std::size_t i) { return std::get<std::string>(args.at(i)); }
int number(const engine::RoomValues& args, std::size_t i) { return std::get<std::int32_t>(args.at(i)); }

// The calls sent to all come back to their sender; every other call comes from the opponent only.
bool mayComeFromHere(const std::string& name) {
    // A new call that is sent to all must be named here too, or its sender would drop its own
    // copy.
    return name == "RpcSendUnitPlacement" || name == "RpcSendRevenge" || name == "RpcAccepRevenge";
}

}  // namespace

// The order of the tests matters. The battle comes first because dispatch and several receivers
// use it without testing it again, and the shape comes before any field is read. The sender is
// tested last: this device's own RpcSendAttackCell would be dropped here, while its own
// RpcSendUnitPlacement goes on to dispatch.
void oNetPlayer::receive(const std::string& name, engine::RoomActor sender, const engine::RoomValues& args) {
    if (!battle) return drop(name, sender, "no battle");
    if (auto problem = shapeProblem(name, args)) return drop(name, sender, *problem);
    if (sender == service().localActor() && !mayComeFromHere(name)) return drop(name, sender, "sent by this device");
    dispatch(name, sender, args);
}

// The position in this chain is a rule. Calls named above the test of over are handled whether or
// not the battle has ended, and the two rematch calls below it pass only at GameOver. A new battle
// call therefore belongs above that test.
void oNetPlayer::dispatch(const std::string& name, engine::RoomActor sender, const engine::RoomValues& args) {
    const bool over = battle->gameState == gameStateEnum::GameOver;
    if (name == "RpcSendPlayerInfo") {
        RpcSendPlayerInfo(text(args, 0), text(args, 1), number(args, 2));
    } else if (name == "RpcWhoBegins") {
        // Two conditions guard the first turn: it must come from the room's master, and the battle
        // must still admit one. The sender is tested first, so another player's call never reaches
        // the battle's own check.
        if (sender != service().masterActor()) return drop(name, sender, "not the master's");
        if (!battle->admitsFirstTurn(text(args, 0))) return drop(name, sender, "no first turn now");
        RpcWhoBegins(text(args, 0));
    } else if (name == "RpcSendUnitPlacement") {
        receivePlacement(sender, args);
    } else if (name == "RpcSendAttackCell") {
        receiveShot(sender, args);
    } else if (name == "RpcChkPlayerStatus") {
        RpcChkPlayerStatus();
    } else if (name == "RpcHasLeftRoom") {
        RpcHasLeftRoom();
    } else if (!over) {
        drop(name, sender, "the battle is not over");
    } else if (name == "RpcSendRevenge") {
        RpcSendRevenge();
    } else if (name == "RpcAccepRevenge") {
        RpcAccepRevenge();
    }
}

// This device's own placement comes back here as well, because it is sent to all. It skips both
// checks below and goes straight to the receiver.
void oNetPlayer::receivePlacement(engine::RoomActor sender, const engine::RoomValues& args) {
    const std::string& units = text(args, 1);
    const std::string& cells = text(args, 2);
    const std::string& orientation = text(args, 3);
    if (sender != service().localActor()) {
        // A repeat is dropped before its content is checked, so a second placement, even a bad
        // one, cannot end a battle whose first placement was accepted.
        if (battle->remoteUnitsOK) return drop("RpcSendUnitPlacement", sender, "placed already");
        // Dropping it would leave this player waiting for ever: the sender counts as gone.
        if (!battle->admitsPlacement(units, cells, orientation)) {
            spdlog::warn("Online: player {} sent a placement that breaks the rules", sender);
            battle->dropOpponent();
            return;
        }
    }
    RpcSendUnitPlacement(text(args, 0), units, cells, orientation);
}

void oNetPlayer::receiveShot(engine::RoomActor sender, const engine::RoomValues& args) {
    const std::string& tile = text(args, 0);
    const int card = number(args, 1);
    // The false given here is the same one RpcSendAttackCell passes to receiveAttack. The two must
    // stay equal, or the battle would admit one kind of shot and play another.
    if (!battle->admitsAttack(false, tile, card))
        return drop("RpcSendAttackCell", sender, "not a shot the battle allows now");
    RpcSendAttackCell(tile, card, number(args, 2), number(args, 3), number(args, 4));
}

void oNetPlayer::RpcSendPlayerInfo(const std::string& matchId, const std::string& nickname, int rank) {
    battle->SetOpponent(matchId, nickname, rank);
}

void oNetPlayer::RpcWhoBegins(const std::string& playerTrn) { battle->WhoBeginsRec(playerTrn); }

void oNetPlayer::RpcSendUnitPlacement(const std::string& matchId, const std::string& netDicoUnits,
                                      const std::string& netDicoCells, const std::string& netDicoOrientation) {
    // The other device may have placed before this one drew its boards: the cells must exist.
    if (battle->cellsListJ2.empty()) battle->drawPlateauWhenReady();
    battle->OpponentPlacementUnits(matchId, netDicoUnits, netDicoCells, netDicoOrientation);
}

void oNetPlayer::RpcSendAttackCell(const std::string& tile, int oPlayedCardId, int rndm1, int rndm2, int rndm3) {
    battle->receiveAttack(false, tile, oPlayedCardId, rndm1, rndm2, rndm3);
}

// Without a rematch interface the request is ignored with no log line, as in RpcAccepRevenge.
void oNetPlayer::RpcSendRevenge() {
    if (!rematch) return;
    rematch->callForRevenge();
    rematch->incomingRevengeReceived = true;
}

void oNetPlayer::RpcAccepRevenge() {
    if (rematch) rematch->loadRevenge();
}

// The value kept is the arrival time in seconds since the scene loaded, not a flag. It can be
// compared only with times taken in the same scene.
void oNetPlayer::RpcChkPlayerStatus() { battle->p2IsAlive = engine::Time::timeSinceLevelLoad(); }

// This can arrive in two ways: from CmdHasLeftRoom, or buffered from OnLeftRoom on the other
// device. A placing dialog still on screen is closed first, and then the battle's pending call is
// cancelled before the departure is reported.
void oNetPlayer::RpcHasLeftRoom() {
    if (DialogIAplacing* placing = DialogIAplacing::Instance.get(); placing && placing->isVisible()) placing->Close();
    battle->cancelInvokeLeft();
    battle->oppHasLeft();
}
