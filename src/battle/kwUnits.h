#pragma once
// A unit of either side: its kind, orientation, the cells it covers now and last accepted,
// its placement state and its damage. Press and release drive the placement gestures.
#include <array>
#include <string>

#include "battle/Footprint.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"
#include "platform/input/PointerHandlers.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

class kwUnits : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    // Highlight colours: the verdict of the footprint test that a drop reads.
    static constexpr engine::Color kValid{255, 255, 255, 255};
    static constexpr engine::Color kInvalid{255, 0, 0, 255};
    // A unit stands this far above the centre of its anchor cell.
    static constexpr float kStandOffset = 0.15f;

    engine::Ref<engine::GameObject> sousUnitHL;
    engine::Ref<engine::SpriteRenderer> sousUnit;
    // The highlight's art for each verdict: they differ in shape as well as in colour.
    engine::Sprite footprintFits, footprintRefused;
    engine::Ref<engine::GameObject> shadowHL;
    engine::Sprite destroyed;
    bool IsDestroyed = false;
    bool markedDestroyed = false;
    bool isStartPosition = true;
    bool dropped = false;
    bool positioned = false;
    bool draggable = false;
    bool isLeftOriented = false;
    std::string PostionCentre, PostionAvant, PostionApres, PostionAvantGa, PostionAvantDr;
    std::string unitCasePostion, unitCasePosAvant, unitCasePosApres, unitCasePosAvantGa, unitCasePosAvantDr;
    std::string unitCasePostionStable, unitCasePosAvantStable, unitCasePosApresStable, unitCasePosAvantGaStable,
        unitCasePosAvantDrStable;
    bool IsLeftOrientedStable = false;
    int nombreDeCasesOcupees = 1;
    int nombreDeCasesHit = 0;
    std::string limitBoundariesJ1, limitBoundariesJ2;
    float holdTime = 0.2f;
    bool preventShortClick = false;
    engine::Event<> onLongPress;
    bool isRotating = false;

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerStay2D(engine::Collider2D& other) override;
    void onPointerDown(engine::PointerEventData&) override;
    void onPointerUp(engine::PointerEventData&) override;

    void OnLongPress();
    void activDrag();
    void getRotateButtonToggle();
    void posIsOK();
    void posIsNotOK();
    void reCheckPos(kwUnits& data);
    void eraseOldDropCases(bool callPosOk);
    void checkOtherUnits();
    void recolorFirstCase();
    void changeZonUnit(float ecartZ);
    // Shows the orientation: rotation, highlight depth and shadow depth.
    void applyOrientation();
    void applyShadowDepth();

    // The unit's own picture.
    engine::SpriteRenderer* renderer() const { return getComponent<engine::SpriteRenderer>(); }
    engine::Color highlight() const { return sousUnit ? sousUnit->color : kValid; }
    void setHighlight(engine::Color c);
    bool highlightIsRed() const { return highlight() == kInvalid; }

    // The five cells by role (anchor, before, after, before-left, before-right).
    std::array<std::string*, 5> currentCells();
    std::array<const std::string*, 5> currentCells() const;
    std::array<std::string*, 5> stableCells();
    std::array<const std::string*, 5> stableCells() const;
    std::array<std::string*, 5> homeCells();
    // A copy of the current cells by role, "" where the unit has none.
    std::array<std::string, 5> cells() const;
    // The current cells become the anchor and the footprint around it.
    void setCells(const std::string& anchor, const Footprint& fp);
    void copyCurrentToStable();
    void restoreStable();
    // The anchor and the other cells name as many cells as the unit covers.
    bool footprintComplete() const;

    // Moves the unit onto a cell (dy above its centre) and re-derives its depth; false when
    // no such cell exists.
    bool standOn(const std::string& cellName, float dy = kStandOffset);
    // Back to the parking slot: its cells become its home cells and no board cell holds it.
    void sendHome();

private:
    void showVerdict();
    void lift(bool lifted);
    engine::Task destroyedPicture();
    engine::Task afterRotate();
    engine::Task settle();
};
