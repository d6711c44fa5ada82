#pragma once
// The scene loader's object: the loader and its loading panel on a canvas above every scene's.
// The home screen adds one at every visit; the copies after the first remove themselves.
class SimpleSceneLoad;

SimpleSceneLoad& addSceneLoader();
