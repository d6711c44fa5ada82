// The battle interface: banner, insignia, status strips, buttons and the your-turn panel.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/GamePlateauManager.h"
#include "battle/IaPlayer.h"
#include "battle/YourTurnPlacement.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tooltip.h"
#include "scenes/BattleSceneParts.h"
#include "scenes/SceneKit.h"

namespace battle_scene {

namespace {

std::string phrase(const std::string& name) { return engine::Engine::current().locale().get(name); }

// The manager keeps game objects, not components, so this takes the object behind a freshly made
// widget.
engine::Ref<engine::GameObject> ref(engine::Component& c) { return engine::Ref<engine::GameObject>(c.gameObject()); }

const engine::Color kTooltipBack{28, 32, 30, 235};
const engine::Color kYourTurnInk{42, 26, 5, 255};  // the panel art's outline colour: dark on its light orange

// The bubble the canvas's tooltips share.
struct TooltipBubble {
    engine::Ref<engine::RectTransform> back;
    engine::Ref<engine::Text> text;
};

// Made after everything else on the canvas, so that it draws on top. Each tooltip moves it
// beside its element; until then it rests inside the bottom-left corner.
TooltipBubble tooltipBubble(engine::GameObject& canvas) {
    const engine::Vec2 size{460, 88};
    // The place is that of the centre: half of 460 by 88 is (230, 44), which puts the bubble's
    // lower-left corner exactly on the canvas's.
    auto& back = kit::image(canvas, "tooltip", {{0, 0}, size * 0.5f, size}, "", kTooltipBack);
    // Keeps the bubble from taking the pointer away from the element it explains.
    back.raycastTarget = false;
    auto& text = kit::label(back.gameObject(), "tooltipText", {}, "", 30);
    text.gameObject().getComponent<engine::RectTransform>()->stretch(14, 6, 14, 6);
    back.gameObject().setActive(false);
    return {engine::Ref<engine::RectTransform>(back.gameObject().getComponent<engine::RectTransform>()),
            engine::Ref<engine::Text>(text)};
}

// Gives target a tooltip that writes into the shared bubble. A null target is skipped, so an
// element the scene did not build needs no check by the caller. The phrase is looked up now, not
// when the tooltip opens.
void explain(engine::GameObject* target, const TooltipBubble& bubble, const std::string& phraseName) {
    if (!target) return;
    auto& tip = target->addComponent<engine::Tooltip>();
    tip.bubble = bubble.back;
    tip.bubbleText = bubble.text;
    tip.text = phrase(phraseName);
}

void addBanner(GamePlateauManager& m, engine::GameObject& canvas, const SoloGameDefinition::Interface& layout) {
    const kit::Place& banner = layout.banner;
    auto& bg = kit::image(canvas, "gameStateBg", banner, "banner");
    m.gameStateBg.reset(&bg);
    auto& text = kit::label(bg.gameObject(), "gameStateText", {{0.5f, 0.5f}, {0, 0}, banner.size}, "", 44);
    text.bold = true;
    m.gameStateText.reset(&text);
    // Appends rank_0 to rank_5, so the index in rankList is the rank. A second call on the same
    // manager would add six more entries.
    for (int r = 0; r < 6; ++r) m.rankList.push_back(engine::SpriteLibrary::get("rank_" + std::to_string(r)));
    m.player1Img = ref(kit::image(canvas, "player1Img", layout.insigniaJ1, "rank_0"));
    m.player2Img = ref(kit::image(canvas, "player2Img", layout.insigniaJ2, "rank_0"));
}

// Whose units the column shows, one step above its first icon; as wide as the column's margin
// to the window's edge allows, so that it stays centred over the icons.
void addColumnHeading(engine::GameObject& canvas, const SoloGameDefinition::StatusStrip& strip,
                      const std::string& suffix) {
    // The label is centred on the column, so it can reach |x| to either side before crossing the
    // edge. At x = 120 with icons 100 wide it is 240 wide; at x = 30 the icon width of 100 wins
    // over 60.
    const float width = std::max(2 * std::abs(strip.position.x), strip.size.x);
    // The step is subtracted because the column grows by adding it: with a first icon at y = 300
    // and a step of -90, the heading is at 390.
    const kit::Place place{strip.anchor, strip.position - engine::Vec2{0, strip.step}, {width, 44}};
    kit::label(canvas, "columnLabel" + suffix, place, phrase(suffix == "J1" ? "columnYou" : "columnEnemy"), 30).bold =
        true;
}

// Over a unit's icon, shown when the unit is destroyed: the icon's red is not the only sign.
void addDestroyedCross(engine::Image& icon) {
    // The icon's height is used for both sides, so the cross stays square on a wide icon.
    const float side = icon.rectTransform()->sizeDelta.y;
    // The suffix is the manager's own constant, so the mark's name and the manager's idea of it
    // cannot drift apart.
    auto& cross = kit::image(icon.gameObject(), icon.name() + GamePlateauManager::kDestroyedMarkSuffix,
                             {{0.5f, 0.5f}, {0, 0}, {side, side}}, "icon_destroyed_cross");
    cross.raycastTarget = false;
    cross.gameObject().setActive(false);
}

// One column per side: the turn indicator, then an icon per unit kind (red once destroyed).
void addStatusStrip(engine::GameObject& canvas, const SoloGameDefinition::StatusStrip& strip, const std::string& suffix,
                    std::array<engine::Ref<engine::GameObject>*, 7> fields) {
    // fields has to come in the order of the two tables below, radar first and then the six unit
    // kinds, since one index picks the picture, the name and the reference to fill. A swapped
    // entry would compile and tie a unit to the wrong icon.
    addColumnHeading(canvas, strip, suffix);
    engine::Vec2 at = strip.position;
    const engine::Vec2 iconSize = strip.size;
    const char* icons[7] = {"icon_radar", "icon_vbl", "icon_vtb", "icon_truck", "icon_tank", "icon_rl", "icon_cannon"};
    const char* names[7] = {"radar", "uneCase", "deuxCases1", "deuxCases2", "troisCases1", "troisCases2", "cinqCases"};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The turn indicator is square, taking the icons' height for both sides: a strip size of
        // 120 by 60 gives it 60 by 60.
        const engine::Vec2 size = i == 0 ? engine::Vec2{iconSize.y, iconSize.y} : iconSize;
        auto& img = kit::image(canvas, std::string(names[i]) + suffix, {strip.anchor, at, size}, icons[i]);
        *fields[i] = ref(img);
        // Index 0 is the turn indicator, not a unit, so it gets no cross.
        if (i > 0) addDestroyedCross(img);
        // With a start of 300 and a step of -90 the seven places run 300, 210, 120 and so on down
        // to -240.
        at.y += strip.step;
    }
}

void addButtons(const Context& ctx, engine::GameObject& canvas, const SoloGameDefinition::Interface& layout) {
    GamePlateauManager& m = *ctx.manager;
    // Turns a manager method into a button action with the click sound. The captured reference is
    // tested on each press, so a button that outlives the manager only clicks.
    auto call = [ref = engine::Ref<GamePlateauManager>(m)](void (GamePlateauManager::*op)()) {
        return clicking([ref, op] {
            if (ref) (ref.get()->*op)();
        });
    };
    m.boutonSave = ref(kit::button(canvas, "boutonSave", layout.boutonSave, "button_grey", phrase("save"),
                                   call(&GamePlateauManager::savePositions)));
    m.boutonRecup = ref(kit::button(canvas, "boutonRecup", layout.boutonRecup, "button_blue", phrase("restore"),
                                    call(&GamePlateauManager::recupPos)));
    // ctx.start and ctx.back are copied into the buttons here, so both must be set before the
    // interface is built.
    m.boutonStart = ref(
        kit::button(canvas, "boutonStart", layout.boutonStart, "button_green", phrase("start"), clicking(ctx.start)));
    m.boutonRetour = ref(kit::button(canvas, "boutonRetour", layout.boutonRetour, "icon_back", "", clicking(ctx.back)));
    // Shown once both boards exist.
    for (auto* b : {&m.boutonSave, &m.boutonRecup, &m.boutonStart}) (*b)->setActive(false);
    m.boutonSave->getComponent<engine::Image>()->color = {83, 169, 255, 255};
}

// Just above the save button, wherever the button is laid out; it never takes a press.
void addLayoutSavedNotice(GamePlateauManager& m) {
    // As a child of the save button it moves with it. Its centre is 44 above the button's top edge
    // and its half height is 30, which leaves a gap of 14.
    auto& plate = kit::image(*m.boutonSave, "layoutSaved", {{0.5f, 1.0f}, {0, 44}, {340, 60}}, "", {16, 40, 24, 220});
    plate.raycastTarget = false;
    auto& text = kit::label(plate.gameObject(), "layoutSavedText", {{0.5f, 0.5f}, {0, 0}, {320, 56}},
                            phrase("layoutSaved"), 32, {120, 255, 140, 255});
    text.raycastTarget = false;
    plate.gameObject().setActive(false);
    m.layoutSaved = ref(plate);
}

void addYourTurnPanel(GamePlateauManager& m, engine::GameObject& canvas, const SoloGameDefinition::Interface& layout) {
    auto& panel = kit::image(canvas, "yourTurn", layout.yourTurn, "your_turn");
    auto& text =
        kit::label(panel.gameObject(), "yourTurnText", layout.yourTurnText, phrase("yourTurnBanner"), 56, kYourTurnInk);
    text.bold = true;
    // The placement component works from the manager, so it is given the reference as soon as it
    // is added.
    panel.gameObject().addComponent<YourTurnPlacement>().manager.reset(&m);
    panel.raycastTarget = false;
    panel.gameObject().setActive(false);
    m.yourTurn = ref(panel);
}

// Runs after the banner and both status strips, which fill the references used here. An empty one
// is skipped silently, so calling this too early would lose tooltips without an error.
void addTooltips(GamePlateauManager& m, engine::GameObject& canvas) {
    const TooltipBubble bubble = tooltipBubble(canvas);
    explain(m.player1Img.get(), bubble, "yourRank");
    explain(m.player2Img.get(), bubble, "enemyRank");
    // The radars go crosswise: the one in the statusJ2 column is explained as your turn and
    // radarJ1 as the enemy's. The unit icons below go by their own column.
    explain(m.radar.get(), bubble, "radarYourTurn");
    explain(m.radarJ1.get(), bubble, "radarEnemyTurn");
    for (auto* icon :
         {&m.uneCaseJ1, &m.deuxCases1J1, &m.deuxCases2J1, &m.troisCases1J1, &m.troisCases2J1, &m.cinqCasesJ1})
        explain(icon->get(), bubble, "yourUnitsTip");
    for (auto* icon : {&m.uneCase, &m.deuxCases1, &m.deuxCases2, &m.troisCases1, &m.troisCases2, &m.cinqCases})
        explain(icon->get(), bubble, "enemyUnitsTip");
}

}  // namespace

// Needs ctx.manager, ctx.start and ctx.back, and ctx.opponent if there is one. It sets ctx.canvas,
// which the dialogs and the tutorial use later. Inside, addButtons must precede
// addLayoutSavedNotice, which hangs its plate on the save button, and addTooltips stays last so
// that its bubble is drawn over the rest.
void addInterface(Context& ctx, const SoloGameDefinition::Interface& layout) {
    GamePlateauManager& m = *ctx.manager;
    auto& canvas = kit::canvas("BattleCanvas", 0);
    ctx.canvas.reset(&canvas);
    addBanner(m, canvas, layout);
    addStatusStrip(canvas, layout.statusJ1, "J1",
                   {&m.radarJ1, &m.uneCaseJ1, &m.deuxCases1J1, &m.deuxCases2J1, &m.troisCases1J1, &m.troisCases2J1,
                    &m.cinqCasesJ1});
    addStatusStrip(canvas, layout.statusJ2, "",
                   {&m.radar, &m.uneCase, &m.deuxCases1, &m.deuxCases2, &m.troisCases1, &m.troisCases2, &m.cinqCases});
    addButtons(ctx, canvas, layout);
    addLayoutSavedNotice(m);
    addYourTurnPanel(m, canvas, layout);
    // Borrows the radar picture and starts hidden. Only an opponent receives a reference to it, so
    // in a scene without one it stays hidden.
    auto& gear = kit::image(canvas, "gear", layout.gear, "icon_radar");
    gear.gameObject().setActive(false);
    if (ctx.opponent) ctx.opponent->gear = ref(gear);
    addTooltips(m, canvas);
}

}  // namespace battle_scene
