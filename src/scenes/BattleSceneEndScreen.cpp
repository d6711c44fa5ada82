// The end-of-match screen of a battle scene: a cover over the battle holding the panel with the
// result, the recaps of both boards, the rewards and the player's counters, laid out for a wide
// or a tall window, and the battle interface component that fills it.
#include <algorithm>
#include <string>

#include "battle/GamePlateauManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutOnResize.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/GameInterfaceManager.h"
#include "progression/scoreManager.h"
#include "scenes/BattleSceneParts.h"
#include "scenes/EndScreenDefinition.h"
#include "scenes/SceneKit.h"

namespace battle_scene {

namespace {

std::string phrase(const std::string& name) { return engine::Engine::current().locale().get(name); }

using Ref = engine::Ref<engine::GameObject>;
const kit::Place kAnywhere{};  // every object is put in its place by the layout
const engine::Color kInk{240, 232, 208, 255};
const engine::Color kGold{226, 181, 58, 255};

engine::Text& text(engine::GameObject& parent, const std::string& name, const std::string& content, float size,
                   engine::Color color = kInk) {
    return kit::label(parent, name, kAnywhere, content, size, color);
}

engine::Template tileTemplate(const std::string& sprite, float size) {
    return engine::Template(sprite, [sprite, size](engine::GameObject* parent) -> engine::GameObject& {
        engine::Image& tile = kit::image(*parent, sprite, {{0.5f, 0.5f}, {0, 0}, {size, size}}, sprite);
        tile.raycastTarget = false;
        return tile.gameObject();
    });
}

// A plain body with a gold edge: art as large as the panel would take most of the renderer's
// picture budget at 1080p and be drawn again every frame.
engine::Image& addPanel(engine::GameObject& cover) {
    auto& panel = kit::image(cover, "panel", kAnywhere, "", {31, 42, 24, 245});
    auto& edge = kit::fullScreen(panel.gameObject(), "edge");
    const kit::Place sides[] = {{{0.5f, 1}, {0, -16}, {0, 4}},
                                {{0.5f, 0}, {0, 16}, {0, 4}},
                                {{0, 0.5f}, {16, 0}, {4, 0}},
                                {{1, 0.5f}, {-16, 0}, {4, 0}}};
    for (const kit::Place& side : sides) {
        auto& bar = kit::image(edge, "side", side, "", kGold);
        bar.raycastTarget = false;
        // Along its side it spans the panel less the corners' margin.
        auto* rect = bar.gameObject().getComponent<engine::RectTransform>();
        const bool horizontal = side.size.x == 0;
        rect->anchorMin = horizontal ? engine::Vec2{0, side.anchor.y} : engine::Vec2{side.anchor.x, 0};
        rect->anchorMax = horizontal ? engine::Vec2{1, side.anchor.y} : engine::Vec2{side.anchor.x, 1};
        rect->sizeDelta = horizontal ? engine::Vec2{-32, 4} : engine::Vec2{4, -32};
    }
    return panel;
}

void addTopStrip(GameInterfaceManager& gim, engine::GameObject& panel) {
    auto& strip = kit::fullScreen(panel, "endGameTopElmnt");
    gim.endGameTopElmnt.reset(&strip);
    gim.bandeauWin.reset(&kit::image(strip, "bandeauWin", kAnywhere, "banner_win").gameObject());
    gim.bandeauLose.reset(&kit::image(strip, "bandeauLose", kAnywhere, "banner_lose").gameObject());
    auto& title = text(strip, "endGameTitle", "", 64, engine::Color::white());
    title.bold = true;
    gim.endGameTitle.reset(&title);
}

void addMatchFacts(GameInterfaceManager& gim, engine::GameObject& panel) {
    gim.aiLevelTitle.reset(&text(panel, "aiLevelTitle", phrase("endAiLevel"), 34));
    gim.aiLevelText.reset(&text(panel, "aiLevelText", "", 38, kGold));
    gim.unitDestroyedTitle.reset(&text(panel, "unitDestroyedTitle", phrase("endUnitsDestroyed"), 34));
    gim.unitDestroyedInt.reset(&text(panel, "unitDestroyedInt", "0", 38, kGold));
    gim.keysIcon.reset(&kit::image(panel, "keysIcon", kAnywhere, "icon_key").gameObject());
    gim.keyIntField.reset(&text(panel, "keyIntField", "0", 40, kGold));
}

// The rewards: a row for the result, one for the destroyed units and the totals, each with an
// experience and a coin column.
void addRewardTable(GameInterfaceManager& gim, engine::GameObject& panel) {
    text(panel, "expHeader", phrase("endExperience"), 34, kGold);
    text(panel, "coinsHeader", phrase("endCoins"), 34, kGold);
    text(panel, "resultRow", phrase("endMatchRow"), 34);
    text(panel, "destroyedRow", phrase("endDestroyedRow"), 34);
    text(panel, "totalRow", phrase("endTotalRow"), 40).bold = true;
    gim.aiExpInt.reset(&text(panel, "aiExpInt", "", 40));
    gim.aiMoneyInt.reset(&text(panel, "aiMoneyInt", "", 40));
    gim.udExpInt.reset(&text(panel, "udExpInt", "", 40));
    gim.udMoneyInt.reset(&text(panel, "udMoneyInt", "", 40));
    for (auto* total : {&gim.TotExpInt, &gim.TotMoneyInt}) {
        auto& t = text(panel, total == &gim.TotExpInt ? "TotExpInt" : "TotMoneyInt", "", 48, kGold);
        t.bold = true;
        total->reset(&t);
    }
}

void addRecaps(GameInterfaceManager& gim, engine::GameObject& panel, float tileSize) {
    text(panel, "recap1Title", phrase("endYourBoard"), 32);
    text(panel, "recap2Title", phrase("endEnemyBoard"), 32);
    gim.Conteneur1.reset(&kit::image(panel, "recap1", kAnywhere, "", {0, 0, 0, 90}).gameObject());
    gim.Conteneur2.reset(&kit::image(panel, "recap2", kAnywhere, "", {0, 0, 0, 90}).gameObject());
    gim.BoardTile = tileTemplate("recap_tile", tileSize);
    gim.BoardOccupied = tileTemplate("recap_occupied", tileSize);
    gim.BoardHit = tileTemplate("recap_hit", tileSize);
    gim.BoardAttacked = tileTemplate("recap_attacked", tileSize);
}

void addCounters(GameInterfaceManager& gim, engine::GameObject& panel) {
    auto& rank = kit::image(panel, "rankLevel", kAnywhere, "rank_0");
    rank.preserveAspect = true;
    gim.rankLevel.reset(&rank);
    for (std::size_t c = 0; c < gim.rankLevels.size(); ++c)
        gim.rankLevels[c] = engine::SpriteLibrary::get("rank_" + std::to_string(c));
    auto& bar = kit::image(panel, "expBar", kAnywhere, "", {20, 26, 16, 255});
    auto& fill = kit::image(bar.gameObject(), "Fill", kAnywhere, "", {135, 255, 0, 255});
    fill.raycastTarget = false;
    fill.gameObject().getComponent<engine::RectTransform>()->stretch();
    auto& slider = bar.gameObject().addComponent<engine::Slider>();
    slider.interactable = false;
    slider.fillRect.reset(fill.gameObject().getComponent<engine::RectTransform>());
    gim.expBar.reset(&slider);
    gim.expBarTxt.reset(&text(panel, "expBarTxt", "", 36));
    kit::image(panel, "coinIcon", kAnywhere, "icon_coin").preserveAspect = true;
    gim.tunBarTxt.reset(&text(panel, "tunBarTxt", "", 40, engine::Color::white()));
    kit::image(panel, "mpIcon", kAnywhere, "icon_mp").preserveAspect = true;
    gim.mpBarTxt.reset(&text(panel, "mpBarTxt", "", 40, engine::Color::white()));
}

void addButtons(GameInterfaceManager& gim, engine::GameObject& panel) {
    auto call = [ref = engine::Ref<GameInterfaceManager>(gim)](void (GameInterfaceManager::*op)()) {
        return [ref, op] {
            if (ref) (ref.get()->*op)();
        };
    };
    kit::button(panel, "revanche", kAnywhere, "button_green", phrase("rematch"), call(&GameInterfaceManager::revanche));
    kit::button(panel, "home", kAnywhere, "button_blue", phrase("home"), call(&GameInterfaceManager::retourMenu));
}

// The developer's result buttons, shown only when the scene sets testActif: each ends the match
// as a win or a loss of one mode through the player store.
void addTestButtons(GameInterfaceManager& gim, engine::GameObject& canvas) {
    auto& panel = kit::fullScreen(canvas, "boutonsTest");
    struct Test {
        const char* label;
        const char* mode;
        bool win;
    };
    const Test tests[] = {{"win IA", "IA", true},         {"lose IA", "IA", false},
                          {"win local", "local", true},   {"lose local", "local", false},
                          {"win online", "online", true}, {"lose online", "online", false}};
    float y = -60;
    for (const Test& t : tests) {
        kit::button(panel, std::string("test ") + t.label, {{0, 1}, {110, y}, {200, 50}}, "button_grey", t.label, [t] {
            if (!scoreManager::Instance) return;
            if (t.win)
                scoreManager::Instance->testWin(t.mode);
            else
                scoreManager::Instance->testLose(t.mode);
        });
        y -= 60;
    }
    panel.setActive(false);
    gim.boutonsTest.reset(&panel);
}

// Every named object under the cover takes its place in the layout that suits the window, and
// the panel shrinks to fit a window smaller than the layout.
void layout(engine::GameObject& cover, const engine::Canvas& canvas, const EndScreenDefinition& definition) {
    const engine::Vec2 size = canvas.size();
    const bool wide = size.x >= definition.wideAspect * size.y;
    const EndScreenDefinition::Layout& chosen = wide ? definition.wide : definition.tall;
    for (const char* name : EndScreenDefinition::kPlaced) {
        engine::GameObject* object = cover.findDescendant(name);
        auto* rect = object ? object->getComponent<engine::RectTransform>() : nullptr;
        const kit::Place& place = chosen.at(name);
        if (rect) rect->place(place.anchor, place.position, place.size);
    }
    const engine::Vec2 panel = chosen.at("panel").size;
    const float scale = std::min({1.0f, size.x / panel.x, size.y / panel.y});
    if (engine::GameObject* p = cover.findChild("panel")) p->transform().setLocalScale({scale, scale, 1});
}

void addLayoutWatcher(engine::GameObject& cover, engine::Canvas& canvas, const EndScreenDefinition& definition) {
    auto& watcher = cover.addComponent<engine::LayoutOnResize>();
    watcher.apply = [cover = Ref(&cover), canvasRef = engine::Ref<engine::Canvas>(&canvas), definition] {
        if (cover && canvasRef) layout(*cover, *canvasRef, definition);
    };
    // Laid out now too: the screen is hidden until the match ends, and a hidden object's watcher waits.
    watcher.apply();
}

}  // namespace

void addEndScreen(Context& ctx) {
    const EndScreenDefinition definition = EndScreenDefinition::load();
    auto& music = engine::createGameObject("battleMusic").addComponent<engine::AudioSource>();
    music.volume = 0.45f;
    auto& gim = engine::createGameObject("GameInterfaceManager").addComponent<GameInterfaceManager>();
    gim.musicAudioSource.reset(&music);
    gim.gameManager.reset(ctx.manager.get());

    // Above the battle interface, below the dialogs (the rank popup opens over it).
    auto& canvasObject = kit::canvas("EndGameCanvas", 5);
    auto& cover = kit::fullScreen(canvasObject, "endGame");
    cover.addComponent<engine::Image>().color = {0, 0, 0, 170};
    auto& panel = addPanel(cover);
    addTopStrip(gim, panel.gameObject());
    addMatchFacts(gim, panel.gameObject());
    addRewardTable(gim, panel.gameObject());
    addRecaps(gim, panel.gameObject(), definition.tileSize);
    addCounters(gim, panel.gameObject());
    addButtons(gim, panel.gameObject());
    addLayoutWatcher(cover, *canvasObject.getComponent<engine::Canvas>(), definition);
    addTestButtons(gim, canvasObject);
    gim.endGame.reset(&cover);
    cover.setActive(false);
}

}  // namespace battle_scene
