#include "battle/cartesManager.h"
