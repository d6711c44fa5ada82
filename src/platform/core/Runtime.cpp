/*
 * Runs a runtime's life: it registers on its thread, wakes and starts queued components, and shuts
 * down in a fixed order.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Component.h"
#include "platform/core/SceneManager.h"

namespace engine {

namespace detail {
// One counter serves type slots and EngineLocal slots across all threads, so no two share a
// number.
std::size_t nextTypeSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}
}  // namespace detail

thread_local Runtime* Runtime::current_ = nullptr;
thread_local std::vector<Runtime*> Runtime::live_;

Runtime::Runtime() {
    live_.push_back(this);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Runtime::~Runtime() {
    shutDown();
    std::erase(live_, this);
    if (current_ == this) current_ = live_.empty() ? nullptr : live_.back();
}

void Runtime::shutDown() {
    // Makes a second call harmless, as when the destructor follows an explicit shutDown.
    if (!scenes_) return;
    Scope scope(*this);
    // Scenes go first, while the locals their components may use still exist.
    scenes_.reset();
    scheduler_ = Scheduler();
    pendingAwake_.clear();
    pendingStart_.clear();
    locals_.clear();
}

void Runtime::queueAwake(Component& c) { pendingAwake_.emplace_back(&c); }
void Runtime::queueStart(Component& c) { pendingStart_.emplace_back(&c); }

void Runtime::endConstruction() {
    assert(constructionDepth_ > 0 && "a construction scope closed that was never opened");
    if (--constructionDepth_ > 0) return;
    // Awake every new component first, then enable them: builders wire references both ways.
    auto queued = std::move(pendingAwake_);
    // With the queue emptied, an awake hook can open its own construction scope without disturbing
    // this pass.
    pendingAwake_.clear();
    for (auto& c : queued)
        if (c && c->gameObject().activeInHierarchy()) c->runAwake();
    for (auto& c : queued)
        if (c) c->refreshEnabledState();
}

void Runtime::runStarts() {
    // A start hook may wake more components; they join this pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        // Components that are inactive or disabled stay queued for a later pass.
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->start();
    }
    std::erase_if(pendingStart_, [](const Ref<Component>& c) { return !c || c->started_; });
}

}  // namespace engine
