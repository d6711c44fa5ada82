// The manager, the camera, both boards and both sides' units of a battle scene.
#include <string>

#include "battle/BoardCursor.h"
#include "battle/CameraShake.h"
#include "battle/CellHover.h"
#include "battle/GamePlateauManager.h"
#include "battle/UnitPicture.h"
#include "battle/UnitPressArea.h"
#include "battle/kwCase.h"
#include "battle/kwUnitDrag.h"
#include "battle/kwUnits.h"
#include "battle/sharedData.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "records/PersistentManagerScript.h"
#include "scenes/BattleSceneParts.h"
#include "scenes/SceneKit.h"

namespace battle_scene {

namespace {

// Larger orders are drawn over smaller ones: the hover mark lies on the cells, the footprint
// highlight and the shadow lie under the unit's picture.
constexpr int kCellOrder = 0;
constexpr int kHoverOrder = 1;
constexpr int kHighlightOrder = 5;
constexpr int kShadowOrder = 6;
constexpr int kUnitOrder = 10;
constexpr int kCursorOrder = 20;  // over the units: it outlines the cell a unit stands on

// Builds nothing yet: it returns a recipe that makes one cell under a given parent each time it
// runs. The sprite name is captured by value because the recipe outlives this call.
engine::Template cellTemplate(const std::string& sprite) {
    return engine::Template(sprite, [sprite](engine::GameObject* parent) -> engine::GameObject& {
        auto& r = kit::sprite("cell", sprite, {0, 0, 0}, kCellOrder, parent);
        // A little inside the 2 x 1 diamond, so that neighbours never touch.
        r.gameObject().addComponent<engine::PolygonCollider2D>().points = {
            {0.95f, 0}, {0, 0.45f}, {-0.95f, 0}, {0, -0.45f}};
        r.gameObject().addComponent<kwCase>();
        return r.gameObject();
    });
}

// A ring of four strips just outside a board's diamond: touching it means sticking out.
engine::GameObject& borderZone(const std::string& name, engine::Vec2 centre) {
    // Not drawn: the cells' own edges show where the board ends.
    auto& zone = engine::createGameObject(name);
    zone.transform().setPosition({centre.x, centre.y, 9.5f});
    // Half-diagonals of the inner (ix, iy) and outer (ox, oy) diamonds. Along the x axis the ring
    // is 11.5 - 9.05 = 2.45 thick, along the y axis 5.75 - 4.53 = 1.22.
    const float ix = 9.05f, iy = 4.53f, ox = 11.5f, oy = 5.75f;
    const engine::Vec2 quads[4][4] = {
        {{ix, 0}, {ox, 0}, {0, oy}, {0, iy}},
        {{0, iy}, {0, oy}, {-ox, 0}, {-ix, 0}},
        {{-ix, 0}, {-ox, 0}, {0, -oy}, {0, -iy}},
        {{0, -iy}, {0, -oy}, {ox, 0}, {ix, 0}},
    };
    // One collider for each strip, since a single simple polygon cannot leave the middle open.
    // Neighbouring strips share an edge on the axes, so the ring has no gap at its corners.
    for (const auto& q : quads) zone.addComponent<engine::PolygonCollider2D>().points = {q[0], q[1], q[2], q[3]};
    return zone;
}

}  // namespace

// Must run first: addBoards, addUnits and addCards all dereference the manager stored in the
// context here. The caller's addManager decides which manager component is attached. Canvas and
// opponent are not set here; addCards tests both before using them.
Context makeManagerAndCamera(const SoloGameDefinition::Camera& cameraData,
                             const std::function<GamePlateauManager&(engine::GameObject&)>& addManager) {
    Context ctx;
    auto& camera = engine::createGameObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition(cameraData.start);
    auto& c = camera.addComponent<engine::Camera>();
    c.orthographicSize = cameraData.orthographicSize;
    c.backgroundColor = cameraData.background;
    auto& shake = camera.addComponent<CameraShake>();
    ctx.camera.reset(&camera);

    // Called for its side effect: the cross-scene record exists before the manager is added, even
    // when no earlier scene created it.
    PersistentManagerScript::get();
    auto& managerObject = engine::createGameObject("GameManager");
    GamePlateauManager& manager = addManager(managerObject);
    manager.cameraShake.reset(&shake);
    ctx.manager.reset(&manager);
    engine::createGameObject("sharedData").addComponent<sharedData>().gameManager.reset(&manager);
    return ctx;
}

void addBoards(Context& ctx, const SoloGameDefinition::LaunchPoints& launchPoints) {
    GamePlateauManager& m = *ctx.manager;
    // No cell is created here; the manager only receives the two recipes and, below, an empty
    // container for each side.
    m.BoardTileTemplates = {cellTemplate("cell_a"), cellTemplate("cell_b")};
    m.Conteneur1.reset(&engine::createGameObject("Joueur1"));
    m.Conteneur2.reset(&engine::createGameObject("Joueur2"));
    m.limitBoundaries_j1.reset(&borderZone("limitBoundaries_j1", {0, 0}));
    // The second board's centre is far enough away to keep the two rings apart: 21 / 11.5 + 12 /
    // 5.75 is about 3.9, and the outer diamonds would meet only at 2 or less.
    m.limitBoundaries_j2.reset(&borderZone("limitBoundaries_j2", {21, 12}));
    kit::sprite("cellHover", "cell_hover", {0, 0, 0}, kHoverOrder).gameObject().addComponent<CellHover>();
    auto& cursor = kit::sprite("boardCursor", "focus_cell", {0, 0, 0}, kCursorOrder);
    auto& keys = cursor.gameObject().addComponent<BoardCursor>();
    keys.cellArt = cursor.sprite;
    keys.unitArt = engine::SpriteLibrary::get("focus_unit");
    // Only the renderer is switched off; the object and its BoardCursor stay active.
    cursor.setEnabled(false);
    m.depart_j1.reset(&engine::createGameObject("depart_j1"));
    m.depart_j1->transform().setPosition(launchPoints.depart_j1);
    m.depart_j2.reset(&engine::createGameObject("depart_j2"));
    m.depart_j2->transform().setPosition(launchPoints.depart_j2);
    m.caseBlastMark = engine::SpriteLibrary::get("blast_mark");
    m.caseBlastMarkHit = engine::SpriteLibrary::get("blast_mark_hit");
    // addCards assigns these same two sprites again, so a change of art has to be made in both
    // places.
    m.uncoveredTile = engine::SpriteLibrary::get("revealed_cell");
    m.uncoveredTileHit = engine::SpriteLibrary::get("revealed_cell_hit");
}

namespace {

// The parking slot of a unit: an off-board cell that takes no part in the footprint test.
kwCase& parkingCell(GamePlateauManager& m, const std::string& unitName, engine::Vec2 unitPosition) {
    auto& o = engine::createGameObject("P_" + unitName);
    o.transform().setPosition({unitPosition.x, unitPosition.y - 0.15f, 9.0f});
    auto& cell = o.addComponent<kwCase>();
    cell.standCase = true;
    // Keyed by the object's name, "P_" plus the unit's name, which is also what makeUnit stores in
    // the unit. Two units with one name would share a key.
    m.parkingCells.set(o.name(), engine::Ref<kwCase>(cell));
    return cell;
}

// Assembles one unit standing on its own parking cell. The suffix tells the sides apart, "_1d" for
// the player and "_2d" for the opponent, and keeps the names of the two units of a kind distinct.
engine::GameObject& makeUnit(GamePlateauManager& m, const SoloGameDefinition::Unit& kind, const std::string& suffix,
                             engine::Vec2 parking, float dragDistance) {
    const std::string name = kind.kind + suffix;
    const std::string& art = kind.art;
    auto& body = kit::sprite(name, "unit_" + art, {parking.x, parking.y, 0}, kUnitOrder);
    engine::GameObject& unit = body.gameObject();
    auto& highlight = kit::sprite("highlight", "footprint_" + art, {parking.x, parking.y, 0}, kHighlightOrder, &unit);
    auto& shadow = kit::sprite("shadow", "unit_" + art + "_shadow", {parking.x, parking.y, 0}, kShadowOrder, &unit);
    // Only the highlight starts hidden; the shadow stays active.
    highlight.gameObject().setActive(false);

    kwCase& home = parkingCell(m, name, parking);
    auto& u = unit.addComponent<kwUnits>();
    u.nombreDeCasesOcupees = kind.cells;
    u.destroyed = engine::SpriteLibrary::get("unit_" + art + "_destroyed");
    u.sousUnitHL.reset(&highlight.gameObject());
    u.sousUnit.reset(&highlight);
    // Taken from the highlight's renderer while it still shows the normal footprint, so the unit
    // keeps both pictures to switch between.
    u.footprintFits = highlight.sprite;
    u.footprintRefused = engine::SpriteLibrary::get("footprint_" + art + "_bad");
    u.shadowHL.reset(&shadow.gameObject());
    // Both fields start with the parking cell's name, the key under which parkingCell registered
    // it.
    u.PostionCentre = u.unitCasePostion = home.gameObject().name();
    // The listener holds a reference it tests before use, not a bare pointer to the unit.
    u.onLongPress.addListener([ref = engine::Ref<kwUnits>(u)] {
        if (ref) ref->activDrag();
    });
    unit.addComponent<kwUnitDrag>().DistanceToCamera = dragDistance;
    unit.addComponent<engine::Rigidbody2D>();
    // Small enough to stay within one cell: a circle centred in the cell's collider could have a
    // radius of about 0.4 before crossing its edges.
    unit.addComponent<engine::CircleCollider2D>().radius = 0.3f;
    if (suffix == "_1d") {  // the player's own units answer the finger
        unit.addComponent<UnitPicture>();
        UnitPressArea::addTo(unit, kind.cells);
    }
    return unit;
}

}  // namespace

// Each kind yields one unit per side, appended in the same pass, so the two lists grow in step and
// follow the definition's order.
void addUnits(Context& ctx, const SoloGameDefinition& definition) {
    GamePlateauManager& m = *ctx.manager;
    for (const SoloGameDefinition::Unit& kind : definition.units) {
        m.gameUnitsList.emplace_back(&makeUnit(m, kind, "_1d", kind.parkingJ1, definition.dragDistanceToCamera));
        m.AiGameUnitsList.emplace_back(&makeUnit(m, kind, "_2d", kind.parkingJ2, definition.dragDistanceToCamera));
    }
}

}  // namespace battle_scene
