// The home dialogs that explain: experience, coins and MP, the ranks with their daily rewards,
// and the weekly key chests with what each may hold.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/HomeDialogKit.h"
#include "services/WeeklyRewardManager.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogHebdo.h"
#include "ui/dialogs/DialogInfoGold.h"
#include "ui/dialogs/DialogInfoMP.h"
#include "ui/dialogs/DialogInfoXP.h"
#include "ui/dialogs/DialogRanks.h"

namespace home_dialogs {

namespace {

const engine::Vec2 kInfoPanel{880, 520};
// Indexed by rank, 0 to 5, like the rank_0 to rank_5 badges and the home screen's reward labels.
const char* const kRankPhrases[6] = {"Second lieutenant", "Lieutenant", "Captain", "Commandant", "Colonel", "General"};

template <class D>
void addInfoDialog(engine::GameObject& canvas, const std::string& name, const std::string& icon) {
    // `name` is more than the object's name: with "Title" and "Text" added it is also the phrase
    // to look up. For DialogInfoXP these are DialogInfoXPTitle and DialogInfoXPText, so renaming
    // the dialog means renaming its phrases.
    const Frame frame = addFrame(canvas, name, kInfoPanel, name + "Title");
    kit::image(frame.panel, name + "Icon", {{0.5f, 0.5f}, {-310, 30}, {140, 140}}, icon).preserveAspect = true;
    text(frame.panel, name + "Text", {{0.5f, 0.5f}, {80, 30}, {580, 230}}, phrase(name + "Text"), 32,
         engine::TextAlign::Left);
    // Ok and the cross do the same thing, and both find the dialog of class D at the click, so
    // they can be built before attach.
    dialogButton(frame.panel, name + "Ok", {{0.5f, 0.5f}, {0, -170}, {280, 96}}, "button_green", "ok", closeDialog<D>);
    closeCross(frame, name + "Close", closeDialog<D>);
    attach<D>(frame);
}

// The six ranks in two rows of three: badge, name and the range of the daily reward, which the
// home screen writes into the labels it is given.
void addRankCell(engine::GameObject& panel, HomeManager* home, int rank) {
    // Rank 4 falls in row 1, column 1, which puts the middle of its cell at x 0, y -190. Rank 0 is
    // at -290, 60.
    const int row = rank / 3, column = rank % 3;
    const float x = 290 * static_cast<float>(column - 1);
    const float y = 60 - 250 * static_cast<float>(row);
    const std::string id = std::to_string(rank);
    kit::image(panel, "rankBadge" + id, {{0.5f, 0.5f}, {x, y + 50}, {104, 104}}, "rank_" + id).preserveAspect = true;
    text(panel, "rankName" + id, {{0.5f, 0.5f}, {x, y - 30}, {270, 50}}, phrase(kRankPhrases[rank]), 30).bold = true;
    kit::image(panel, "rankCoin" + id, {{0.5f, 0.5f}, {x - 95, y - 80}, {40, 40}}, "icon_coin").preserveAspect = true;
    auto& reward = text(panel, "rankReward" + id, {{0.5f, 0.5f}, {x + 25, y - 80}, {190, 46}}, "", 30);
    // The label is built empty and handed over by rank. Without a home screen the cell still shows
    // its badge, name and coin, but the reward stays blank.
    if (home) home->rewardTxt[static_cast<std::size_t>(rank)].reset(&reward);
}

void addRanksDialog(engine::GameObject& canvas) {
    const Frame frame = addFrame(canvas, "DialogRanks", {960, 760}, "ranksTitle");
    text(frame.panel, "ranksSubtitle", {{0.5f, 1}, {0, -160}, {760, 50}}, phrase("ranksSubtitle"), 32);
    // One search serves all six cells, and null is a valid result that addRankCell tests for.
    HomeManager* home = findInScene<HomeManager>(canvas);
    for (int rank = 0; rank < 6; ++rank) addRankCell(frame.panel, home, rank);
    closeCross(frame, "ranksClose", closeDialog<DialogRanks>);
    attach<DialogRanks>(frame);
}

int keyCost(const WeeklyRewardManager& weekly, int chest) {
    // Any chest other than 0 or 1 takes the third cost, so the caller must keep to 0, 1 and 2.
    return chest == 0 ? weekly.coffre1 : chest == 1 ? weekly.coffre2 : weekly.coffre3;
}

// A line of a chest's column: an icon and its text.
engine::Text& chestLine(engine::GameObject& panel, const std::string& name, float x, float y, const std::string& icon) {
    kit::image(panel, name + "Icon", {{0.5f, 0.5f}, {x - 100, y}, {44, 44}}, icon).preserveAspect = true;
    // The label is handed back so that the caller can fill it at once, as with the key cost, or
    // store it in the dialog for later. Its left edge is at x - 70, just right of the icon, which
    // ends at x - 78.
    return text(panel, name, {{0.5f, 0.5f}, {x + 25, y}, {190, 46}}, "", 30);
}

// Chest k costs its keys and holds coins; chests 1 and 2 also hold experience.
void addChestColumn(engine::GameObject& panel, DialogHebdo& dialog, const WeeklyRewardManager* weekly, int chest) {
    const float x = 290 * static_cast<float>(chest - 1);
    const std::string id = std::to_string(chest);
    kit::image(panel, "hebdoChest" + id, {{0.5f, 0.5f}, {x, 90}, {170, 150}}, "dialog_chest_" + id).preserveAspect =
        true;
    auto& cost = chestLine(panel, "hebdoKeys" + id, x, -15, "icon_key");
    // The cost is read once, while the dialog is built: a later change of the manager's values
    // does not reach this label. Without a manager the line stays empty.
    if (weekly) cost.text = std::to_string(keyCost(*weekly, chest));
    cost.bold = true;
    // Slots 0 to 2 of hebdoTxt are the coins of chests 0 to 2.
    dialog.hebdoTxt[static_cast<std::size_t>(chest)] = &chestLine(panel, "hebdoCoins" + id, x, -80, "icon_coin");
    // Experience goes in the slots after the coins: chest 1 in slot 3 and chest 2 in slot 4. Chest
    // 0 has to be left out, as 0 + 2 is the slot of chest 2's coins.
    if (chest > 0)
        dialog.hebdoTxt[static_cast<std::size_t>(chest) + 2] = &chestLine(panel, "hebdoXp" + id, x, -145, "dialog_xp");
}

void addWeeklyDialog(engine::GameObject& canvas) {
    const Frame frame = addFrame(canvas, "DialogHebdo", {960, 700}, "hebdoTitle");
    text(frame.panel, "hebdoSubtitle", {{0.5f, 1}, {0, -160}, {800, 60}}, phrase("hebdoSubtitle"), 30);
    // Attached before the columns, unlike in the other dialogs here, because addChestColumn stores
    // its labels in the component.
    auto& dialog = attach<DialogHebdo>(frame);
    WeeklyRewardManager* weekly = findInScene<WeeklyRewardManager>(canvas);
    dialog.tdmi = weekly;
    for (int chest = 0; chest < 3; ++chest) addChestColumn(frame.panel, dialog, weekly, chest);
    // Anchored to the panel's bottom edge: its top is at -212 from the centre, below the lowest
    // chest line, which ends at -168.
    dialogButton(frame.panel, "hebdoOk", {{0.5f, 0}, {0, 90}, {280, 96}}, "button_green", "ok",
                 closeDialog<DialogHebdo>);
    closeCross(frame, "hebdoClose", closeDialog<DialogHebdo>);
}

}  // namespace

void addInfoDialogs(engine::GameObject& canvas) {
    addInfoDialog<DialogInfoXP>(canvas, "DialogInfoXP", "dialog_xp");
    addInfoDialog<DialogInfoGold>(canvas, "DialogInfoGold", "icon_coin");
    addInfoDialog<DialogInfoMP>(canvas, "DialogInfoMP", "icon_mp");
    addRanksDialog(canvas);
    addWeeklyDialog(canvas);
}

}  // namespace home_dialogs
