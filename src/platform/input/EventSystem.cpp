#include "platform/input/EventSystem.h"

namespace engine {
EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;
void EventSystem::beginFrame(Vec2) {}
void EventSystem::processPointer(const PointerInput&) {}
void EventSystem::processKey(const KeyInput&) {}
}  // namespace engine
