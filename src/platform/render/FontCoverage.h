#pragma once
// Which characters the game's text font draws: DejaVu Sans, in both its regular and bold weights
// (a label may use either), without the private-use area and the replacement characters.
namespace engine {

bool fontDraws(char32_t codePoint);

}  // namespace engine
