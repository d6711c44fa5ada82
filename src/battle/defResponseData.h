#pragma once
// The answer of an armed defence to the opponent's attack: where the attack goes, with which
// card, and whether it goes on at all.
#include <utility>

#include "platform/core/GameObject.h"

struct defResponseData {
    engine::Ref<engine::GameObject> attackTile;
    int cardID = -1;  // -1: no card
    bool Continue = true;

    defResponseData(engine::Ref<engine::GameObject> tile, int card, bool goOn)
        : attackTile(std::move(tile)), cardID(card), Continue(goOn) {}
};
