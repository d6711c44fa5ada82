/*
 * Builds the battle against an opponent on the local network: the solo battle's boards, units,
 * cards and dialogs around a netplateau, plus a waiting dialog, a dialog for an opponent who has
 * left and a rematch offer. The entry that takes a Scene loads the definition and passes it to the
 * overload that does the building. There a context made first is handed from step to step, so the
 * order of the steps matters. The waiting dialog's buttons look up their target at the tap and
 * skip the call when it is gone.
 */
#include "scenes/LocalMultiGameScene.h"

#include <string>

#include "battle/IaPlayerNet.h"
#include "battle/ProjectileNetwork.h"
#include "battle/netplateau.h"
#include "platform/engine/Engine.h"
#include "platform/ui/InputField.h"
#include "scenes/BattleSceneDialogKit.h"
#include "scenes/BattleSceneNetworkParts.h"
#include "scenes/BattleSceneParts.h"
#include "scenes/LocalMultiNetwork.h"
#include "services/quillmoorAds.h"
#include "ui/dialogs/DialogWaitingForOpp.h"
#include "ui/interfaceMulti.h"

namespace {

using battle_scene::dialog_kit::kInk;
using battle_scene::dialog_kit::Panel;

const engine::Color kFieldColour{255, 252, 240, 255};
const engine::Color kHintColour{120, 112, 90, 255};
constexpr int kAddressLimit = 64;  // any host name and port fit

std::string phrase(const std::string& name) { return engine::Engine::current().locale().get(name); }

// The box carries the input field, and the typed text and the hint are two labels over the same
// area. The dialog keeps a reference to the field, through which the typed address can be read.
void addAddressField(DialogWaitingForOpp& dialog, engine::GameObject& panel, const kit::Place& place) {
    auto& box = kit::image(panel, "addressField", place, "", kFieldColour);
    auto& field = box.gameObject().addComponent<engine::InputField>();
    field.characterLimit = kAddressLimit;
    // Leaves 15 units free at each side and 6 above and below: a box of 400 by 60 gives a text
    // area of 370 by 48.
    const kit::Place inside{{0.5f, 0.5f}, {0, 0}, {place.size.x - 30, place.size.y - 12}};
    auto& typed = kit::label(box.gameObject(), "addressText", inside, "", 36, kInk, engine::TextAlign::Left);
    auto& hint = kit::label(box.gameObject(), "addressHint", inside, phrase("joinAddressHint"), 32, kHintColour,
                            engine::TextAlign::Left);
    field.textComponent = &typed;
    field.placeholder = &hint;
    dialog.addressField.reset(&field);
}

void addWaitingDialog(netplateau& m, engine::GameObject& canvas,
                      const LocalMultiGameDefinition::WaitingDialog& layout) {
    // makeDialog fills `p`, and the pieces below are built on its frame, so it has to run first.
    Panel p{};
    auto& dialog =
        battle_scene::dialog_kit::makeDialog<DialogWaitingForOpp>(canvas, "DialogWaitingForOpp", layout.frame, p);
    battle_scene::dialog_kit::message(p, layout.message, phrase("waitingForOpp"));
    auto& addresses = kit::label(*p.frame, "hostAddresses", layout.hostAddresses, "", 32, kInk);
    dialog.hostAddresses.reset(&addresses);
    // The prompt, field, button and refusal share this parent, so one setActive shows or hides
    // them together.
    auto& join = kit::fullScreen(*p.frame, "joinByAddress");
    kit::label(join, "joinPrompt", layout.joinPrompt, phrase("joinByAddress"), 32, kInk).raycastTarget = false;
    addAddressField(dialog, join, layout.addressField);
    kit::button(join, "joinButton", layout.join, "button_green", phrase("join"), battle_scene::clicking([] {
                    if (DialogWaitingForOpp::Instance) DialogWaitingForOpp::Instance->joinTyped();
                }));
    dialog.joinRefusal.reset(&kit::label(join, "joinRefusal", layout.joinRefusal, "", 30, kInk));
    dialog.joinPanel.reset(&join);
    battle_scene::dialog_kit::okButton(
        p, "waitingBack", layout.back,
        [ref = engine::Ref<netplateau>(m)] {
            if (ref) ref->retrouMenu();
        },
        "back", "button_grey");
    // The host's addresses and the joiner's controls both start hidden, leaving the waiting
    // message and the way back in view. The dialog already holds the references it needs to switch
    // either on.
    join.setActive(false);
    addresses.gameObject().setActive(false);
}

}  // namespace

void buildLocalMultiGameScene(engine::Scene&) {
    buildLocalMultiGameScene(LocalMultiGameDefinition::load(), LocalMultiGameParts{});
}

// The battle's parts in the order the solo battle builds them, with the network's additions
// before the layout, which fits the dialogs it finds.
void buildLocalMultiGameScene(const LocalMultiGameDefinition& definition, LocalMultiGameParts parts) {
    const SoloGameDefinition& battle = definition.battle;
    netplateau* made = nullptr;
    // Also writes the new netplateau into `made`, which the next line dereferences.
    battle_scene::Context ctx =
        battle_scene::makeNetworkBattleContext<netplateau, ProjectileNetwork>(definition.battle.camera, made);
    netplateau& m = *made;
    battle_scene::addBoards(ctx, battle.launchPoints);
    battle_scene::addUnits(ctx, battle);
    // The projectile comes from the local data, while the launch points, units and interface come
    // from the shared battle.
    battle_scene::addEffects(ctx, definition.projectile);
    battle_scene::addInterface(ctx, battle.interface);
    battle_scene::addCards(ctx);
    battle_scene::addDialogs(ctx, battle.dialogs);
    battle_scene::addHasLeftDialog(m, *ctx.dialogs, definition.DialogHasLeft);
    addWaitingDialog(m, *ctx.dialogs, definition.DialogWaitingForOpp);
    // Leaving covers everything, the waiting dialog too.
    if (engine::GameObject* retour = ctx.dialogs->findChild("DialogRetour")) retour->setAsLastSibling();
    battle_scene::addEndScreen(ctx);
    battle_scene::addRankPopup(ctx, battle.dialogs.RankChange);
    battle_scene::addSound(ctx);
    battle_scene::addLayout(ctx, battle);
    engine::createGameObject("IaPlayerNet").addComponent<IaPlayerNet>();
    auto& rematch = engine::createGameObject("interfaceMulti").addComponent<interfaceMulti>();
    // Ties the end screen to the rematch object, so it comes after both are made.
    battle_scene::bindNetworkEndScreen(m, rematch, definition.rematch);
    engine::createGameObject("quillmoorAds").addComponent<quillmoorAds>().isInLocalMultiGame = true;
    // The network comes last, when the boards, dialogs and end screen are in place. With
    // parts.network off, the scene is built without this step.
    if (parts.network) battle_scene::addLocalNetwork(m);
}
