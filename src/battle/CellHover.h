#pragma once
// The mark over the enemy cell under the mouse while player one may fire, so that a player sees
// where a click will land. The cells report the mouse entering and leaving them; the mark shows
// only where a tap would start an attack.
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class kwCase;

class CellHover : public engine::Component {
public:
    static inline engine::InstanceSlot<CellHover> Instance;

    void awake() override;
    void update() override;

    void pointerEntered(kwCase& cell);
    void pointerLeft(const kwCase& cell);
    // The cell marked now; null when the mark is hidden.
    const kwCase* marked() const;

private:
    bool wouldFireAt(const kwCase& cell) const;
    void show(bool shown);

    engine::Ref<kwCase> under_;
    bool shown_ = false;
};
