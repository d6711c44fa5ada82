#include "scenes/HomeDialogs.h"

void addHomeDialogs(engine::GameObject&) {}
