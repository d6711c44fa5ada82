#pragma once
// The first battle's tutorial: five panels shown one after the other over the placement screen.
// The key "neplg" marks it as seen (a cloud restore sets it too); every later battle closes it
// at start.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class tutorial : public engine::Component {
public:
    static constexpr const char* _NEWPLG = "neplg";
    // The stored value is only a marker, drawn anew at each close.
    static constexpr int kMarkMin = 15;
    static constexpr int kMarkMax = 1350;

    static inline engine::InstanceSlot<tutorial> Instance;

    engine::Ref<engine::GameObject> btHelpTuto;
    engine::Ref<engine::GameObject> tutoDialogs;
    engine::Ref<engine::GameObject> tuto1, tuto2, tuto3, tuto4, tuto5;

    void startTuto();
    void showTuto2();
    void showTuto3();
    void showTuto4();
    void showTuto5();
    void closeTuto();
    void hideTuto();

    void awake() override;
    void start() override;

private:
    std::array<engine::Ref<engine::GameObject>*, 5> panels();
    // Hides panel `index` - 1 (when there is one) and shows panel `index`, counted from 0.
    void showPanel(std::size_t index);
};
