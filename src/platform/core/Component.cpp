/*
 * Keeps a component's state flags in step with the hooks it has received, and passes its timing
 * requests to the current Runtime's scheduler. runAwake opens the life cycle and queues the start
 * hook, refreshEnabledState pairs onEnable with onDisable, and runDestroy closes whatever is still
 * open.
 */
#include "platform/core/Component.h"

#include <spdlog/spdlog.h>

#include "platform/core/Runtime.h"

namespace engine {

Component::~Component() { markDead(); }

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before awake the new value is only stored; the refresh that follows waking acts on it.
    if (awoken_) refreshEnabledState();
}

void Component::refreshEnabledState() {
    const bool should = awoken_ && isActiveAndEnabled();
    if (should && !enableNotified_) {
        // The flag changes before the hook runs, so an onEnable that disables its own component
        // re-enters here and receives the matching onDisable.
        enableNotified_ = true;
        onEnable();
    } else if (!should && enableNotified_) {
        enableNotified_ = false;
        onDisable();
    }
}

void Component::runAwake() {
    if (awoken_ || destroyed_) return;
    // Set before the hook, so a nested call returns at once. Queueing first also puts this
    // component's start ahead of those its awake adds.
    awoken_ = true;
    if (Runtime::exists()) Runtime::current().queueStart(*this);
    awake();
}

void Component::runDestroy() {
    if (enableNotified_) {
        enableNotified_ = false;
        onDisable();
    }
    // A component that never woke gets no onDestroy. The scheduler is cleared after the hooks, so
    // delayed calls they request are cancelled too.
    if (awoken_) onDestroy();
    if (Runtime::exists()) {
        Runtime::current().scheduler().stopAll(*this);
        Runtime::current().scheduler().cancelInvoke(*this, nullptr);
    }
}

Coroutine Component::startCoroutine(Task task) {
    if (!gameObject_->activeInHierarchy() || destroyed_) {
        spdlog::warn("Coroutine couldn't be started because the game object '{}' is inactive", name());
        return {};
    }
    return Runtime::current().scheduler().start(*this, std::move(task));
}

void Component::stopCoroutine(const Coroutine& c) { Runtime::current().scheduler().stop(c); }
void Component::stopAllCoroutines() {
    if (Runtime::exists()) Runtime::current().scheduler().stopAll(*this);
}

void Component::invoke(const std::string& name, double delay) {
    // The rate of -1 marks a call that does not repeat.
    Runtime::current().scheduler().invoke(*this, name, delay, -1);
}
void Component::invokeRepeating(const std::string& name, double delay, double rate) {
    Runtime::current().scheduler().invoke(*this, name, delay, rate);
}
void Component::cancelInvoke(const std::string& name) { Runtime::current().scheduler().cancelInvoke(*this, &name); }
void Component::cancelInvoke() { Runtime::current().scheduler().cancelInvoke(*this, nullptr); }
bool Component::isInvoking(const std::string& name) const {
    return Runtime::current().scheduler().isInvoking(*this, &name);
}
bool Component::isInvoking() const { return Runtime::current().scheduler().isInvoking(*this, nullptr); }

bool Component::callByName(const std::string& name) {
    auto it = invokables_.find(name);
    if (it == invokables_.end()) return false;
    auto fn = it->second;  // the call may rebind the table
    fn();
    return true;
}

}  // namespace engine
