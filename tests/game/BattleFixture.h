#pragma once
// A small battle scene against the computer, built to the scene contract of the battle core:
// the manager with its templates and containers, both sides' units with their highlight,
// shadow, body and outline, a parking slot per unit, the dialogs the core opens, and the
// shell. Tests drive it through the harness: drags and taps on units and cells.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/IaPlayer.h"
#include "records/PersistentManagerScript.h"
#include "battle/Projectile.h"
#include "battle/kwCase.h"
#include "battle/kwUnitDrag.h"
#include "battle/kwUnits.h"
#include "battle/plateau.h"
#include "battle/sharedData.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/scoreManager.h"
#include "support/Harness.h"
#include "ui/dialogs/DialogIAplacing.h"
#include "ui/dialogs/DialogPostion.h"
#include "ui/dialogs/DialogQuitGame.h"
#include "ui/dialogs/DialogRecup.h"
#include "ui/dialogs/DialogRetour.h"
#include "ui/dialogs/DialogWinLose.h"

namespace battle_fixture {

struct UnitKind {
    const char* stem;
    int cells;
    engine::Vec2 parkingJ1;
};

// Player one parks left and right of the first board; player two far right of the second.
inline const std::vector<UnitKind>& kinds() {
    static const std::vector<UnitKind> k = {{"TANK", 3, {-10.5f, 3.5f}}, {"RL", 3, {10.5f, 3.5f}},
                                            {"VTB", 2, {-10.5f, 0.5f}},  {"TRUCK", 2, {10.5f, 0.5f}},
                                            {"CANNON", 5, {-10.5f, -2.5f}}, {"VBL", 1, {10.5f, -2.5f}}};
    return k;
}

inline engine::GameObject& spriteObject(const std::string& name, const std::string& sprite, engine::Vec3 at,
                                        int order, engine::GameObject* parent = nullptr) {
    auto& o = engine::createGameObject(name, parent);
    o.transform().setPosition(at);
    auto& r = o.addComponent<engine::SpriteRenderer>();
    r.setSprite(sprite);
    r.sortingOrder = order;
    return o;
}

inline engine::Template spriteTemplate(const std::string& name, const std::string& sprite) {
    return engine::Template(name, [name, sprite](engine::GameObject* parent) -> engine::GameObject& {
        return spriteObject(name, sprite, parent ? parent->transform().position() : engine::Vec3{}, 20, parent);
    });
}

inline engine::Template cellTemplate(const std::string& sprite) {
    return engine::Template(sprite, [sprite](engine::GameObject* parent) -> engine::GameObject& {
        auto& o = spriteObject("cell", sprite, {}, 0, parent);
        o.addComponent<engine::PolygonCollider2D>().points = {{0.95f, 0}, {0, 0.45f}, {-0.95f, 0}, {0, -0.45f}};
        o.addComponent<kwCase>();
        return o;
    });
}

inline engine::Template shellTemplate() {
    return engine::Template("obus", [](engine::GameObject* parent) -> engine::GameObject& {
        auto& o = spriteObject("obus", "shell", {}, 30, parent);
        o.addComponent<Projectile>();
        return o;
    });
}

inline engine::GameObject& uiObject(const std::string& name) {
    auto& o = engine::createGameObject(name);
    o.addComponent<engine::Image>();
    return o;
}

template <class D>
D& dialog(const std::string& name) {
    return engine::createGameObject(name).addComponent<D>();
}

inline engine::GameObject& makeUnit(const UnitKind& kind, const std::string& suffix, engine::Vec2 at) {
    const std::string name = std::string(kind.stem) + suffix;
    auto& unit = spriteObject(name, "unit_tank", {at.x, at.y, 0}, 10);
    auto& highlight = spriteObject("highlight", "footprint", {at.x, at.y, 0}, 5, &unit);
    auto& shadow = spriteObject("shadow", "unit_tank_shadow", {at.x, at.y, 0}, 6, &unit);
    highlight.setActive(false);
    auto& slot = engine::createGameObject("P_" + name);
    slot.transform().setPosition({at.x, at.y - kwUnits::kStandOffset, 9});
    slot.addComponent<kwCase>().standCase = true;

    auto& u = unit.addComponent<kwUnits>();
    u.nombreDeCasesOcupees = kind.cells;
    u.sousUnitHL.reset(&highlight);
    u.sousUnit.reset(highlight.getComponent<engine::SpriteRenderer>());
    u.shadowHL.reset(&shadow);
    u.destroyed = engine::SpriteLibrary::get("unit_tank_destroyed");
    u.PostionCentre = u.unitCasePostion = slot.name();
    u.onLongPress.addListener([ref = engine::Ref<kwUnits>(u)] {
        if (ref) ref->activDrag();
    });
    unit.addComponent<kwUnitDrag>().DistanceToCamera = 10;
    unit.addComponent<engine::Rigidbody2D>();
    unit.addComponent<engine::CircleCollider2D>().radius = 0.3f;
    return unit;
}

inline void addIcons(plateau& m) {
    const std::pair<engine::Ref<engine::GameObject>*, const char*> icons[] = {
        {&m.uneCase, "uneCase"},           {&m.deuxCases1, "deuxCases1"},     {&m.deuxCases2, "deuxCases2"},
        {&m.troisCases1, "troisCases1"},   {&m.troisCases2, "troisCases2"},   {&m.cinqCases, "cinqCases"},
        {&m.uneCaseJ1, "uneCaseJ1"},       {&m.deuxCases1J1, "deuxCases1J1"}, {&m.deuxCases2J1, "deuxCases2J1"},
        {&m.troisCases1J1, "troisCases1J1"}, {&m.troisCases2J1, "troisCases2J1"}, {&m.cinqCasesJ1, "cinqCasesJ1"}};
    for (const auto& [icon, name] : icons) icon->reset(&uiObject(name));
    m.radar.reset(&uiObject("radar"));
    m.radarJ1.reset(&uiObject("radarJ1"));
}

inline void addInterface(plateau& m) {
    m.gameStateText.reset(&engine::createGameObject("gameStateText").addComponent<engine::Text>());
    m.gameStateBg.reset(uiObject("gameStateBg").getComponent<engine::Image>());
    m.player1Img.reset(&uiObject("player1Img"));
    m.player2Img.reset(&uiObject("player2Img"));
    for (int i = 0; i < 6; ++i) m.rankList.push_back(engine::SpriteLibrary::get("rank_" + std::to_string(i)));
    m.boutonSave.reset(&uiObject("boutonSave"));
    m.boutonRecup.reset(&uiObject("boutonRecup"));
    m.boutonStart.reset(&uiObject("boutonStart"));
    m.boutonRetour.reset(&uiObject("boutonRetour"));
    // Shown once both boards are built.
    for (auto* button : {&m.boutonSave, &m.boutonRecup, &m.boutonStart}) (*button)->setActive(false);
    m.yourTurn.reset(&uiObject("yourTurn"));
    m.yourTurn->setActive(false);
    m.xpLoseAmount.reset(&engine::createGameObject("xpLoseAmount").addComponent<engine::Text>());
    addIcons(m);
}

inline void addDialogs() {
    dialog<DialogPostion>("DialogPostion");
    dialog<DialogRecup>("DialogRecup");
    dialog<DialogIAplacing>("DialogIAplacing");
    dialog<DialogQuitGame>("DialogQuitGame");
    dialog<DialogRetour>("DialogRetour");
    auto& winLose = dialog<DialogWinLose>("DialogWinLose");
    winLose.winLoseText.reset(&engine::createGameObject("winLoseText").addComponent<engine::Text>());
}

struct Options {
    bool computer = false;  // with the computer opponent (it fires in its turns)
};

inline void build(const Options& options) {
    auto& camera = engine::createGameObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 0, -10});
    camera.addComponent<engine::Camera>().orthographicSize = 7.2f;

    PersistentManagerScript::get();
    auto& m = engine::createGameObject("GameManager").addComponent<plateau>();
    engine::createGameObject("sharedData").addComponent<sharedData>().gameManager.reset(&m);
    engine::createGameObject("scoreManager").addComponent<scoreManager>();
    m.BoardTileTemplates = {cellTemplate("cell_a"), cellTemplate("cell_b")};
    m.Conteneur1.reset(&engine::createGameObject("Joueur1"));
    m.Conteneur2.reset(&engine::createGameObject("Joueur2"));
    m.depart_j1.reset(&engine::createGameObject("depart_j1"));
    m.depart_j1->transform().setPosition({8, 14.5f, 0});
    m.depart_j2.reset(&engine::createGameObject("depart_j2"));
    m.depart_j2->transform().setPosition({13, 2.5f, 0});
    m.obus = shellTemplate();
    m.target = spriteTemplate("target", "target");
    m.explosion_land = spriteTemplate("explosion", "explosion_1");
    m.explosion_smoke = spriteTemplate("explosion", "explosion_1");
    m.smokeHit = spriteTemplate("smokeHit", "smoke_hit");
    m.BigExplosion_land = spriteTemplate("bigExplosion", "big_explosion_1");
    m.caseBlastMark = engine::SpriteLibrary::get("blast_mark");
    m.caseBlastMarkHit = engine::SpriteLibrary::get("blast_mark_hit");
    addInterface(m);
    float y2 = 16;
    for (const UnitKind& kind : kinds()) {
        m.gameUnitsList.emplace_back(&makeUnit(kind, "_1d", kind.parkingJ1));
        m.AiGameUnitsList.emplace_back(&makeUnit(kind, "_2d", {40, y2}));
        y2 -= 2;
    }
    addDialogs();
    if (options.computer) engine::createGameObject("IaPlayer").addComponent<IaPlayer>();
}

// Loads the fixture scene at a computer level and lets its start hooks run.
inline bool open(test::Harness& h, int level, Options options = {}) {
    PersistentManagerScript::get().IA_Level = level;
    h.registerScene("BattleFixture", [options](engine::Scene&) { build(options); });
    if (!h.loadScene("BattleFixture")) return false;
    h.seconds(0.1);
    return true;
}

class BattleTest : public ::testing::Test {
protected:
    test::Harness h;

    void open(int level = 2, Options options = {}) { ASSERT_TRUE(battle_fixture::open(h, level, options)); }

    plateau& manager() { return *plateau::Instance; }
    kwUnits& unit(const std::string& name) { return *h.component<kwUnits>(name); }
    kwCase& cell(const std::string& name) {
        kwCase* c = manager().findCell(name);
        if (!c) throw std::runtime_error("no cell " + name);
        return *c;
    }
    engine::Vec3 standPoint(const std::string& cellName) {
        const engine::Vec3 c = cell(cellName).transform().position();
        return {c.x, c.y + kwUnits::kStandOffset, c.z};
    }

    // Long press, drag to the point, hold still a moment, lift the finger; then let it settle.
    void dragTo(const std::string& unitName, engine::Vec3 to) {
        const engine::Vec2 from = h.screenPointOf(h.get(unitName));
        const engine::Vec2 end = h.worldToScreen(to);
        h.pressScreen(from);
        h.seconds(0.3);
        for (int i = 1; i <= 15; ++i) {
            const float t = static_cast<float>(i) / 15.0f;
            h.moveScreen({from.x + (end.x - from.x) * t, from.y + (end.y - from.y) * t});
        }
        h.seconds(0.1);
        h.release();
        h.seconds(0.4);
    }
    void place(const std::string& unitName, const std::string& anchor) { dragTo(unitName, standPoint(anchor)); }
    // A press shorter than the long press.
    void shortTap(const std::string& unitName) {
        h.press(unitName);
        h.release();
        h.seconds(0.4);
    }

    void saveLayout(const std::string& units, const std::string& cells, const std::string& orientations) {
        auto& prefs = h.prefs();
        prefs.setString("dicoUnits", units);
        prefs.setString("dicoCells", cells);
        prefs.setString("dicoOrientation", orientations);
        manager().dicoUnits = units;
        manager().dicoCells = cells;
        manager().dicoOrientation = orientations;
    }
    void restore() {
        manager().recupPos();
        h.seconds(0.5);
    }

    // Cells of the first board held by the named unit, row-major.
    std::vector<std::string> cellsOf(const std::string& unitName) {
        std::vector<std::string> out;
        for (auto& [name, c] : manager().cellsListJ1)
            if (c->Occupied && c->OccupiedBy == unitName) out.push_back(name);
        return out;
    }
};

}  // namespace battle_fixture
