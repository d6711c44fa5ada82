#pragma once
// Gives the home music's source its clip once the clip is made, and starts it where the music is
// switched on. The music takes tens of milliseconds to synthesise: asked for while the scene is
// built, it would hold back the home screen's first frame. The start-up's sound warm-up makes it
// meanwhile; after `kMaxWait` seconds it is made here.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

class HomeMusicStart : public engine::Component {
public:
    static constexpr float kMaxWait = 1.5f;

    engine::Ref<engine::AudioSource> source;
    std::string clipName;

    void update() override;

private:
    float waited_ = 0;
};
