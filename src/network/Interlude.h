#pragma once
// "restartintermediate": tears the local-network session down and reloads "localMultiGame" for
// the rematch.
#include "platform/core/Component.h"
#include "platform/core/Task.h"

class Interlude : public engine::Component {
public:
    void start() override;

private:
    engine::Task reload();
    engine::Coroutine reload_;
};
