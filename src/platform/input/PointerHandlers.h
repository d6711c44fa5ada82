#pragma once
// What a component implements to receive pointer events. The event system sends each event to
// the topmost target under the pointer, bubbling up to the nearest ancestor that handles it.
#include "platform/core/Math.h"
#include "platform/input/TextEdit.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;                       // screen pixels, origin top-left
    Vec2 pressPosition;                  // where the press began
    Vec2 delta;                          // movement since the last event
    Vec3 worldPosition;                  // position projected into the scene at the camera's plane
    GameObject* pointerPress = nullptr;  // object that received the press
    GameObject* pointerDrag = nullptr;   // object being dragged
    GameObject* pointerEnter = nullptr;  // object under the pointer
    bool dragging = false;
    float pressTime = 0;  // game time of the press
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData&) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData&) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData&) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData&) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData&) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData&) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void onDrag(PointerEventData&) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void onEndDrag(PointerEventData&) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void onDrop(PointerEventData&) = 0;
};

// The selected object (one per event system) changes when a press lands on another select handler,
// or on nothing that handles selection.
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void onSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void onDeselect() = 0;
};

// Typed text goes to the selected object. wantsText() says whether it takes text now (the
// backend shows the on-screen keyboard meanwhile).
struct ITextInputHandler {
    virtual ~ITextInputHandler() = default;
    virtual bool wantsText() const = 0;
    virtual void onTextInput(const TextEdit& edit) = 0;
};

}  // namespace engine
