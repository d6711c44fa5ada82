/*
 * Turns focus keys into the pointer events a finger would cause, and draws brackets where the
 * cursor stands. In placement the cursor is on a cell or on a waiting unit, and a carried unit
 * follows it from cell to cell. Picking up sends a press and the start of a drag, each arrow sends
 * a drag, and Return only requests the drop, which update performs once the unit has settled. In
 * the battle the keys move a separate row and column and fire through the cell's tap action.
 */
#include "battle/BoardCursor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/GamePlateauManager.h"
#include "battle/kwCase.h"
#include "battle/kwUnitDrag.h"
#include "battle/kwUnits.h"
#include "battle/sharedData.h"
#include "platform/core/Time.h"
#include "platform/input/EventDispatch.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/FocusNavigator.h"
#include "ui/sound/soundManager.h"

namespace {

// Stay contacts, which recompute a unit's footprint, begin the fixed step after the overlap
// begins: a carried unit is put down only once its footprint followed its last move.
constexpr float kSettleSteps = 2.0f;
// A move from a waiting unit prefers what lies in line with the arrow.
constexpr float kSidewaysWeight = 3.0f;
// The share of a waiting unit's picture (which has margins) that its brackets enclose.
constexpr float kBracketShare = 0.8f;

// Without a main camera the origin comes back, so callers get a usable point but not a meaningful
// one.
engine::Vec2 screenOf(engine::Vec3 world) {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->worldToScreenPoint(world) : engine::Vec2{};
}

// A zero vector is returned as it is, which avoids dividing by zero.
engine::Vec2 normalised(engine::Vec2 v) {
    const float n = std::sqrt(v.x * v.x + v.y * v.y);
    return n > 0 ? engine::Vec2{v.x / n, v.y / n} : v;
}

bool isArrow(engine::Key k) {
    return k == engine::Key::Left || k == engine::Key::Right || k == engine::Key::Up || k == engine::Key::Down;
}

// Row 3, column 7 is R3C7 on player one's board and K3Q7 on the second; the cell lists are
// searched by these names.
std::string cellName(int board, int row, int col) {
    return (board == 0 ? "R" : "K") + std::to_string(row) + (board == 0 ? "C" : "Q") + std::to_string(col);
}

}  // namespace

// Every key but Up, Down and Left counts as Right, so callers must check isArrow first.
BoardCursor::Step BoardCursor::stepOf(engine::Key key) {
    switch (key) {
    case engine::Key::Up: return {-1, 0};
    case engine::Key::Down: return {1, 0};
    case engine::Key::Left: return {0, -1};
    default: return {0, 1};
    }
}

// The result also picks the entry of row_ and col_, so each board keeps its own cursor position.
int BoardCursor::board() const { return sharedData::placing() ? 0 : 1; }

kwCase* BoardCursor::cellAt(int row, int col) const {
    const GamePlateauManager* gm = sharedData::manager();
    if (!gm) return nullptr;
    const auto& cells = board() == 0 ? gm->cellsListJ1 : gm->cellsListJ2;
    // A name off the board, such as R0C5, is not found and gives null, which moveInPlacement takes
    // as the edge.
    const auto* cell = cells.find(cellName(board(), row, col));
    return cell ? cell->get() : nullptr;
}

kwCase* BoardCursor::cell() const { return waiting_ ? nullptr : cellAt(row_[board()], col_[board()]); }

// The world displacement of one step along the board's axes.
engine::Vec2 BoardCursor::worldStep(Step s) const {
    // The steps are measured between three real cells, so the arrows keep to the board's axes
    // however it lies in the world. If one is missing the step is zero.
    const kwCase* origin = cellAt(1, 1);
    const kwCase* down = cellAt(2, 1);
    const kwCase* right = cellAt(1, 2);
    if (!origin || !down || !right) return {};
    const engine::Vec2 o = origin->transform().position().xy();
    const engine::Vec2 rowStep = down->transform().position().xy() - o;
    const engine::Vec2 colStep = right->transform().position().xy() - o;
    return rowStep * static_cast<float>(s.dRow) + colStep * static_cast<float>(s.dCol);
}

bool BoardCursor::canTakeFocus() const {
    const GamePlateauManager* gm = sharedData::manager();
    // Finding cell (1,1) shows that the board in use has its cells.
    return gm && gm->gameState != gameStateEnum::GameOver && cellAt(1, 1);
}

engine::Rect BoardCursor::focusRect() const {
    // The board in view: the enemy's in player one's turn, one's own otherwise.
    const GamePlateauManager* gm = sharedData::manager();
    if (!gm) return {};
    const bool enemyInView = !sharedData::placing() && gm->playerTurn == playerTurnEnum::playerOne;
    const auto& cells = enemyInView ? gm->cellsListJ2 : gm->cellsListJ1;
    const int shown = enemyInView ? 1 : 0;
    engine::Rect r{};
    bool first = true;
    // All four corners are taken because a board turned on screen may have any of them outermost.
    // The rectangle spans the corner cells' positions, not their outer edges.
    for (auto [row, col] : {std::pair{1, 1}, {1, 9}, {9, 1}, {9, 9}}) {
        const auto* found = cells.find(cellName(shown, row, col));
        const kwCase* c = found ? found->get() : nullptr;
        if (!c) continue;
        const engine::Vec2 p = screenOf(c->transform().position());
        // Starting from the first corner found, with no size, keeps the screen's origin out of the
        // rectangle.
        if (first) r = {p.x, p.y, 0, 0};
        const float x0 = std::min(r.x, p.x), y0 = std::min(r.y, p.y);
        // Grows the box while keeping its far edges: x 2 and width 3 reach 5, so a corner at 1
        // gives x 1 and width 4.
        r = {x0, y0, std::max(r.x + r.w, p.x) - x0, std::max(r.y + r.h, p.y) - y0};
        first = false;
    }
    return r;
}

// In placement the focus cue alone decides; in the battle the marker also disappears whenever a
// tap would not fire.
bool BoardCursor::cursorShown() const {
    const GamePlateauManager* gm = sharedData::manager();
    if (!cue_ || !gm) return false;
    if (sharedData::placing()) return true;
    // Where a tap would fire: the same conditions as the tap on a cell.
    return gm->gameState == gameStateEnum::Playing && gm->playerTurn == playerTurnEnum::playerOne &&
           gm->movingCamIncremt > 12 && !gm->treatingAttack;
}

bool BoardCursor::onFocusKey(engine::Key key) {
    GamePlateauManager* gm = sharedData::manager();
    if (!gm) return false;
    if (isArrow(key)) {
        if (sharedData::placing()) {
            moveInPlacement(key);
        } else {
            const Step s = stepOf(key);
            // There are no waiting units to reach in the battle, so the cursor simply stops at the
            // edge.
            row_[1] = std::clamp(row_[1] + s.dRow, 1, gm->nbrCases);
            col_[1] = std::clamp(col_[1] + s.dCol, 1, gm->nbrCases);
        }
        return true;
    }
    if (sharedData::placing()) {
        if (key == engine::Key::Return)
            placementAction();
        else
            turnAction();
        return true;
    }
    // R has a use only in placement; false reports that the key was not used.
    if (key == engine::Key::R) return false;
    if (kwCase* c = cell()) c->mouseDownAction();
    return true;
}

void BoardCursor::moveInPlacement(engine::Key key) {
    const Step s = stepOf(key);
    if (waiting_) {
        moveFromWaiting(s);
        return;
    }
    const int row = row_[0] + s.dRow, col = col_[0] + s.dCol;
    // The position changes only when the target cell exists, so row_ and col_ never leave the
    // board here.
    if (kwCase* next = cellAt(row, col)) {
        row_[0] = row;
        col_[0] = col;
        if (carried_) carryTo(*next);
        return;
    }
    if (carried_) return;  // a carried unit stays on the board
    // An arrow past the edge with nothing carried looks for a waiting unit beyond it.
    moveFromWaiting(s);
}

// From a waiting unit, or off the board's edge: the nearest waiting unit (or, from a waiting
// unit, board cell) in the arrow's direction on screen.
void BoardCursor::moveFromWaiting(Step s) {
    const GamePlateauManager* gm = sharedData::manager();
    const engine::Vec2 dir = normalised(worldStep(s));
    const kwCase* here = cell();
    // With neither a waiting unit nor a cell there is no point to measure from.
    if (!waiting_ && !here) return;
    const engine::Vec2 from = waiting_ ? waiting_->transform().position().xy() : here->transform().position().xy();
    float bestScore = 0;
    kwUnits* bestUnit = nullptr;
    const kwCase* bestCell = nullptr;
    auto consider = [&](engine::Vec2 at, kwUnits* unit, const kwCase* c) {
        const engine::Vec2 v = at - from;
        const float along = v.x * dir.x + v.y * dir.y;
        // Leaves out what lies behind, level with or barely ahead of the start. A zero direction
        // makes along 0 for everything, so the cursor then stays put.
        if (along <= 0.3f) return;
        // As dir has length one, this cross product is the distance from the arrow's line.
        const float sideways = std::abs(v.x * dir.y - v.y * dir.x);
        // The lowest score wins. Something 2 ahead and in line scores 2, while something 1 ahead
        // and 1 aside scores 1 + 3 = 4 and loses.
        const float score = along + kSidewaysWeight * sideways;
        // The first candidate is taken whatever its score; on a tie the earlier one stays.
        if ((bestUnit || bestCell) && score >= bestScore) return;
        bestScore = score;
        bestUnit = unit;
        bestCell = c;
    };
    for (const auto& object : gm->gameUnitsList) {
        kwUnits* u = object ? object->getComponent<kwUnits>() : nullptr;
        if (u && u != waiting_.get() && u->isStartPosition && object->activeInHierarchy())
            consider(u->transform().position().xy(), u, nullptr);
    }
    // Board cells count only when leaving a waiting unit. From the edge they would pull the cursor
    // back onto the board.
    if (waiting_)
        for (const auto& [name, c] : gm->cellsListJ1)
            if (c) consider(c->transform().position().xy(), nullptr, c.get());
    if (bestUnit) waiting_ = engine::Ref<kwUnits>(bestUnit);
    if (bestCell) {
        // cell() returns null while waiting_ is set, so it must be cleared for the cursor to stand
        // on the board again.
        waiting_.reset();
        row_[0] = bestCell->ROW;
        col_[0] = bestCell->COL;
    }
}

void BoardCursor::placementAction() {
    if (carried_) {
        // The drop is left to update, because the footprint may not have followed the last move
        // yet.
        dropPending_ = true;
        return;
    }
    if (kwUnits* w = waiting_.get()) {
        // A waiting unit comes to the board cell the cursor last stood on.
        pick(*w, row_[0], col_[0]);
        return;
    }
    if (kwUnits* placed = unitOnCursor()) {
        // A unit can be picked up at any cell it covers, but it is carried from the cell stored as
        // its position, so the cursor goes there.
        const kwCase* anchor = sharedData::manager()->findCell(placed->unitCasePostionStable);
        if (anchor) pick(*placed, anchor->ROW, anchor->COL);
        return;
    }
    if (kwUnits* next = firstWaiting()) pick(*next, row_[0], col_[0]);
}

void BoardCursor::turnAction() {
    if (kwUnits* u = carried_.get()) {
        u->isLeftOriented = !u->isLeftOriented;
        u->applyOrientation();
        soundManager::play(&soundManager::unitTurn);
        // A turn counts as a move, so the settling time before a drop starts again.
        movedAt_ = engine::Time::fixedTime();
        return;
    }
    if (kwUnits* placed = unitOnCursor()) tapUnit(*placed);
}

kwUnits* BoardCursor::unitOnCursor() const {
    const kwCase* c = cell();
    const GamePlateauManager* gm = sharedData::manager();
    if (!c || !gm || !c->Occupied) return nullptr;
    kwUnits* u = gm->findUnit(c->OccupiedBy);
    // A unit still in its start position is not placed, even if the cell names it as occupant.
    return u && !u->isStartPosition ? u : nullptr;
}

kwUnits* BoardCursor::firstWaiting() const {
    for (const auto& object : sharedData::manager()->gameUnitsList) {
        kwUnits* u = object ? object->getComponent<kwUnits>() : nullptr;
        if (u && u->isStartPosition && object->activeInHierarchy()) return u;
    }
    return nullptr;
}

engine::PointerEventData BoardCursor::pointerAt(engine::Vec3 world, bool dragging) {
    engine::PointerEventData e;
    e.pointerId = engine::FocusNavigator::kKeyboardPointer;
    // Press and current position are the same point, so the event itself shows no travel.
    e.position = e.pressPosition = screenOf(world);
    e.worldPosition = world;
    e.dragging = dragging;
    e.pressTime = engine::Time::time();
    return e;
}

// A long press and the start of a drag, as a finger gives them.
void BoardCursor::pick(kwUnits& unit, int row, int col) {
    engine::GameObject& o = unit.gameObject();
    engine::PointerEventData e = pointerAt(unit.transform().position(), false);
    e.pointerPress = &o;
    engine::EventDispatch::send<engine::IPointerDownHandler>(&o, [&e](auto& h) { h.onPointerDown(e); });
    // The long press is run at once instead of after its delay; the cancel keeps a pending one
    // from running it again.
    unit.cancelInvoke("OnLongPress");
    unit.OnLongPress();
    // The unit refused to be dragged, so the press is ended with a release and nothing is carried.
    if (!unit.draggable) {
        engine::EventDispatch::send<engine::IPointerUpHandler>(&o, [&e](auto& h) { h.onPointerUp(e); });
        return;
    }
    e.dragging = true;
    engine::EventDispatch::send<engine::IBeginDragHandler>(&o, [&e](auto& h) { h.onBeginDrag(e); });
    if (auto* drag = unit.getComponent<kwUnitDrag>()) drag->checkDragable();
    carried_ = engine::Ref<kwUnits>(unit);
    waiting_.reset();
    row_[0] = row;
    col_[0] = col;
    if (kwCase* c = cellAt(row, col)) carryTo(*c);
}

void BoardCursor::carryTo(kwCase& c) {
    kwUnits* u = carried_.get();
    if (!u) return;
    const engine::Vec3 p = c.transform().position();
    engine::PointerEventData e = pointerAt({p.x, p.y + kwUnits::kStandOffset, p.z}, true);
    e.pointerPress = e.pointerDrag = &u->gameObject();
    engine::EventDispatch::send<engine::IDragHandler>(&u->gameObject(), [&e](auto& h) { h.onDrag(e); });
    movedAt_ = engine::Time::fixedTime();
}

// The finger lifted over the unit: end of press, drop on it, end of drag.
void BoardCursor::drop() {
    kwUnits* u = carried_.get();
    // Cleared before the handlers run, so that code they call already finds nothing carried, and a
    // unit that is gone still ends the request.
    carried_.reset();
    dropPending_ = false;
    if (!u) return;
    engine::GameObject& o = u->gameObject();
    engine::PointerEventData e = pointerAt(u->transform().position(), true);
    e.pointerPress = e.pointerDrag = e.pointerEnter = &o;
    engine::EventDispatch::send<engine::IPointerUpHandler>(&o, [&e](auto& h) { h.onPointerUp(e); });
    engine::EventDispatch::send<engine::IDropHandler>(&o, [&e](auto& h) { h.onDrop(e); });
    engine::EventDispatch::send<engine::IEndDragHandler>(&o, [&e](auto& h) { h.onEndDrag(e); });
}

// A press shorter than a long press: the turn gesture of a placed unit.
void BoardCursor::tapUnit(kwUnits& unit) {
    engine::GameObject& o = unit.gameObject();
    engine::PointerEventData e = pointerAt(unit.transform().position(), false);
    e.pointerPress = e.pointerEnter = &o;
    engine::EventDispatch::send<engine::IPointerDownHandler>(&o, [&e](auto& h) { h.onPointerDown(e); });
    engine::EventDispatch::send<engine::IPointerUpHandler>(&o, [&e](auto& h) { h.onPointerUp(e); });
}

void BoardCursor::showFocus(bool shown) {
    cue_ = shown;
    // Leaving the board, or taking the mouse, puts a carried unit down as a lifted finger would.
    if (!shown && carried_) dropPending_ = true;
}

void BoardCursor::update() {
    // Once placement is over, the carried unit is let go without any drop events.
    if (!sharedData::placing()) {
        carried_.reset();
        dropPending_ = false;
    }
    // A waiting unit may have been placed by other means, such as the mouse, and then no longer
    // holds the cursor.
    if (waiting_ && (!waiting_->isStartPosition || !sharedData::placing())) waiting_.reset();
    // With a fixed step of 0.02, a move at 10.00 allows the drop from 10.04. The small tolerance
    // keeps rounding from costing one more step.
    if (dropPending_ && engine::Time::fixedTime() >= movedAt_ + kSettleSteps * engine::Time::fixedDeltaTime() - 1e-4f)
        drop();
    place();
}

void BoardCursor::place() {
    auto* r = getComponent<engine::SpriteRenderer>();
    if (!r) return;
    const kwCase* c = cell();
    const bool shown = cursorShown() && (c || waiting_);
    if (r->enabled() != shown) r->setEnabled(shown);
    if (!shown) return;
    const engine::Sprite& art = waiting_ ? unitArt : cellArt;
    if (art.valid() && !(r->sprite == art)) r->sprite = art;
    // Around a waiting unit the brackets take the size of its picture.
    const engine::SpriteRenderer* picture = waiting_ ? waiting_->renderer() : nullptr;
    // Over a cell the size returns to zero, so that of the last waiting unit does not linger.
    r->drawSize = picture ? picture->worldSize() * kBracketShare : engine::Vec2{};
    // shown guarantees a waiting unit or a cell, so c is not null when it is used here.
    const engine::Vec3 at = waiting_ ? waiting_->transform().position() : c->transform().position();
    const engine::Vec3 p = transform().position();
    // Only x and y follow the target; the marker keeps its own depth.
    if (p.x != at.x || p.y != at.y) transform().setPosition({at.x, at.y, p.z});
}
