#pragma once
// A shell for display only: flies like a real one to the cell set in the scene, then vanishes.
#include "battle/Projectile.h"

class ProjectileTest : public Projectile {
public:
    void start() override;
    void Arrived() override;
};
