/*
 * Gives a network battle its notice that the opponent has left, and hands the shared end screen's
 * home and rematch buttons over to the network classes. Those buttons already exist, so they are
 * looked up by name under "EndGameCanvas", which therefore has to be built first. Handlers hold
 * engine refs and test them at each press, so a press on an emptied ref does nothing.
 */
#include "scenes/BattleSceneNetworkParts.h"

#include <functional>
#include <string>
#include <utility>

#include "battle/netplateau.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "scenes/BattleSceneDialogKit.h"
#include "scenes/BattleSceneParts.h"
#include "ui/BattleBackKey.h"
#include "ui/dialogs/DialogHasLeft.h"
#include "ui/interfaceMulti.h"

namespace battle_scene {

namespace {

using dialog_kit::Panel;

const engine::Color kOfferColour{255, 230, 120, 255};

std::string phrase(const std::string& name) { return engine::Engine::current().locale().get(name); }

// The end screen's button of that name runs `action` instead of the solo battle's.
engine::GameObject* rebind(const std::string& name, std::function<void()> action) {
    // Found through its canvas: the end screen itself is hidden until the battle ends.
    engine::GameObject* endCanvas = engine::GameObject::find("EndGameCanvas");
    // A missing canvas, button or Button component all end in a null result, and no handler is
    // changed.
    engine::GameObject* button = endCanvas ? endCanvas->findDescendant(name) : nullptr;
    engine::Button* control = button ? button->getComponent<engine::Button>() : nullptr;
    if (!control) return nullptr;
    // Listeners add up, so without this the solo action would run alongside the new one.
    control->onClick.removeAllListeners();
    control->onClick.addListener(clicking(std::move(action)));
    return button;
}

}  // namespace

void addHasLeftDialog(netplateau& m, engine::GameObject& canvas, const SoloGameDefinition::ButtonDialog& layout) {
    Panel p{};
    auto& dialog = dialog_kit::makeDialog<DialogHasLeft>(canvas, "DialogHasLeft", layout.frame, p);
    dialog.gameManager.reset(&m);
    dialog_kit::message(p, layout.message, phrase("oppHasLeft"));
    auto& ok = dialog_kit::okButton(p, "HasLeftOk", layout.ok, dialog_kit::closeOf<DialogHasLeft>());
    if (BattleBackKey::Instance) BattleBackKey::Instance->closingButtons.emplace_back(ok);
}

void bindNetworkEndScreen(netplateau& m, interfaceMulti& rematch, const LocalMultiGameDefinition::Rematch& layout) {
    rebind("home", [ref = engine::Ref<netplateau>(m)] {
        if (ref) ref->retrouMenu();
    });
    engine::GameObject* button = rebind("revanche", [ref = engine::Ref<interfaceMulti>(rematch)] {
        if (ref) ref->revanche();
    });
    // Home is already bound by now; without a rematch button there is nothing to hang the two
    // labels on.
    if (!button) return;
    m.boutonRevanche.reset(button);
    // Both labels take the same place on the button, so they start hidden and would overlap if
    // shown together. They ignore the pointer so that presses reach the button beneath.
    auto offer = [&](const std::string& name, const std::string& phraseName) {
        auto& text = kit::label(*button, name, layout.offer, phrase(phraseName), 30, kOfferColour);
        text.bold = true;
        text.raycastTarget = false;
        text.gameObject().setActive(false);
        return engine::Ref<engine::GameObject>(text.gameObject());
    };
    rematch.revengeBT = offer("revengeBT", "rematchOffer");
    rematch.revengeAnswer = offer("revengeAnswer", "rematchWaiting");
}

}  // namespace battle_scene
