#include "battle/BattleJournal.h"

void BattleJournal::recordLayout(playerTurnEnum, const std::string&, const std::string&, const std::string&) {}
void BattleJournal::recordFirstTurn(playerTurnEnum) {}
void BattleJournal::recordAction(playerTurnEnum, const std::string&, int, int, int, int) {}
