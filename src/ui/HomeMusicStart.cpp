#include "ui/HomeMusicStart.h"

#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "ui/sound/SoundLibrary.h"
#include "ui/sound/musicManager.h"

void HomeMusicStart::update() {
    waited_ += engine::Time::deltaTime();
    if (!SoundLibrary::isMade(clipName) && waited_ < kMaxWait) return;
    setEnabled(false);
    // A later home screen's copy of the music manager goes at the end of its first frame: the
    // run's music plays already.
    const musicManager* kept = musicManager::Instance.get();
    if (!source || (kept && &kept->gameObject() != &gameObject())) return;
    source->clip = &SoundLibrary::get(clipName);
    if (engine::Engine::current().prefs().getInt("mainMusic", 0) == 1) source->play();
}
