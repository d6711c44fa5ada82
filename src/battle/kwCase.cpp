#include "battle/kwCase.h"

#include "battle/CellHover.h"
#include "battle/Footprint.h"
#include "battle/GamePlateauManager.h"
#include "battle/kwUnitDrag.h"
#include "battle/kwUnits.h"
#include "battle/sharedData.h"
#include "platform/physics/Collider2D.h"

namespace {
// Beyond this distance in the plane a unit is not anchored on the cell it overlaps.
constexpr float kAnchorDistance = 0.5f;
// The pointer stream gives the mouse id 0 and each finger its own.
constexpr int kMousePointer = 0;
}  // namespace

void kwCase::start() {
    if (GamePlateauManager* gm = sharedData::manager()) {
        nombreDeCases = gm->nbrCases;
        if (standCase) gm->parkingCells.add(name(), engine::Ref<kwCase>(this));
    }
    release();
    Attacked = false;
}

void kwCase::onTriggerEnter2D(engine::Collider2D& other) {
    // A unit turned in place is re-tested as its outline enters the cells again.
    kwUnits* unit = other.getComponent<kwUnits>();
    if (unit && unit->isRotating) unitOverlap(*unit);
}

void kwCase::onTriggerStay2D(engine::Collider2D& other) {
    kwUnits* unit = other.getComponent<kwUnits>();
    if (unit && !standCase && !unit->isRotating) unitOverlap(*unit);
}

void kwCase::unitOverlap(kwUnits& unit) {
    sousUnit = unit.sousUnit;
    if (engine::distance(unit.transform().position().xy(), transform().position().xy()) > kAnchorDistance) return;
    if (Occupied && OccupiedBy != unit.name()) {
        if (!unit.dropped) unit.setHighlight(kwUnits::kInvalid);
        return;
    }
    setPlateauInfo(unit);
    switch (unit.nombreDeCasesOcupees) {
    case 1: place1CUnit(unit); break;
    case 2: place2CUnit(unit, unit.name()); break;
    case 3: place3CUnit(unit, unit.name()); break;
    case 5: place5CUnit(unit, unit.name()); break;
    default: return;
    }
    // Player two's units settle on the second board without any drag.
    if (joueur2)
        if (auto* drag = unit.getComponent<kwUnitDrag>()) drag->SimuOnDrop(unit.gameObject());
}

void kwCase::mouseDownAction() {
    GamePlateauManager* gm = sharedData::manager();
    if (!gm || gm->gameState != gameStateEnum::Playing || gm->movingCamIncremt <= 12 || gm->treatingAttack) return;
    // The local player only ever fires at the second board, and only in their own turn.
    if (!joueur2 || gm->playerTurn != playerTurnEnum::playerOne) return;
    gm->AttackCase(gameObject());
}

void kwCase::onPointerDown(engine::PointerEventData&) {
    // A press ends the hover: a phone's first finger shares the mouse's id.
    if (CellHover::Instance) CellHover::Instance->pointerLeft(*this);
    mouseDownAction();
}

void kwCase::onPointerEnter(engine::PointerEventData& e) {
    if (e.pointerId == kMousePointer && !e.pointerPress && CellHover::Instance)
        CellHover::Instance->pointerEntered(*this);
}

void kwCase::onPointerExit(engine::PointerEventData& e) {
    if (e.pointerId == kMousePointer && CellHover::Instance) CellHover::Instance->pointerLeft(*this);
}

void kwCase::setPlateauInfo(kwUnits& aUnit) {
    if (!joueur2) return;
    Colm = "Q";
    Rowm = "K";
    ortho = aUnit.getComponent<kwUnitDrag>();
}

void kwCase::place1CUnit(kwUnits& data) {
    data.unitCasePostion = name();
    if (!Occupied) data.setHighlight(kwUnits::kValid);
}

void kwCase::place2CUnit(kwUnits& data, const std::string& aUnitName) { placeMultiCellUnit(data, aUnitName, 2); }
void kwCase::place3CUnit(kwUnits& data, const std::string& aUnitName) { placeMultiCellUnit(data, aUnitName, 3); }
void kwCase::place5CUnit(kwUnits& data, const std::string& aUnitName) { placeMultiCellUnit(data, aUnitName, 5); }

void kwCase::placeMultiCellUnit(kwUnits& data, const std::string& aUnitName, int cells) {
    const Footprint fp = Footprint::of(cells, data.isLeftOriented, Rowm, ROW, Colm, COL, nombreDeCases);
    data.setCells(name(), fp);
    bool free = fp.fits;
    GamePlateauManager* gm = sharedData::manager();
    for (const std::string* role : {&fp.avant, &fp.apres, &fp.avantGa, &fp.avantDr}) {
        if (!free || role->empty()) continue;
        kwCase* cell = gm ? gm->findCell(*role) : nullptr;
        free = cell && cell->freeFor(aUnitName);
    }
    data.setHighlight(free ? kwUnits::kValid : kwUnits::kInvalid);
}

void kwCase::occupy(const std::string& unitName) {
    Occupied = true;
    OccupiedBy = unitName;
}

void kwCase::release() {
    Occupied = false;
    OccupiedBy.clear();
}

void kwCase::setColor(engine::Color c) {
    if (auto* r = renderer()) r->color = c;
}
