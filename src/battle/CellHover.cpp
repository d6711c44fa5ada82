/*
 * Shows a marker over the cell under the pointer while a tap there would fire. The enter and leave
 * calls only store the cell; update decides whether and where to show it.
 */
#include "battle/CellHover.h"

#include "battle/GamePlateauManager.h"
#include "battle/kwCase.h"
#include "battle/sharedData.h"
#include "platform/core/Singleton.h"
#include "platform/render/SpriteRenderer.h"

void CellHover::awake() {
    engine::registerNewest(Instance, *this);
    show(false);
}

void CellHover::update() {
    // Asked again on every update, so the marker goes when the turn ends even if the pointer
    // rests.
    const bool wanted = under_ && wouldFireAt(*under_);
    if (wanted) {
        const engine::Vec3 at = under_->transform().position();
        const engine::Vec3 p = transform().position();
        if (p.x != at.x || p.y != at.y) transform().setPosition({at.x, at.y, p.z});
    }
    if (wanted != shown_) show(wanted);
}

void CellHover::pointerEntered(kwCase& cell) { under_ = engine::Ref<kwCase>(cell); }

void CellHover::pointerLeft(const kwCase& cell) {
    // If the next cell was entered before this one reports leaving, the newer cell must stay.
    if (under_.get() == &cell) under_.reset();
}

const kwCase* CellHover::marked() const { return shown_ ? under_.get() : nullptr; }

bool CellHover::wouldFireAt(const kwCase& cell) const {
    // The same conditions as the tap on a cell, and a cell not fired at yet.
    const GamePlateauManager* gm = sharedData::manager();
    return gm && cell.joueur2 && !cell.Attacked && gm->gameState == gameStateEnum::Playing &&
           gm->playerTurn == playerTurnEnum::playerOne && gm->movingCamIncremt > 12 && !gm->treatingAttack;
}

void CellHover::show(bool shown) {
    shown_ = shown;
    if (auto* r = getComponent<engine::SpriteRenderer>()) r->setEnabled(shown);
}
