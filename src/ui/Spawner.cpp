#include "ui/Spawner.h"

#include "platform/core/Random.h"
#include "ui/ObjectUtil.h"

void Spawner::start() {
    startCoroutine(nuageGenerator());
    ResetDelay();
}

void Spawner::ResetDelay() { delay = engine::Random::range(delayRange.x, delayRange.y); }

// One sequence for the spawner's whole life: a new sequence per cloud would cost an allocation
// each time.
engine::Task Spawner::nuageGenerator() {
    for (;;) {
        co_await engine::wait(delay);
        if (active && !cloudTemplates.empty()) {
            const int pick = engine::Random::range(0, static_cast<int>(cloudTemplates.size()));
            ObjectUtil::Instantiate(cloudTemplates[static_cast<std::size_t>(pick)], transform().position());
            ResetDelay();
        }
    }
}
