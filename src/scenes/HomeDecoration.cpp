#include "scenes/HomeDecoration.h"

void addHomeDecoration() {}
