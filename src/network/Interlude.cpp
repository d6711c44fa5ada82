/*
 * Shuts the session down and destroys the manager object at once, then a coroutine loads the
 * battle scene two seconds later, after that teardown.
 */
#include "network/Interlude.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scheduler.h"
#include "platform/engine/Engine.h"
#include "platform/net/LanSession.h"

void Interlude::start() {
    engine::LanSession::Shutdown();
    if (engine::GameObject* manager = engine::GameObject::find("Network Manager custom")) engine::destroy(*manager);
    reload_ = startCoroutine(reload());
}

engine::Task Interlude::reload() {
    co_await engine::wait(2.0);
    engine::Engine::current().scenes().loadScene("localMultiGame");
}
