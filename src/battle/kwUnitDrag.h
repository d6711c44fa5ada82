#pragma once
// Drag and drop of a unit during placement, and the drop decision.
#include "platform/core/Component.h"
#include "platform/input/PointerHandlers.h"
#include "platform/render/Camera.h"

class kwUnits;

class kwUnitDrag : public engine::Component,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler,
                   public engine::IDropHandler {
public:
    engine::Ref<engine::Camera> mainCamera;
    float DistanceToCamera = 10.0f;
    engine::Color caseColorErr{255, 0, 0, 255};
    engine::Ref<engine::GameObject> handledObj;
    bool dragableItem = false;
    engine::Ref<kwUnits> dgoAbUnit;

    void awake() override;
    void start() override;
    void onBeginDrag(engine::PointerEventData&) override;
    void onDrag(engine::PointerEventData&) override;
    void onEndDrag(engine::PointerEventData&) override;
    void onDrop(engine::PointerEventData&) override;

    void checkDragable();
    // True when the unit settled where it was dropped, false when it went back.
    bool SimuOnDrop(engine::GameObject& droppedGO);
    void staticOnDrop(engine::GameObject& droppedGO);

private:
    void acceptDrop(kwUnits& u);
    void refuseDrop(kwUnits& u);
    void keepPlace(kwUnits& u, bool anchorExists);
    // The finger was lifted where no drop reached the unit.
    void returnUndropped(kwUnits& u);
    // The unit's pictures glide from where the finger left it to where it went back.
    static void glideBack(kwUnits& u, engine::Vec2 from);
};
