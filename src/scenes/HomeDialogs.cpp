// The home dialogs that lead into a battle mode: the computer's level, hosting or joining a
// local-network game, and the MP that the online mode lacks.
#include "scenes/HomeDialogs.h"

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/HomeDialogKit.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogAddMp.h"
#include "ui/dialogs/DialogIA.h"
#include "ui/dialogs/DialogLocalMulti.h"

namespace home_dialogs {

namespace {

const engine::Vec2 kLevelButton{340, 100};
// The index is the level that startSolo passes on, so the phrases and the sprites must keep the
// same order.
const char* const kLevelPhrases[3] = {"AI_Easy", "AI_Normal", "AI_Hard"};
const char* const kLevelSprites[3] = {"button_green", "button_blue", "button_red"};

// Writes the level (and whether cards are played) into the cross-scene record, then loads the battle.
void startSolo(int level, bool cards) {
    // Looked up at the click, not when the button is built, because no Instance is registered
    // while the builders run. Without a home screen nothing is recorded or loaded.
    HomeManager* home = HomeManager::Instance.get();
    if (!home) return;
    if (cards)
        home->GotoP1vsAISceneWcards(level);
    else
        home->GotoP1vsAIScene(level);
    home->LoadScene("SoloGame");
}

void addLevelColumn(engine::GameObject& panel, bool cards, float x) {
    // The prefix keeps the two columns' object names apart: iaPlain0 to iaPlain2 and iaCards0 to
    // iaCards2.
    const std::string column = cards ? "iaCards" : "iaPlain";
    text(panel, column + "Header", {{0.5f, 0.5f}, {x, 150}, {390, 70}}, phrase(cards ? "withCards" : "withoutCards"),
         40)
        .bold = true;
    for (int level = 0; level < 3; ++level) {
        // The rows stand at y 50, -75 and -200: a step of 125 for buttons 100 high leaves 25
        // between them.
        const kit::Place place{{0.5f, 0.5f}, {x, 50 - 125 * static_cast<float>(level)}, kLevelButton};
        const auto slot = static_cast<std::size_t>(level);
        // The level and the card choice are copied into the action, since the loop's variable is
        // gone by the time of a click.
        dialogButton(panel, column + std::to_string(level), place, kLevelSprites[slot], kLevelPhrases[slot],
                     [level, cards] { startSolo(level, cards); });
    }
}

void addLevelDialog(engine::GameObject& canvas) {
    const Frame frame = addFrame(canvas, "DialogIA", {920, 660}, "chooseLevel");
    // Centres at -215 and 215 with headers 390 wide leave 40 between the columns, and 50 between
    // each column and the edge of the 920 panel.
    addLevelColumn(frame.panel, false, -215);
    addLevelColumn(frame.panel, true, 215);
    // The cross can be wired before attach adds the DialogIA component, because closeDialog reads
    // the Instance only when it is clicked.
    closeCross(frame, "iaClose", closeDialog<DialogIA>);
    attach<DialogIA>(frame);
}

// hostClient is 1 for the host and 0 for the player who joins, as the two buttons of
// addLocalDialog pass it. It is handed to the home screen before the scene is loaded, in the same
// order as startSolo.
void startLocal(int hostClient) {
    HomeManager* home = HomeManager::Instance.get();
    if (!home) return;
    home->GotoLocalP1vsP2Scene(hostClient);
    home->LoadScene("localMultiGame");
}

void addLocalDialog(engine::GameObject& canvas) {
    const Frame frame = addFrame(canvas, "DialogLocalMulti", {860, 500}, "localTitle");
    text(frame.panel, "localMessage", {{0.5f, 0.5f}, {0, 35}, {700, 130}}, phrase("localMessage"), 36);
    dialogButton(frame.panel, "lmHost", kLeftAction, "button_green", "localHost", [] { startLocal(1); });
    dialogButton(frame.panel, "lmJoin", kRightAction, "button_blue", "localJoin", [] { startLocal(0); });
    closeCross(frame, "lmClose", closeDialog<DialogLocalMulti>);
    attach<DialogLocalMulti>(frame);
}

void addMissingMpDialog(engine::GameObject& canvas) {
    const Frame frame = addFrame(canvas, "DialogAddMp", {860, 500}, "addMpTitle");
    // The icon's right edge is at -245 and the message's left edge at -210, so the left-aligned
    // text starts 35 clear of it.
    kit::image(frame.panel, "addMpIcon", {{0.5f, 0.5f}, {-300, 35}, {110, 110}}, "icon_mp").preserveAspect = true;
    text(frame.panel, "addMpMessage", {{0.5f, 0.5f}, {70, 35}, {560, 150}}, phrase("addMpMessage"), 34,
         engine::TextAlign::Left);
    // The dialog is closed before the shop is asked for. Each step has its own test, so a missing
    // dialog does not stop the way to the shop.
    dialogButton(frame.panel, "addMpShop", kLeftAction, "button_green", "addMpGet", [] {
        closeDialog<DialogAddMp>();
        if (HomeManager::Instance) HomeManager::Instance->GotoShop();
    });
    dialogButton(frame.panel, "addMpClose", kRightAction, "button_grey", "close", closeDialog<DialogAddMp>);
    attach<DialogAddMp>(frame);
}

}  // namespace

// These three reach the HomeManager only through Instance at a click, so they need no such
// component in the scene while they are built.
void addModeDialogs(engine::GameObject& canvas) {
    addLevelDialog(canvas);
    addLocalDialog(canvas);
    addMissingMpDialog(canvas);
}

}  // namespace home_dialogs

// The HomeManager and the WeeklyRewardManager should already be in the scene here: the information
// and player builders search for them once and hand over their labels and field at that moment. A
// component added later would not receive them.
void addHomeDialogs(engine::GameObject& canvas) {
    home_dialogs::addModeDialogs(canvas);
    home_dialogs::addInfoDialogs(canvas);
    home_dialogs::addPlayerDialogs(canvas);
    home_dialogs::addServiceDialogs(canvas);
}
