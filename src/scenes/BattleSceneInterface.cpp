// The battle interface: banner, insignia, status strips, buttons and the your-turn panel.
#include <string>

#include "battle/IaPlayer.h"
#include "battle/plateau.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/BattleSceneParts.h"
#include "scenes/SceneData.h"
#include "scenes/SceneKit.h"

namespace battle_scene {

namespace {

std::string phrase(const std::string& name) { return engine::Engine::current().locale().get(name); }

kit::Place place(const nlohmann::json& layout, const char* key, kit::Place fallback) {
    const auto& node = scenedata::child(layout, key);
    return {scenedata::vec2(node, "anchor", fallback.anchor), scenedata::vec2(node, "position", fallback.position),
            scenedata::vec2(node, "size", fallback.size)};
}

engine::Ref<engine::GameObject> ref(engine::Component& c) { return engine::Ref<engine::GameObject>(c.gameObject()); }

void addBanner(plateau& m, engine::GameObject& canvas, const nlohmann::json& layout) {
    const kit::Place banner = place(layout, "banner", {{0.5f, 1}, {0, -70}, {820, 100}});
    auto& bg = kit::image(canvas, "gameStateBg", banner, "banner");
    m.gameStateBg.reset(&bg);
    auto& text = kit::label(bg.gameObject(), "gameStateText", {{0.5f, 0.5f}, {0, 0}, banner.size}, "", 44);
    text.bold = true;
    m.gameStateText.reset(&text);
    for (int r = 0; r < 6; ++r) m.rankList.push_back(engine::SpriteLibrary::get("rank_" + std::to_string(r)));
    m.player1Img = ref(kit::image(canvas, "player1Img", place(layout, "insigniaJ1", {{0.5f, 1}, {-500, -70}, {110, 110}}),
                                  "rank_0"));
    m.player2Img = ref(kit::image(canvas, "player2Img", place(layout, "insigniaJ2", {{0.5f, 1}, {500, -70}, {110, 110}}),
                                  "rank_0"));
}

// One column per side: the turn indicator, then an icon per unit kind (red once destroyed).
void addStatusStrip(engine::GameObject& canvas, const nlohmann::json& node, const std::string& suffix,
                    std::array<engine::Ref<engine::GameObject>*, 7> fields) {
    const engine::Vec2 anchor = scenedata::vec2(node, "anchor", {0, 0.5f});
    engine::Vec2 at = scenedata::vec2(node, "position", {70, 260});
    const float step = scenedata::number(node, "step", -60);
    const engine::Vec2 iconSize = scenedata::vec2(node, "size", {84, 42});
    const char* icons[7] = {"icon_radar", "icon_vbl", "icon_vtb", "icon_truck", "icon_tank", "icon_rl", "icon_cannon"};
    const char* names[7] = {"radar", "uneCase", "deuxCases1", "deuxCases2", "troisCases1", "troisCases2", "cinqCases"};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const engine::Vec2 size = i == 0 ? engine::Vec2{iconSize.y, iconSize.y} : iconSize;
        auto& img = kit::image(canvas, std::string(names[i]) + suffix, {anchor, at, size}, icons[i]);
        *fields[i] = ref(img);
        at.y += step;
    }
}

void addButtons(plateau& m, engine::GameObject& canvas, const nlohmann::json& layout) {
    auto call = [ref = engine::Ref<plateau>(m)](void (plateau::*op)()) {
        return [ref, op] {
            if (ref) (ref.get()->*op)();
        };
    };
    m.boutonSave = ref(kit::button(canvas, "boutonSave", place(layout, "boutonSave", {{0, 0}, {190, 80}, {300, 100}}),
                                   "button_grey", phrase("save"), call(&plateau::savePositions)));
    m.boutonRecup = ref(kit::button(canvas, "boutonRecup",
                                    place(layout, "boutonRecup", {{0, 0}, {510, 80}, {300, 100}}), "button_blue",
                                    phrase("restore"), call(&plateau::recupPos)));
    m.boutonStart = ref(kit::button(canvas, "boutonStart",
                                    place(layout, "boutonStart", {{1, 0}, {-200, 80}, {320, 110}}), "button_green",
                                    phrase("start"), call(&plateau::demarrer)));
    m.boutonRetour = ref(kit::button(canvas, "boutonRetour",
                                     place(layout, "boutonRetour", {{0, 1}, {70, -70}, {96, 96}}), "icon_back", "",
                                     call(&plateau::retrouMenu)));
    // Shown once both boards exist.
    for (auto* b : {&m.boutonSave, &m.boutonRecup, &m.boutonStart}) (*b)->setActive(false);
    m.boutonSave->getComponent<engine::Image>()->color = {83, 169, 255, 255};
}

void addYourTurnPanel(plateau& m, engine::GameObject& canvas) {
    auto& panel = kit::image(canvas, "yourTurn", {{0.5f, 0.5f}, {0, 120}, {600, 200}}, "your_turn");
    auto& text = kit::label(panel.gameObject(), "yourTurnText", {{0.5f, 0.5f}, {0, 0}, {560, 160}},
                            phrase("yourTurnBanner"), 56);
    text.bold = true;
    panel.raycastTarget = false;
    panel.gameObject().setActive(false);
    m.yourTurn = ref(panel);
}

}  // namespace

void addInterface(Context& ctx, const nlohmann::json& data) {
    plateau& m = *ctx.manager;
    const auto& layout = scenedata::child(data, "layout");
    auto& canvas = kit::canvas("BattleCanvas", 0);
    ctx.canvas.reset(&canvas);
    addBanner(m, canvas, layout);
    addStatusStrip(canvas, scenedata::child(layout, "statusJ1"), "J1",
                   {&m.radarJ1, &m.uneCaseJ1, &m.deuxCases1J1, &m.deuxCases2J1, &m.troisCases1J1, &m.troisCases2J1,
                    &m.cinqCasesJ1});
    addStatusStrip(canvas, scenedata::child(layout, "statusJ2"), "",
                   {&m.radar, &m.uneCase, &m.deuxCases1, &m.deuxCases2, &m.troisCases1, &m.troisCases2, &m.cinqCases});
    addButtons(m, canvas, layout);
    addYourTurnPanel(m, canvas);
    auto& gear = kit::image(canvas, "gear", place(layout, "gear", {{0.5f, 1}, {620, -70}, {64, 64}}), "icon_radar");
    gear.gameObject().setActive(false);
    if (ctx.opponent) ctx.opponent->gear = ref(gear);
}

}  // namespace battle_scene
