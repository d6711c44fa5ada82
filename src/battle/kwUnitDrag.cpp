/*
 * Carries a unit under the finger during placement and decides where it ends up. While a unit is
 * held, checkDragable keeps copying its draggable flag into dragableItem, which onDrag and onDrop
 * obey. A drop goes through SimuOnDrop to accept, refuse or keep the place; onEndDrag handles a
 * release that no drop settled. Player two's cells call SimuOnDrop directly, without a drag.
 */
#include "battle/kwUnitDrag.h"

#include <spdlog/spdlog.h>

#include "battle/GamePlateauManager.h"
#include "battle/UnitPicture.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "battle/sharedData.h"
#include "ui/sound/soundManager.h"

void kwUnitDrag::awake() { bindInvokable("checkDragable", &kwUnitDrag::checkDragable); }

void kwUnitDrag::start() { mainCamera = engine::Camera::main(); }

void kwUnitDrag::onBeginDrag(engine::PointerEventData&) {
    // A unit still held blocks a second drag from starting on this component.
    if (!sharedData::placing() || handledObj) return;
    dragableItem = false;
    kwUnits* unit = getComponent<kwUnits>();
    if (!unit) return;
    unit->changeZonUnit(2);
    handledObj = gameObject();
    invokeRepeating("checkDragable", 0, 0.01);
}

// Repeats every hundredth of a second, because the unit may become draggable only after the drag
// has begun. It ends itself once onEndDrag has cleared handledObj.
void kwUnitDrag::checkDragable() {
    if (!handledObj) {
        cancelInvoke("checkDragable");
        return;
    }
    dgoAbUnit = handledObj->getComponent<kwUnits>();
    if (!dgoAbUnit) return;
    dragableItem = dgoAbUnit->draggable;
    dgoAbUnit->dropped = false;
    dgoAbUnit->positioned = false;
}

void kwUnitDrag::onDrag(engine::PointerEventData& e) {
    if (!dragableItem || !sharedData::placing() || !handledObj) return;
    const engine::Camera* camera = mainCamera ? mainCamera.get() : engine::Camera::main();
    if (!camera) return;
    handledObj->transform().setPosition(camera->screenToWorldPoint(e.position, DistanceToCamera));
    // The move sets the depth too: keep the unit above every unit and cell while it follows the finger.
    if (auto* unit = handledObj->getComponent<kwUnits>()) unit->changeZonUnit(2);
}

void kwUnitDrag::onDrop(engine::PointerEventData&) {
    if (!sharedData::placing() || !handledObj || !dragableItem) return;
    soundManager::play(SimuOnDrop(*handledObj) ? &soundManager::unitDrop : &soundManager::unitRefused);
    // Tells onEndDrag that the drop was dealt with, so the unit is not sent back a second time.
    dragableItem = false;
}

void kwUnitDrag::onEndDrag(engine::PointerEventData&) {
    kwUnits* unit = handledObj ? handledObj->getComponent<kwUnits>() : nullptr;
    if (dragableItem && unit && !unit->dropped && sharedData::placing()) {
        const engine::Vec2 from = unit->transform().position().xy();
        returnUndropped(*unit);
        glideBack(*unit, from);
        soundManager::play(&soundManager::unitRefused);
    }
    handledObj = nullptr;
    // Gives back the outlines that activDrag switched off on the other units.
    if (GamePlateauManager* gm = sharedData::manager()) gm->enableColliders();
}

void kwUnitDrag::returnUndropped(kwUnits& u) {
    // Below its usual spot on its last accepted anchor; a unit never placed goes home.
    if (u.isStartPosition || !u.standOn(u.unitCasePostionStable, -kwUnits::kStandOffset)) u.sendHome();
    u.positioned = false;
    u.checkOtherUnits();
    // Once dropped, a cell held by another unit no longer turns this one's highlight red.
    u.dropped = true;
}

// The highlight left by the last footprint test is the verdict. For a unit last accepted on A:
// dropped on B without red it is accepted, on B with red it returns to A, and on A again without
// red it keeps its place.
bool kwUnitDrag::SimuOnDrop(engine::GameObject& droppedGO) {
    kwUnits* u = droppedGO.getComponent<kwUnits>();
    const GamePlateauManager* gm = sharedData::manager();
    if (!u || !gm) return false;
    u->dropped = true;
    const bool red = u->highlight() == caseColorErr;
    const bool anchorExists = !u->unitCasePostion.empty() && gm->findCell(u->unitCasePostion);
    const engine::Vec2 from = u->transform().position().xy();
    if (anchorExists && u->unitCasePostion != u->unitCasePostionStable && !red) {
        acceptDrop(*u);
    } else {
        if (anchorExists && red)
            refuseDrop(*u);
        else
            keepPlace(*u, anchorExists);
        glideBack(*u, from);
    }
    u->changeZonUnit(0);
    return u->positioned;
}

void kwUnitDrag::glideBack(kwUnits& u, engine::Vec2 from) {
    // Seen going back rather than jumping, so that a refused place reads as refused.
    if (auto* picture = u.getComponent<UnitPicture>()) picture->glideFrom(from);
}

// The stable names must still hold the old cells here: eraseOldDropCases frees those, then posIsOK
// takes the new ones and makes them stable.
void kwUnitDrag::acceptDrop(kwUnits& u) {
    u.positioned = true;
    u.isStartPosition = false;
    u.draggable = false;  // settled: its highlight goes
    u.standOn(u.unitCasePostion);
    u.eraseOldDropCases(true);
}

// Restoring changes only the names and the orientation flag, so the unit must then be moved and
// turned to match. reCheckPos claims the covered cells again.
void kwUnitDrag::refuseDrop(kwUnits& u) {
    u.restoreStable();
    if (u.isStartPosition) {
        u.sendHome();  // never accepted on the board: back to its parking slot
        u.applyOrientation();
        return;
    }
    u.standOn(u.unitCasePostionStable);
    u.applyOrientation();
    u.reCheckPos(u);
}

void kwUnitDrag::keepPlace(kwUnits& u, bool anchorExists) {
    if (u.isStartPosition) {
        u.sendHome();
        // Going home released this unit's cells, which may let another one fit.
        u.checkOtherUnits();
        return;
    }
    if (!anchorExists || u.unitCasePostion != u.unitCasePostionStable) return;
    u.standOn(u.unitCasePostion);
    u.posIsOK();
    u.setHighlight(kwUnits::kValid);
    u.positioned = true;
}

// Puts the unit on its current anchor without asking for the highlight's verdict first; reCheckPos
// judges the footprint afterwards.
void kwUnitDrag::staticOnDrop(engine::GameObject& droppedGO) {
    kwUnits* u = droppedGO.getComponent<kwUnits>();
    if (!u) return;
    u->dropped = true;
    if (!u->standOn(u->unitCasePostion)) {
        spdlog::warn("Unit {} has no cell named '{}' to stand on", u->name(), u->unitCasePostion);
        return;
    }
    u->applyOrientation();
    u->posIsOK();
    u->reCheckPos(*u);
}
