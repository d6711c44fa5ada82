#pragma once
// Plays player one's side of either battle by itself, through the same operations as the
// player's taps: restores a layout, starts the battle and fires at the second board. For demonstrations,
// screenshots and benchmarks; a scene adds it only when asked to.
#include <string>

#include "platform/core/Component.h"

class kwCase;

class AutoPlayer : public engine::Component {
public:
    // Share of shots aimed at a cell that holds a unit (the player "guesses" well that often).
    float hitRate = 0.6f;
    // Seconds between the moment a shot is possible and the tap.
    float thinkTime = 0.6f;
    // In a battle with cards, the share of turns that start with a card while some are left.
    float cardRate = 0.5f;
    // Written to the store when no layout is saved yet.
    std::string defaultUnits = "TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d|VBL_1d";
    std::string defaultCells = "R2C3|R4C3|R6C2|R8C2|R5C7|R9C9";
    std::string defaultOrientation = "0|0|0|0|0|0";

    void start() override;
    void update() override;

private:
    engine::Task placeAndStart();
    void pressStart() const;
    // Waits the think time through the scheduler, so that a headless driver knows when the tap
    // comes, then fires if a shot is still possible.
    engine::Task aimAndFire();
    bool canFire() const;
    kwCase* chooseTarget() const;
    // Selects one of the cards the card list still offers, as a tap in the list would.
    void maybeSelectCard() const;
    engine::Task acknowledgeDeparture();
    engine::Coroutine aiming_;
    engine::Coroutine acknowledging_;
};
