#include "ui/HomeManager.h"

#include "platform/core/Singleton.h"

void HomeManager::awake() { engine::registerNewest(Instance, *this); }

void HomeManager::turnOffBt() {}
