#pragma once
// Lets a button reach the run's scene loader, which it finds by the loader's tag when it starts.
// Without a loader the button says so once and does nothing.
#include <string>

#include "platform/core/Component.h"
#include "ui/SimpleSceneLoad.h"

class SimpleLoadButton : public engine::Component {
public:
    void start() override;
    void LoadScene(const std::string& scene);
    void LoadPreviousScene();

private:
    engine::Ref<SimpleSceneLoad> loadScript;
    bool canLoad = true;
};
