#include "scenes/HomeSettings.h"

void addHomeSettings(engine::GameObject&) {}
