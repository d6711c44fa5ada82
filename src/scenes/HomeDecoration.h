#pragma once
// The home screen's backdrop, behind its controls: the sky and the ground, the small battle that
// plays by itself and the clouds drifting from their pools.

void addHomeDecoration();
