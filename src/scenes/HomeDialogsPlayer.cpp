// The home dialogs about the player: the nickname entry and the profile with the statistics.
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "progression/profil.h"
#include "scenes/HomeDialogKit.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogProfil.h"
#include "ui/dialogs/DialogPseudo.h"

namespace home_dialogs {

namespace {

const engine::Color kFieldColour{255, 252, 240, 255};
const engine::Color kHintColour{120, 112, 90, 255};
// Long enough to show a refusal of a paste that is too long, short enough to bound what is kept.
constexpr int kFieldLimit = 64;

engine::InputField& addNicknameField(engine::GameObject& panel) {
    auto& box = kit::image(panel, "InputNickname", {{0.5f, 0.5f}, {0, 20}, {640, 96}}, "", kFieldColour);
    auto& field = box.gameObject().addComponent<engine::InputField>();
    field.characterLimit = kFieldLimit;
    // The typed text and the hint share one place, so the hint stands exactly where the typing
    // appears. At 600 wide in a box of 640, both keep 20 clear on each side.
    auto& typed =
        text(box.gameObject(), "nicknameText", {{0.5f, 0.5f}, {0, 0}, {600, 80}}, "", 40, engine::TextAlign::Left);
    auto& hint = text(box.gameObject(), "nicknameHint", {{0.5f, 0.5f}, {0, 0}, {600, 80}}, phrase("pseudoHint"), 36,
                      engine::TextAlign::Left);
    hint.color = kHintColour;
    // The field works on these two labels, which are children of its own box and so stay with it.
    field.textComponent = &typed;
    field.placeholder = &hint;
    return field;
}

void addNicknameDialog(engine::GameObject& canvas) {
    const Frame frame = addFrame(canvas, "DialogPseudo", {860, 540}, "pseudoTitle");
    text(frame.panel, "pseudoPrompt", {{0.5f, 0.5f}, {0, 125}, {720, 60}}, phrase("pseudoPrompt"), 32);
    engine::InputField& field = addNicknameField(frame.panel);
    auto& refusal = text(frame.panel, "pseudoRefusal", {{0.5f, 0.5f}, {0, -75}, {740, 70}}, "", 28);
    refusal.color = kRefusal;
    // Ok only asks the home screen to apply the nickname; it does not close the dialog itself.
    // This dialog is also built without a cross, so neither way of closing is wired here.
    dialogButton(frame.panel, "pseudoOk", {{0.5f, 0.5f}, {0, -185}, {280, 96}}, "button_green", "ok", [] {
        if (HomeManager::Instance) HomeManager::Instance->ApplyNickName();
    });
    auto& dialog = attach<DialogPseudo>(frame);
    // The label starts empty and is shared: the dialog holds it as its refusal text, and the
    // listener below clears it.
    dialog.refusalText = &refusal;
    // A refusal speaks of the text it was given: editing that text takes it away.
    field.onValueChanged.addListener([label = engine::Ref<engine::Text>(&refusal)](const std::string&) {
        // Only the words are removed. The label stays in place, ready for the next refusal, and
        // the Ref is tested because the listener runs long after this builder has returned.
        if (label) label->text.clear();
    });
    // The home screen is found by searching the scene, as its Instance is not registered yet.
    // Without one the dialog is still built, but no one is given the field.
    if (auto* home = findInScene<HomeManager>(canvas)) home->InputNickname = &field;
}

// Captions pass their phrase as content, while figures leave it empty and are kept by the profile,
// which holds their labels.
engine::Text& statistic(engine::GameObject& panel, const std::string& name, float x, float y, float width,
                        const std::string& content = "", engine::TextAlign align = engine::TextAlign::Center) {
    return text(panel, name, {{0.5f, 0.5f}, {x, y}, {width, 52}}, content, 30, align);
}

// Wins and losses per mode under their column headers, and the battles played above them.
void addStatistics(engine::GameObject& panel, progression::profil& profile) {
    // The middles of three columns shared by the headers and the rows, so that each figure stands
    // under its header. With the widths used below, the captions end at 65, where the wins begin,
    // and the losses run from 230 to 390.
    constexpr float kLabelX = -70, kWinsX = 140, kLossesX = 310;
    statistic(panel, "profilPlayedLabel", 5, 95, 420, phrase("profilPlayed"), engine::TextAlign::Left);
    profile.PartiesJouees = &statistic(panel, "PartiesJouees", kLossesX, 95, 160);
    profile.PartiesJouees->bold = true;
    statistic(panel, "profilWins", kWinsX, 25, 150, phrase("profilWins")).bold = true;
    statistic(panel, "profilLosses", kLossesX, 25, 160, phrase("profilLosses")).bold = true;
    // The row points at the profile's own Ref fields, so the loop can store each new label
    // straight into them. The pointers are used only during this call, while `profile` is
    // certainly alive.
    struct Row {
        const char* phrase;
        engine::Ref<engine::Text>* wins;
        engine::Ref<engine::Text>* losses;
    };
    // Fields without a suffix count battles against the computer, ML those on the local network
    // and MO those online. The phrase also begins the names of the row's labels, as in
    // profilComputerWins.
    const Row rows[] = {{"profilComputer", &profile.Victoires, &profile.Defaites},
                        {"profilLocal", &profile.VictoiresML, &profile.DefaitesML},
                        {"profilOnline", &profile.VictoiresMO, &profile.DefaitesMO}};
    float y = -40;
    for (const Row& row : rows) {
        statistic(panel, row.phrase, kLabelX, y, 270, phrase(row.phrase), engine::TextAlign::Left);
        *row.wins = &statistic(panel, std::string(row.phrase) + "Wins", kWinsX, y, 150);
        *row.losses = &statistic(panel, std::string(row.phrase) + "Losses", kLossesX, y, 160);
        // The rows stand at -40, -102 and -164: 62 apart and 52 high, so 10 remains between them.
        y -= 62;
    }
}

void addProfileDialog(engine::GameObject& canvas) {
    const Frame frame = addFrame(canvas, "DialogProfil", {960, 720}, "profilTitle");
    // The profile component sits on the outer object, beside DialogProfil, and not in the box that
    // attach hides.
    auto& profile = frame.object.addComponent<progression::profil>();
    // rank_0 is only the first picture: the image is handed to the profile as rankLevel, next to
    // the rank's name, which starts empty.
    auto& badge = kit::image(frame.panel, "profilRank", {{0.5f, 0.5f}, {-310, 110}, {170, 170}}, "rank_0");
    badge.preserveAspect = true;
    profile.rankLevel = &badge;
    profile.GradeActuel = &text(frame.panel, "GradeActuel", {{0.5f, 0.5f}, {-310, -5}, {250, 56}}, "", 32);
    profile.GradeActuel->bold = true;
    auto& name = text(frame.panel, "profilNickname", {{0.5f, 0.5f}, {130, 165}, {560, 70}}, "", 44);
    name.bold = true;
    profile.nickNameAffiche = &name;
    addStatistics(frame.panel, profile);
    // Anchored to the bottom edge, the button's top is at -197 from the centre, just under the
    // last row of figures, which ends at -190. A fourth row would run into it.
    dialogButton(frame.panel, "profilLeaderboard", {{0.5f, 0}, {0, 115}, {380, 96}}, "button_blue", "profilLeaderboard",
                 [ref = engine::Ref<progression::profil>(&profile)] {
                     // The action keeps a Ref and tests it, since the click comes after this
                     // builder has returned and the profile may be gone by then.
                     if (ref) ref->LeaderboardBtn();
                 });
    closeCross(frame, "profilClose", closeDialog<DialogProfil>);
    attach<DialogProfil>(frame);
}

}  // namespace

void addPlayerDialogs(engine::GameObject& canvas) {
    addNicknameDialog(canvas);
    addProfileDialog(canvas);
}

}  // namespace home_dialogs
