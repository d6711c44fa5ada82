#pragma once
// The parts of a battle scene, built in order by the scene builder. Each part creates its
// objects with the names the game looks up and wires them into the battle manager.
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "scenes/SoloGameDefinition.h"

class GamePlateauManager;
class IaPlayer;
class Projectile;

namespace battle_scene {

struct Context {
    engine::Ref<GamePlateauManager> manager;
    engine::Ref<engine::GameObject> camera;
    engine::Ref<engine::GameObject> canvas;   // the battle interface
    engine::Ref<engine::GameObject> dialogs;  // the canvas of dialogs, above the interface
    engine::Ref<IaPlayer> opponent;
    // What each mode binds: the placement's start button and the back control.
    std::function<void()> start, back;
    // The "yes" of the question asked before leaving a battle that costs experience; without it
    // the scene has no such question.
    std::function<void()> confirmQuit;
    engine::Ref<engine::Text> quitCost;       // the cost shown in that question, made with it
    std::string placingPhrase = "aiPlacing";  // shown while the opponent places its units
    // The shell's flight, on the shell template's object.
    std::function<Projectile&(engine::GameObject&)> addShellFlight;
};

// The manager is made by `addManager` on the object "GameManager".
Context makeManagerAndCamera(const SoloGameDefinition::Camera& camera,
                             const std::function<GamePlateauManager&(engine::GameObject&)>& addManager);
void addBoards(Context& ctx, const SoloGameDefinition::LaunchPoints& launchPoints);
void addUnits(Context& ctx, const SoloGameDefinition& definition);
void addEffects(Context& ctx, const SoloGameDefinition::Projectile& projectile);
void addComputerOpponent(Context& ctx);
void addInterface(Context& ctx, const SoloGameDefinition::Interface& layout);
void addDialogs(Context& ctx, const SoloGameDefinition::Dialogs& layout);
// The battle interface component with its music and the end-of-match screen it fills.
void addEndScreen(Context& ctx);
void addRankPopup(Context& ctx, const SoloGameDefinition::RankPopup& layout);
// The help button goes on the interface's canvas, so the interface comes first.
void addTutorial(Context& ctx, const SoloGameDefinition& definition);
void addSound(Context& ctx);
// The card effects' flying objects, the card button and list, and the computer's decks; after
// the interface, whose canvas holds the buttons.
void addCards(Context& ctx);
// Last: it arranges what the other parts made, now and whenever the window changes.
void addLayout(Context& ctx, const SoloGameDefinition& definition);
// A button handler that clicks first, so that every button of the battle answers its press.
std::function<void()> clicking(std::function<void()> onClick);

}  // namespace battle_scene
