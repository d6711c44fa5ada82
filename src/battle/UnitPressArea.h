#pragma once
// The press target of a player's unit: its footprint's cells raised to the height of its picture,
// so that a finger on the body or the turret picks the unit up. A child of the unit with no
// picture and no kwUnits: the cells and border zones never take it for the unit itself.
#include "platform/core/GameObject.h"

class UnitPressArea {
public:
    // Height above its cells that a unit's picture reaches, in scene units.
    static constexpr float kPictureHeight = 0.6f;

    // Adds the press target to a unit covering `cells` cells, built for the right orientation:
    // the left one mirrors it with the unit.
    static engine::GameObject& addTo(engine::GameObject& unit, int cells);
};
