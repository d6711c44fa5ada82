#pragma once
// The parts of a battle scene, built in order by the scene builder. Each part creates its
// objects with the names the game looks up and wires them into the battle manager.
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"

class plateau;
class IaPlayer;

namespace battle_scene {

struct Context {
    engine::Ref<plateau> manager;
    engine::Ref<engine::GameObject> camera;
    engine::Ref<engine::GameObject> canvas;      // the battle interface
    engine::Ref<engine::GameObject> dialogs;     // the canvas of dialogs, above the interface
    engine::Ref<IaPlayer> opponent;
};

Context makeManagerAndCamera(const nlohmann::json& data);
void addBoards(Context& ctx, const nlohmann::json& data);
void addUnits(Context& ctx, const nlohmann::json& data);
void addEffects(Context& ctx, const nlohmann::json& data);
void addComputerOpponent(Context& ctx, const nlohmann::json& data);
void addInterface(Context& ctx, const nlohmann::json& data);
void addDialogs(Context& ctx);
void addTutorial(Context& ctx, const nlohmann::json& data);
void addSound(Context& ctx);

}  // namespace battle_scene
