/*
 * Walks the player through five panels one at a time, or closes them all at start when the
 * preference key already exists. Each step hides just the panel before it, so the steps have to be
 * called in order. Closing writes the key, and that write is what makes the next start go straight
 * to closing.
 */
#include "ui/tutorial.h"

#include "platform/core/Random.h"
#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"

namespace {
void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}
}  // namespace

void tutorial::awake() { engine::registerNewest(Instance, *this); }

void tutorial::start() {
    if (engine::Engine::current().prefs().hasKey(_NEWPLG))
        closeTuto();
    else
        startTuto();
}

std::array<engine::Ref<engine::GameObject>*, 5> tutorial::panels() { return {&tuto1, &tuto2, &tuto3, &tuto4, &tuto5}; }

void tutorial::showPanel(std::size_t index) {
    const auto all = panels();
    if (index > 0) setShown(*all[index - 1], false);
    setShown(*all[index], true);
}

void tutorial::startTuto() { showPanel(0); }
void tutorial::showTuto2() { showPanel(1); }
void tutorial::showTuto3() { showPanel(2); }
void tutorial::showTuto4() { showPanel(3); }
void tutorial::showTuto5() { showPanel(4); }

void tutorial::closeTuto() {
    for (engine::Ref<engine::GameObject>* panel : panels()) setShown(*panel, false);
    // For whole numbers range() leaves out its upper bound, so the + 1 lets kMarkMax itself be
    // drawn.
    engine::Engine::current().prefs().setInt(_NEWPLG, engine::Random::range(kMarkMin, kMarkMax + 1));
}

void tutorial::hideTuto() { setShown(btHelpTuto, false); }
