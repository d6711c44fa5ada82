/*
 * Aims at the cell netplateau::Instance holds at launch, and reports the landing to that manager
 * if one exists.
 */
#include "battle/ProjectileNetwork.h"

#include "battle/netplateau.h"

void ProjectileNetwork::start() {
    if (netplateau::Instance) target = netplateau::Instance->isTile;
    beginFlight();
}

void ProjectileNetwork::Arrived() {
    engine::destroy(gameObject());
    if (netplateau::Instance) netplateau::Instance->exploseAndBlastMark();
}
