#include "services/IAPinit.h"

void IAPinit::start() {}
void IAPinit::btBuy(int) {}
