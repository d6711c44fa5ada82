#pragma once
// The shell of an online battle. It aims at and lands through the network battle manager, which
// in "onlineMultiGame" is the online one.
#include "battle/ProjectileNetwork.h"

class ProjectileOnline : public ProjectileNetwork {};
