#include "battle/oIaPlayerNet.h"

#include "platform/core/Singleton.h"

void oIaPlayerNet::awake() {
    IaPlayerNet::awake();  // the battle manager reaches it as the network placeholder
    engine::registerNewest(Instance, *this);
}
