#pragma once
// One cell of a board: its coordinates, who stands on it, whether it was fired at; the
// footprint test a unit passing over it runs; the tap that starts an attack.
#include <string>

#include "platform/core/Component.h"
#include "platform/input/PointerHandlers.h"
#include "platform/render/SpriteRenderer.h"

class kwUnits;
class kwUnitDrag;

class kwCase : public engine::Component,
               public engine::IPointerDownHandler,
               public engine::IPointerEnterHandler,
               public engine::IPointerExitHandler {
public:
    int ROW = 0;
    int COL = 0;
    bool Occupied = false;
    std::string OccupiedBy;  // "" when none
    bool Attacked = false;
    bool standCase = false;  // a parking slot: no part in the footprint test
    bool joueur2 = false;
    int nombreDeCases = 9;
    engine::Ref<engine::SpriteRenderer> sousUnit;
    std::string Colm = "C";
    std::string Rowm = "R";
    engine::Ref<kwUnitDrag> ortho;

    // Resets the occupancy; a parking slot also registers itself with the battle manager.
    void start() override;
    void onPointerDown(engine::PointerEventData&) override;
    // The mouse pointing at a cell marks it (CellHover); fingers only tap.
    void onPointerEnter(engine::PointerEventData& e) override;
    void onPointerExit(engine::PointerEventData& e) override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerStay2D(engine::Collider2D& other) override;

    void mouseDownAction();
    void setPlateauInfo(kwUnits& aUnit);
    void place1CUnit(kwUnits& data);
    void place2CUnit(kwUnits& data, const std::string& aUnitName);
    void place3CUnit(kwUnits& data, const std::string& aUnitName);
    void place5CUnit(kwUnits& data, const std::string& aUnitName);

    void occupy(const std::string& unitName);
    void release();
    // Free, or held by the named unit.
    bool freeFor(const std::string& unitName) const { return !Occupied || OccupiedBy == unitName; }

    // The cell's own renderer (its grass picture, blast mark and occupancy tint).
    engine::SpriteRenderer* renderer() const { return getComponent<engine::SpriteRenderer>(); }
    void setColor(engine::Color c);

private:
    void unitOverlap(kwUnits& unit);
    // The footprint test of a unit of several cells anchored here.
    void placeMultiCellUnit(kwUnits& data, const std::string& aUnitName, int cells);
};
