/*
 * Gives the battle code its shared phases, sides and opponent kinds, and turns a phase into fixed
 * text, with "?" for a value outside the four.
 */
#pragma once
// Enumerations shared by every battle mode.

enum class gameStateEnum { Position = 0, Playing = 1, Waiting = 2, GameOver = 3 };
constexpr const char* gameStateName(gameStateEnum s) {
    switch (s) {
    case gameStateEnum::Position: return "Position";
    case gameStateEnum::Playing: return "Playing";
    case gameStateEnum::Waiting: return "Waiting";
    case gameStateEnum::GameOver: return "GameOver";
    }
    return "?";
}

enum class playerTurnEnum { playerOne = 0, playerTwo = 1 };
enum class oppoPlayerTypeEnum { human = 0, machine = 1 };
