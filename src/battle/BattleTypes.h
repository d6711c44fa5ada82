#pragma once
// Enumerations shared by every battle mode.

enum class gameStateEnum { Position = 0, Playing = 1, Waiting = 2, GameOver = 3 };
enum class playerTurnEnum { playerOne = 0, playerTwo = 1 };
enum class oppoPlayerTypeEnum { human = 0, machine = 1 };
