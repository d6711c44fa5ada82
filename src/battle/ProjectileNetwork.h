#pragma once
// The shell of a local-network battle: aims at the network battle manager's cell under attack
// and lands through it.
#include "battle/Projectile.h"

class ProjectileNetwork : public Projectile {
public:
    void start() override;
    void Arrived() override;
};
