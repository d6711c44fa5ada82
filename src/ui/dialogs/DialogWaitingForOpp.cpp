/*
 * Opens itself when the scene starts and then follows one of two paths. A host refreshes its list
 * of addresses every second; a joining device gets the address panel after three seconds. Both run
 * as invokables scheduled by name, and Close() cancels both before the delayed hiding. joinTyped()
 * passes the typed text to the network manager and reports a refusal in the dialog, which it does
 * not close.
 */
#include "ui/dialogs/DialogWaitingForOpp.h"

#include <spdlog/spdlog.h>

#include "network/NetwrkManagerCustom.h"
#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/net/LanSession.h"
#include "records/PersistentManagerScript.h"
#include "ui/dialogs/DialogMainCode.h"

namespace {

constexpr double kHideDelay = 0.5;
// Repeating the refresh replaces the default port with the real one when the two differ.
constexpr double kAddressRefresh = 1.0;  // the host's port is known once it listens
const engine::Color kRefusalRed{220, 30, 30, 255};

std::string phrase(const std::string& name) { return engine::Engine::current().locale().get(name); }

}  // namespace

void DialogWaitingForOpp::awake() {
    engine::registerNewest(Instance, *this);
    // The names bound here must match the strings given to invoke, invokeRepeating and
    // cancelInvoke.
    bindInvokable("offerJoinByAddress", &DialogWaitingForOpp::offerJoinByAddress);
    bindInvokable("showHostAddresses", &DialogWaitingForOpp::showHostAddresses);
}

// Up when the scene opens: nothing else shows it.
void DialogWaitingForOpp::start() {
    Dialog::start();
    Show();
    if (joinPanel) joinPanel->setActive(false);
    // Stays hidden until showHostAddresses() has filled its text.
    if (hostAddresses) hostAddresses->gameObject().setActive(false);
    if (PersistentManagerScript::get().startGameAsHost)
        invokeRepeating("showHostAddresses", 0, kAddressRefresh);
    else
        invoke("offerJoinByAddress", kJoinOfferDelay);
}

void DialogWaitingForOpp::Show() {
    _isVisible = true;
    gameObject().setActive(true);
    DialogMainCode::Show(DialogBox.get(), ShowAnimation, animationController, dialogAnim.get());
}

void DialogWaitingForOpp::Close() {
    _isVisible = false;
    // Only one of the two was scheduled in start(), but cancelling both spares Close() from
    // knowing the role. Left running, the refresh would go on each second behind the closed
    // dialog.
    cancelInvoke("offerJoinByAddress");
    cancelInvoke("showHostAddresses");
    DialogMainCode::Close(DialogBox.get(), CloseAnimation, animationController, dialogAnim.get());
    finishClose(hideAfterClose());
}

engine::Task DialogWaitingForOpp::hideAfterClose() {
    co_await engine::wait(kHideDelay);
    hideBoxUnlessShown();
}

void DialogWaitingForOpp::offerJoinByAddress() {
    // The offer makes sense only while the dialog is still waiting for an opponent.
    if (!_isVisible || !joinPanel) return;
    joinPanel->setActive(true);
}

void DialogWaitingForOpp::showHostAddresses() {
    if (!hostAddresses) return;
    // Before the network manager exists nothing listens: the port is the one it will take.
    const std::uint16_t listening = NetwrkManagerCustom::Instance ? engine::LanSession::current().listeningPort() : 0;
    // A listening port of 0 means none is open yet, so the default game port is shown.
    const std::uint16_t port = listening != 0 ? listening : engine::LanSessionSettings::kDefaultGamePort;
    std::string lines;
    // The line break goes before every address but the first: two addresses give two lines with no
    // empty one at the end. An empty result shows the hostNoAddress phrase instead.
    for (const std::string& address : engine::localIPv4Addresses())
        lines += (lines.empty() ? "" : "\n") + address + ":" + std::to_string(port);
    hostAddresses->text = phrase("hostAddresses") + "\n" + (lines.empty() ? phrase("hostNoAddress") : lines);
    hostAddresses->gameObject().setActive(true);
}

void DialogWaitingForOpp::joinTyped() {
    const std::string typed = addressField ? addressField->text() : "";
    // Without a network manager nothing is joined and accepted is false, so the refusal text
    // appears as it does for a rejected address.
    const bool accepted = NetwrkManagerCustom::Instance && NetwrkManagerCustom::Instance->joinAddress(typed);
    if (!NetwrkManagerCustom::Instance) spdlog::debug("LAN: no network manager, join of {} dropped", typed);
    if (!joinRefusal) return;
    // An accepted address clears the refusal left by an earlier attempt.
    joinRefusal->text = accepted ? "" : phrase("joinAddressInvalid");
    joinRefusal->color = kRefusalRed;
}
