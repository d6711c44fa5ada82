#include "services/innerShop.h"

void innerShop::start() {}
void innerShop::mp2cur(const std::string&) {}
void innerShop::mp2xpr(const std::string&) {}
void innerShop::vid2mp() {}
void innerShop::showVidAdd() {}
void innerShop::showCoinsRwd() {}
void innerShop::showMPRwd() {}
void innerShop::showXPRwd() {}
void innerShop::hideAllRwd() {}
