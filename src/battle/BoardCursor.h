#pragma once
// The keyboard's cursor on the battle's boards, one stop of the keyboard focus. In placement it
// moves on player one's board and, past the board's edge, onto the units still waiting in their
// parking slots: Return picks a unit up (on a free cell the next waiting unit comes to the
// cursor), the arrows carry it, R or Space turns it, Return puts it down. In the battle it moves
// on the board under fire and Return or Space fires at its cell. Every step goes through the
// units' and cells' own press, drag, drop and tap handlers, so the placement and shot rules
// stay theirs.
//
// The arrows follow the board's axes: Up and Down change the row, Left and Right the column.
#include <string>

#include "platform/core/Math.h"
#include "platform/input/PointerHandlers.h"
#include "platform/render/Sprite.h"
#include "platform/ui/FocusTarget.h"

class kwCase;
class kwUnits;

class BoardCursor : public engine::FocusTarget {
public:
    engine::Sprite cellArt;  // over a cell
    engine::Sprite unitArt;  // around a waiting unit

    void update() override;
    bool canTakeFocus() const override;
    engine::Rect focusRect() const override;
    bool onFocusKey(engine::Key key) override;
    void showFocus(bool shown) override;

    // The cell under the cursor; null while it is on a waiting unit.
    kwCase* cell() const;
    kwUnits* waitingUnit() const { return waiting_.get(); }
    kwUnits* carried() const { return carried_.get(); }
    bool cursorShown() const;

private:
    struct Step {
        int dRow, dCol;
    };
    static Step stepOf(engine::Key key);
    int board() const;  // 0: player one's, 1: the second board
    kwCase* cellAt(int row, int col) const;
    engine::Vec2 worldStep(Step s) const;

    void moveInPlacement(engine::Key key);
    void moveFromWaiting(Step s);
    void placementAction();
    void turnAction();
    void pick(kwUnits& unit, int row, int col);
    void carryTo(kwCase& cell);
    void drop();
    void tapUnit(kwUnits& unit);
    kwUnits* unitOnCursor() const;
    kwUnits* firstWaiting() const;
    void place();

    static engine::PointerEventData pointerAt(engine::Vec3 world, bool dragging);

    int row_[2] = {5, 5};
    int col_[2] = {5, 5};
    engine::Ref<kwUnits> waiting_;
    engine::Ref<kwUnits> carried_;
    bool cue_ = false;
    bool dropPending_ = false;
    float movedAt_ = 0;  // fixed time of the carried unit's last move
};
